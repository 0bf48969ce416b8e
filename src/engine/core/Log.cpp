/*
 * Funnels plain messages and exceptions through Write, which echoes to stderr, stores the entry in
 * a capped history, then calls the handlers in subscription order. The exception_ptr form rethrows
 * to recover the object and hands standard exceptions to the reference form. The stack text
 * reaches handlers only, not stderr or the history.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace engine::core {

namespace {
constexpr std::size_t kRecentLimit = 200;
}

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

Subscription Log::Subscribe(Handler handler) {
    // Removal goes by id because erasing one slot shifts the positions of the others.
    const std::uint64_t id = _next++;
    _handlers.push_back({id, std::move(handler)});
    return _subscriptions.Connect(
        [this, id] { std::erase_if(_handlers, [id](const Slot& s) { return s.id == id; }); });
}

void Log::Write(LogType type, const std::string& message, const std::string& stackTrace) {
    if (_echo) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
    }
    _recent.push_back({type, message});
    // The 201st message pushes out the oldest, leaving 200.
    if (_recent.size() > kRecentLimit) {
        _recent.erase(_recent.begin());
    }
    // A handler that logs must not see its own message again while the list changes: snapshot.
    const auto handlers = _handlers;
    // A handler unsubscribed by an earlier one during this loop still gets this message.
    for (const auto& slot : handlers) {
        slot.handler(message, stackTrace, type);
    }
}

namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    // The demangler allocates its result with malloc; on failure it is null, which free accepts.
    std::free(demangled);
    return name;
}

}  // namespace

void Log::Exception(const std::exception& e) {
    // C++ exceptions carry no stack: the stack text names what the engine knows, the type.
    Write(LogType::Exception, e.what(), "exception type " + TypeName(typeid(e)));
}

void Log::Exception(std::exception_ptr e) {
    try {
        // Needs a non-null pointer.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Exception(ex);
    } catch (...) {
        Write(LogType::Exception, "Unknown exception",
              "exception type unknown (not a std::exception)");
    }
}

}  // namespace engine::core
