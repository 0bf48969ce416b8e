#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine::core {
class Log;
}

namespace gridlet::platform::desktop {

/// What the desktop plugins show outside the game: message boxes and the browser.
class IDesktopShell {
  public:
    virtual ~IDesktopShell() = default;
    /// Shows a message box and waits for it; the index of the button pressed, or none when it
    /// was closed or could not be shown.
    virtual std::optional<int> Ask(const std::string& title, const std::string& text,
                                   const std::vector<std::string>& buttons) = 0;
    /// Opens a URL in the browser; false when that failed.
    virtual bool OpenUrl(const std::string& url) = 0;
};

/// A run without a window: opens nothing and writes what it would have shown to the log.
class HeadlessShell final : public IDesktopShell {
  public:
    explicit HeadlessShell(engine::core::Log& log) : _log(log) {}
    std::optional<int> Ask(const std::string& title, const std::string& text,
                           const std::vector<std::string>& buttons) override;
    bool OpenUrl(const std::string& url) override;

  private:
    engine::core::Log& _log;
};

}  // namespace gridlet::platform::desktop
