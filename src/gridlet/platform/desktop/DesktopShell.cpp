/*
 * Stands in for message boxes and the browser when there is no window, logging each request and
 * reporting that nothing was shown.
 */
#include "gridlet/platform/desktop/DesktopShell.h"

#include "engine/core/Log.h"

namespace gridlet::platform::desktop {

std::optional<int> HeadlessShell::Ask(const std::string& title, const std::string& text,
                                      const std::vector<std::string>& buttons) {
    std::string choices;
    for (const std::string& button : buttons) {
        // Joins the labels without a leading separator: "Keep" and "Don't keep" become "Keep /
        // Don't keep".
        choices += (choices.empty() ? "" : " / ") + button;
    }
    _log.Info("Headless run: no message box \"" + title + "\" (" + choices + "): " + text);
    // Callers read this as no answer and leave their stored choices unchanged.
    return std::nullopt;
}

bool HeadlessShell::OpenUrl(const std::string& url) {
    _log.Info("Headless run: the browser is not opened for " + url);
    return false;
}

}  // namespace gridlet::platform::desktop
