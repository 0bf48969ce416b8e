#pragma once

#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine::backend {

/// A modal message box over `window` (may be null) with the buttons in order; the first is the
/// default for Return. Returns the index of the button pressed, or none when the box was closed
/// or could not be shown (the reason is in `error`, when given).
std::optional<int> ShowMessageBox(SDL_Window* window, const std::string& title,
                                  const std::string& text, const std::vector<std::string>& buttons,
                                  std::string* error = nullptr);

/// Opens the URL with the desktop's handler (the browser, the mail program); false on failure.
bool OpenUrl(const std::string& url, std::string* error = nullptr);

}  // namespace engine::backend
