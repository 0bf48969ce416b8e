/*
 * Funnels each kind of report into the logger behind a GuardNativeCall. The overloads with pairs
 * only differ in how many they pack, and all end in Send; the plain event and the error report
 * have guards of their own.
 */
#include "gridlet/analytics/LoggingService.h"

#include "gridlet/platform/NativeFailures.h"

namespace gridlet::analytics {

void LoggingService::Send(
    const std::string& eventName,
    std::initializer_list<std::pair<const std::string&, const std::string&>> pairs) {
    // The parameters are built inside the guard as well, so a failure in Add is handled just like
    // one from the logger.
    platform::GuardNativeCall("Logging the event \"" + eventName + "\"", [&] {
        EventParameters parameters;
        for (const auto& [key, value] : pairs) {
            parameters.Add(key, value);
        }
        _logger->LogEvent(eventName, parameters);
    });
}

void LoggingService::Log(const std::string& eventName, const std::string& key,
                         const std::string& value) {
    // The pairs hold references to the caller's strings in a temporary list, so Send must finish
    // with them before it returns.
    Send(eventName, {{key, value}});
}

void LoggingService::Log(const std::string& eventName, const std::string& key1,
                         const std::string& value1, const std::string& key2,
                         const std::string& value2) {
    Send(eventName, {{key1, value1}, {key2, value2}});
}

void LoggingService::Log(const std::string& eventName, const std::string& key1,
                         const std::string& value1, const std::string& key2,
                         const std::string& value2, const std::string& key3,
                         const std::string& value3) {
    Send(eventName, {{key1, value1}, {key2, value2}, {key3, value3}});
}

void LoggingService::Log(const std::string& eventName) {
    // Goes past Send to the logger's overload without parameters, so the native side gets empty
    // text and not an empty JSON object.
    platform::GuardNativeCall("Logging the event \"" + eventName + "\"",
                              [&] { _logger->LogEvent(eventName); });
}

void LoggingService::LogError(const std::string& message, const std::string& stack) {
    platform::GuardNativeCall("Reporting an error", [&] { _logger->LogError(message, stack); });
}

}  // namespace gridlet::analytics
