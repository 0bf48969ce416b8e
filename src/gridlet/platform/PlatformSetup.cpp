/*
 * Chooses the native back end and registers it as the engine's Bridge system. A bridge that is
 * already there wins; otherwise the options select a Java VM or the C++ desktop plugins, which
 * receive their settings, a shell for dialogs and links, and the preference store. Registration is
 * the last step of either path, so an exception on the way leaves the engine without a bridge.
 */
#include "gridlet/platform/PlatformSetup.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/backend/SystemDialogs.h"
#include "engine/core/Engine.h"
#include "engine/native/Bridge.h"
#include "engine/native/DesktopBackend.h"
#include "engine/native/JniBackend.h"
#include "engine/storage/PreferenceStore.h"
#include "gridlet/platform/PlatformConfig.h"
#include "gridlet/platform/desktop/DesktopPlatform.h"

namespace gridlet::platform {

namespace {

/// Message boxes and the browser of a desktop session.
class SystemShell final : public desktop::IDesktopShell {
  public:
    SystemShell(const engine::app::Window* window, engine::core::Log& log)
        : _window(window), _log(log) {}

    std::optional<int> Ask(const std::string& title, const std::string& text,
                           const std::vector<std::string>& buttons) override {
        std::string error;
        std::optional<int> answer =
            engine::backend::ShowMessageBox(_window, title, text, buttons, &error);
        // An empty answer without an error text is passed on without a warning; the caller sees an
        // empty optional in both cases.
        if (!answer && !error.empty()) {
            _log.Warning("Cannot show the message box \"" + title + "\": " + error);
        }
        return answer;
    }
    bool OpenUrl(const std::string& url) override {
        std::string error;
        if (!engine::backend::OpenUrl(url, &error)) {
            _log.Warning("Cannot open " + url + ": " + error);
            return false;
        }
        return true;
    }

  private:
    // Both are borrowed and must outlive the shell.
    const engine::app::Window* _window;
    engine::core::Log& _log;
};

}  // namespace

void InstallNativeBridge(engine::core::Engine& engine, const std::filesystem::path& dataDir,
                         const NativeBridgeOptions& options) {
    // This test comes first, so with a bridge in place neither the store nor the options are
    // checked.
    if (engine.FindSystem<engine::native::Bridge>() != nullptr) {
        return;
    }
    // The store is demanded before the back end is chosen, so jni needs it too, although only the
    // desktop branch passes it on.
    auto* store = engine.FindSystem<engine::storage::PreferenceStore>();
    if (store == nullptr) {
        throw std::logic_error("The preference store must be installed before the native bridge.");
    }
    if (options.backend == "jni") {
        // The plugin classes come from the class path; the VM lives as long as the bridge.
        auto vm = engine::native::JavaVm::Start({"-Djava.class.path=" + options.javaClassPath});
        engine.SetSystem(std::make_shared<engine::native::Bridge>(
            std::make_unique<engine::native::JniBackend>(std::move(vm))));
        return;
    }
    // The names must match exactly: "Desktop" throws here instead of falling back to a default.
    if (options.backend != "desktop") {
        throw std::invalid_argument("Unknown native bridge \"" + options.backend +
                                    "\": use desktop or jni.");
    }
    desktop::DesktopConfig config;
    config.dataDir = dataDir;
    config.version = GRIDLET_VERSION_TEXT;
    config.projectUrl = GRIDLET_PROJECT_URL_TEXT;
    config.feedbackUrl = GRIDLET_FEEDBACK_URL_TEXT;
    const char* placeholder = std::getenv("GRIDLET_AD_PLACEHOLDER");
    // Only the exact text "1" turns this on; "true" or an unset variable leaves it off. The null
    // test must come first, because a std::string cannot be built from a null pointer.
    config.adPlaceholder = placeholder != nullptr && std::string(placeholder) == "1";
    if (options.interactive) {
        config.shell = std::make_shared<SystemShell>(options.window, engine.GetLog());
    } else {
        config.shell = std::make_shared<desktop::HeadlessShell>(engine.GetLog());
    }
    auto backend = std::make_unique<engine::native::DesktopBackend>();
    desktop::RegisterPlugins(
        *backend, std::make_shared<desktop::DesktopPlatform>(config, engine.GetLog(), *store));
    // The plugins have to be registered before this move, which leaves backend null.
    engine.SetSystem(std::make_shared<engine::native::Bridge>(std::move(backend)));
}

}  // namespace gridlet::platform
