#pragma once

#include <memory>

#include "gridlet/analytics/ILoggingService.h"
#include "gridlet/analytics/Logger.h"

namespace gridlet::analytics {

/// Packs the pairs into event parameters, in argument order, and hands them to its Logger.
///
/// Nothing the native side does reaches the caller: a missing plugin, a throwing plugin or a
/// repeated key is written once to the engine log as an error and the call returns, because
/// the caller is a button, a screen change or start-up that must go on.
class LoggingService final : public ILoggingService {
  public:
    LoggingService() : _logger(std::make_unique<Logger>()) {}
    explicit LoggingService(std::unique_ptr<ILogger> logger) : _logger(std::move(logger)) {}

    void Log(const std::string& eventName, const std::string& key,
             const std::string& value) override;
    void Log(const std::string& eventName, const std::string& key1, const std::string& value1,
             const std::string& key2, const std::string& value2) override;
    void Log(const std::string& eventName, const std::string& key1, const std::string& value1,
             const std::string& key2, const std::string& value2, const std::string& key3,
             const std::string& value3) override;
    void Log(const std::string& eventName) override;
    void LogError(const std::string& message, const std::string& stack) override;

  private:
    void Send(const std::string& eventName,
              std::initializer_list<std::pair<const std::string&, const std::string&>> pairs);

    std::unique_ptr<ILogger> _logger;
};

}  // namespace gridlet::analytics
