#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "gridlet/analytics/ILoggingService.h"

namespace gridlet::platform {

/// Reports every exception the engine logs to analytics as an error report. The first entry
/// point of the application scope, so it reports from the container's build on.
///
/// C++ exceptions carry no stack. A stack of several lines goes unchanged; otherwise the report's
/// stack is what the engine has instead: the line it was given (the engine log names the
/// exception's type there) and the engine log's last lines before the exception, oldest first.
class ExceptionHandler final : public engine::di::IInitializable, public engine::di::IDisposable {
  public:
    static constexpr std::size_t kContextLines = 8;

    explicit ExceptionHandler(analytics::ILoggingService& loggingService)
        : _loggingService(loggingService) {}
    ~ExceptionHandler() override { Dispose(); }

    void Initialize() override;
    /// The engine log outlives no scope: the handler leaves it with the scope.
    void Dispose() override;

    void HandleException(const std::string& message, const std::string& stackTrace,
                         engine::core::LogType type);

  private:
    std::string WithContext(const std::string& stackTrace) const;

    analytics::ILoggingService& _loggingService;
    engine::core::Log* _log = nullptr;
    engine::core::Subscription _subscription;
    bool _reporting = false;
};

}  // namespace gridlet::platform
