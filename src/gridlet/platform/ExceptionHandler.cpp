#include "gridlet/platform/ExceptionHandler.h"

#include "engine/core/Engine.h"

namespace gridlet::platform {

void ExceptionHandler::Initialize() {
    if (_log != nullptr) {
        return;
    }
    _log = &engine::core::Engine::Current().GetLog();
    _subscription = _log->Subscribe(
        [this](const std::string& message, const std::string& stackTrace,
               engine::core::LogType type) { HandleException(message, stackTrace, type); });
}

void ExceptionHandler::Dispose() {
    _subscription.Reset();
    _log = nullptr;
}

void ExceptionHandler::HandleException(const std::string& message, const std::string& stackTrace,
                                       engine::core::LogType type) {
    // A report that itself logs an exception would report again, and again.
    if (type != engine::core::LogType::Exception || _reporting) {
        return;
    }
    _reporting = true;
    // A stack of frames goes as it is; C++ gives at most a line (the type): add the context.
    const bool frames = stackTrace.find('\n') != std::string::npos;
    _loggingService.LogError(message, frames ? stackTrace : WithContext(stackTrace));
    _reporting = false;
}

std::string ExceptionHandler::WithContext(const std::string& stackTrace) const {
    std::string context = stackTrace.empty() ? "" : stackTrace + "\n";
    context += "(no stack: C++ exceptions carry none)";
    if (_log == nullptr) {
        return context;
    }
    // The entry of this exception is the last one; the lines before it are the context.
    const auto& recent = _log->Recent();
    const std::size_t end = recent.empty() ? 0 : recent.size() - 1;
    const std::size_t begin = end > kContextLines ? end - kContextLines : 0;
    if (begin < end) {
        context += "\nEngine log before it:";
        for (std::size_t i = begin; i < end; ++i) {
            context += std::string("\n[") + engine::core::LogTypeName(recent[i].type) + "] " +
                       recent[i].message;
        }
    }
    return context;
}

}  // namespace gridlet::platform
