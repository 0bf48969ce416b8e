#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine::core {

enum class LogType { Log, Warning, Error, Assert, Exception };

const char* LogTypeName(LogType type);

/// The engine log. Every message goes to stderr (unless muted) and to the subscribers of the
/// main-thread log-message event, in subscription order.
class Log {
  public:
    using Handler = std::function<void(const std::string& message, const std::string& stackTrace,
                                       LogType type)>;

    /// The handler stays until the returned handle ends.
    Subscription Subscribe(Handler handler);

    void Write(LogType type, const std::string& message, const std::string& stackTrace = {});
    void Info(const std::string& message) { Write(LogType::Log, message); }
    void Warning(const std::string& message) { Write(LogType::Warning, message); }
    void Error(const std::string& message) { Write(LogType::Error, message); }
    /// The message is what(); the stack text is "exception type <the demangled class>".
    void Exception(const std::exception& e);
    void Exception(std::exception_ptr e);

    void SetEchoToStderr(bool echo) { _echo = echo; }

    struct Entry {
        LogType type;
        std::string message;
    };
    /// The last messages, oldest first (for tests and the debug screen).
    const std::vector<Entry>& Recent() const { return _recent; }

  private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
    };
    std::vector<Slot> _handlers;
    std::vector<Entry> _recent;
    std::uint64_t _next = 1;
    bool _echo = true;
    SubscriptionSource _subscriptions;
};

}  // namespace engine::core
