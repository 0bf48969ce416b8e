#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine::app {
class Window;
}

namespace engine::backend {

/// A modal message box over `parent` (may be null, or a window of another back end: then it
/// has no parent) with the buttons in order; the first is the default for Return. Returns the
/// index of the button pressed, or none when the box was closed or could not be shown (the
/// reason is in `error`, when given).
std::optional<int> ShowMessageBox(const app::Window* parent, const std::string& title,
                                  const std::string& text, const std::vector<std::string>& buttons,
                                  std::string* error = nullptr);

/// Opens the URL with the desktop's handler (the browser, the mail program); false on failure.
bool OpenUrl(const std::string& url, std::string* error = nullptr);

}  // namespace engine::backend
