/*
 * Carries events, error reports and support updates over the native bridge to static methods of
 * two plugin classes. Logger turns parameters into JSON text and hands them to its native logger,
 * and nothing on that path catches a failure. LoggerSupport instead wraps each forwarded call in
 * GuardNativeCall. The Android classes keep no state and ask for the current bridge on each call.
 */
#include "gridlet/analytics/Logger.h"

#include <nlohmann/json.hpp>

#include "engine/native/Bridge.h"
#include "gridlet/platform/NativeFailures.h"
#include "gridlet/platform/PluginClasses.h"

namespace gridlet::analytics {

using engine::native::Arguments;
using engine::native::CurrentBridge;

// The method is named by a string and its arguments are positional, so a wrong name or order still
// compiles and shows only at run time.
void AndroidLogger::LogEvent(const std::string& eventName, const std::string& parameters) {
    CurrentBridge()
        .OpenClass(platform::LOGGER_PLUGIN_CLASS)
        ->CallStatic("LogEvent", Arguments{eventName, parameters});
}

void AndroidLogger::LogError(const std::string& message, const std::string& stack) {
    CurrentBridge()
        .OpenClass(platform::LOGGER_PLUGIN_CLASS)
        ->CallStatic("LogError", Arguments{message, stack});
}

void Logger::LogEvent(const std::string& eventName, const EventParameters& parameters) {
    _nativeLogger->LogEvent(eventName, SerializeEventsParams(parameters));
}

void Logger::LogEvent(const std::string& eventName) {
    // Empty text marks an event without parameters. Serialising an empty set would give {}
    // instead.
    _nativeLogger->LogEvent(eventName, "");
}

void Logger::LogError(const std::string& message, const std::string& stack) {
    _nativeLogger->LogError(message, stack);
}

std::string Logger::SerializeEventsParams(const EventParameters& parameters) {
    // Made an object explicitly because a default-constructed value is null and, with no entries,
    // would be dumped as null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters.Entries()) {
        // The ordered type keeps members as they were added: b then a stays b then a, where plain
        // nlohmann::json would sort them.
        object[key] = value;
    }
    // An indent of -1 keeps the text on one line, and false leaves non-ASCII characters unescaped.
    // The default error handler would throw on invalid UTF-8.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Method names on the support plugin begin in lower case, those on the logger plugin with a
// capital. The strings must keep that spelling.
void AndroidLoggerSupport::RegisterStartStopLoggingListener() {
    CurrentBridge()
        .OpenClass(platform::SUPPORT_PLUGIN_CLASS)
        ->CallStatic("registerStartStopLoggingListener");
}

void AndroidLoggerSupport::UpdatePlacement(const std::string& screen) {
    CurrentBridge()
        .OpenClass(platform::SUPPORT_PLUGIN_CLASS)
        ->CallStatic("updatePlacement", Arguments{screen});
}

void AndroidLoggerSupport::UpdateSoundIsOn(bool isOn) {
    CurrentBridge()
        .OpenClass(platform::SUPPORT_PLUGIN_CLASS)
        ->CallStatic("updateSoundIsOn", Arguments{isOn});
}

void AndroidLoggerSupport::UpdateMusicIsOn(bool isOn) {
    CurrentBridge()
        .OpenClass(platform::SUPPORT_PLUGIN_CLASS)
        ->CallStatic("updateMusicIsOn", Arguments{isOn});
}

void LoggerSupport::RegisterStartStopLoggingListener() {
    platform::GuardNativeCall("Registering the start/stop logging listener",
                              [&] { _nativeLoggerSupport->RegisterStartStopLoggingListener(); });
}

void LoggerSupport::UpdatePlacement(const std::string& screen) {
    platform::GuardNativeCall("Updating the placement",
                              [&] { _nativeLoggerSupport->UpdatePlacement(screen); });
}

void LoggerSupport::UpdateSoundIsOn(bool isOn) {
    platform::GuardNativeCall("Updating the sound switch",
                              [&] { _nativeLoggerSupport->UpdateSoundIsOn(isOn); });
}

void LoggerSupport::UpdateMusicIsOn(bool isOn) {
    platform::GuardNativeCall("Updating the music switch",
                              [&] { _nativeLoggerSupport->UpdateMusicIsOn(isOn); });
}

}  // namespace gridlet::analytics
