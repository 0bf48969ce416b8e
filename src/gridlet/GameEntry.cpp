/*
 * Starts the game inside an opened application and supplies its identity and icon. Start fills the
 * engine in a fixed order: preference store, window placement, native bridge, consent request,
 * then the screens built on top.
 */
#include "gridlet/GameEntry.h"

#include "engine/app/Application.h"
#include "engine/storage/PreferenceStore.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/persistence/WindowPlacementPrefs.h"
#include "gridlet/platform/Consent.h"
#include "gridlet/platform/PlatformSetup.h"
#include "gridlet/screens/CompositionRoot.h"

namespace gridlet {

void Start(engine::app::Application& application, const std::string& nativeBridge,
           const std::string& javaClassPath, bool debugTools) {
    engine::core::Engine& engine = application.GetEngine();
    // A store installed beforehand is kept, so a caller can supply its own; otherwise one is
    // created over the application's data directory.
    if (engine.FindSystem<engine::storage::PreferenceStore>() == nullptr) {
        engine.SetSystem(std::make_shared<engine::storage::PreferenceStore>(application.DataDir(),
                                                                            engine.GetLog()));
    }
    if (!application.Headless()) {
        // Headless runs keep the fixed window their screenshots are compared at.
        persistence::RememberWindowPlacement(application);
    }
    // The window is passed in headless runs too; only the interactive flag tells the bridge which
    // kind of run it is.
    platform::NativeBridgeOptions native;
    native.backend = nativeBridge;
    native.javaClassPath = javaClassPath;
    native.interactive = !application.Headless();
    native.window = &application.GetWindow();
    platform::InstallNativeBridge(engine, application.DataDir(), native);
    // Before anything else of the game: the native side learns the consent status first.
    platform::ConsentStatusRequestStarter::RequestConsentStatus();
    screens::BuildApplication(engine, application.DataDir(), debugTools);
}

const engine::core::AppIdentity& Identity() {
    // Built on the first call and kept until exit, so the returned reference stays valid for
    // callers that hold on to it.
    static const engine::core::AppIdentity identity{
        .name = "Gridlet",
        .appId = "gridlet",
        .environmentPrefix = "GRIDLET",
        .dataFolder = "gridlet",
        .font = {.variable = "GRIDLET_FONT", .family = "Comfortaa", .package = "fonts-comfortaa"},
    };
    return identity;
}

const std::string& WindowIconSvg() {
    return content::art::AppIconSvg();
}

}  // namespace gridlet
