#pragma once

#include <string>

namespace gridlet::analytics {

/// The analytics facade: an event name with up to three key/value pairs, or an error report.
/// Keys of one event are distinct. A failure on the native side never reaches the caller (see
/// LoggingService).
class ILoggingService {
  public:
    virtual ~ILoggingService() = default;
    virtual void Log(const std::string& eventName, const std::string& key,
                     const std::string& value) = 0;
    virtual void Log(const std::string& eventName, const std::string& key1,
                     const std::string& value1, const std::string& key2,
                     const std::string& value2) = 0;
    virtual void Log(const std::string& eventName, const std::string& key1,
                     const std::string& value1, const std::string& key2, const std::string& value2,
                     const std::string& key3, const std::string& value3) = 0;
    virtual void Log(const std::string& eventName) = 0;
    virtual void LogError(const std::string& message, const std::string& stack) = 0;
};

}  // namespace gridlet::analytics
