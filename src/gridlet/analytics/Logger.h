#pragma once

#include <memory>
#include <string>

#include "gridlet/analytics/EventParameters.h"

namespace gridlet::analytics {

/// The native logger: hands events and error reports to the app's logger plugin.
class INativeLogger {
  public:
    virtual ~INativeLogger() = default;
    /// `parameters` is the JSON text, or empty for an event without parameters.
    virtual void LogEvent(const std::string& eventName, const std::string& parameters) = 0;
    virtual void LogError(const std::string& message, const std::string& stack) = 0;
};

/// Calls the static "LogEvent" / "LogError" of the logger plugin, a new class handle each call.
class AndroidLogger final : public INativeLogger {
  public:
    void LogEvent(const std::string& eventName, const std::string& parameters) override;
    void LogError(const std::string& message, const std::string& stack) override;
};

class ILogger {
  public:
    virtual ~ILogger() = default;
    virtual void LogEvent(const std::string& eventName, const EventParameters& parameters) = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogError(const std::string& message, const std::string& stack) = 0;
};

/// Turns the parameters into JSON text for the native logger. Failures pass through.
class Logger final : public ILogger {
  public:
    Logger() : _nativeLogger(std::make_unique<AndroidLogger>()) {}
    explicit Logger(std::unique_ptr<INativeLogger> nativeLogger)
        : _nativeLogger(std::move(nativeLogger)) {}

    void LogEvent(const std::string& eventName, const EventParameters& parameters) override;
    void LogEvent(const std::string& eventName) override;
    void LogError(const std::string& message, const std::string& stack) override;

    /// One compact JSON object, members in insertion order, every value a JSON string. Bytes
    /// that are not UTF-8 become U+FFFD, so the text is always valid JSON.
    static std::string SerializeEventsParams(const EventParameters& parameters);

  private:
    std::unique_ptr<INativeLogger> _nativeLogger;
};

/// The support channel: the current placement, the sound and music switches, and the one
/// registration of the native start/stop listener.
class ILoggerSupport {
  public:
    virtual ~ILoggerSupport() = default;
    virtual void RegisterStartStopLoggingListener() = 0;
    virtual void UpdatePlacement(const std::string& screen) = 0;
    virtual void UpdateSoundIsOn(bool isOn) = 0;
    virtual void UpdateMusicIsOn(bool isOn) = 0;
};

/// Calls the support plugin's static methods, a new class handle each call.
class AndroidLoggerSupport final : public ILoggerSupport {
  public:
    void RegisterStartStopLoggingListener() override;
    void UpdatePlacement(const std::string& screen) override;
    void UpdateSoundIsOn(bool isOn) override;
    void UpdateMusicIsOn(bool isOn) override;
};

/// Forwards to AndroidLoggerSupport. A native failure is logged once and goes no further: the
/// screen change or switch that caused the call goes on.
class LoggerSupport final : public ILoggerSupport {
  public:
    LoggerSupport() : _nativeLoggerSupport(std::make_unique<AndroidLoggerSupport>()) {}

    void RegisterStartStopLoggingListener() override;
    void UpdatePlacement(const std::string& screen) override;
    void UpdateSoundIsOn(bool isOn) override;
    void UpdateMusicIsOn(bool isOn) override;

  private:
    std::unique_ptr<ILoggerSupport> _nativeLoggerSupport;
};

}  // namespace gridlet::analytics
