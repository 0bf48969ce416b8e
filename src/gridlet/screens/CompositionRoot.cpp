#include "gridlet/screens/CompositionRoot.h"

#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "gridlet/content/ScreenTemplates.h"
#include "gridlet/debug/DebugToast.h"
#include "gridlet/platform/PlatformSetup.h"
#include "gridlet/platform/SystemSettingsController.h"
#include "gridlet/screens/ScreenProvider.h"
#include "gridlet/screens/Startup.h"

namespace gridlet::screens {

void BuildApplication(engine::core::Engine& engine, const std::filesystem::path& dataDir,
                      bool debugTools) {
    if (engine.FindSystem<engine::storage::PreferenceStore>() == nullptr) {
        engine.SetSystem(
            std::make_shared<engine::storage::PreferenceStore>(dataDir, engine.GetLog()));
    }
    // Headless desktop plugins unless the game's start installed another bridge.
    platform::InstallNativeBridge(engine, dataDir, {});
    engine::scene::SceneObject* canvas = engine.GetScene().CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    engine::scene::SceneObject* screensNode = content::BuildStartScene(*canvas);
    if (debugTools) {
        // A tester's desktop shortcut: F12 shows the debug toast without the ten title clicks.
        canvas->AddComponent<debug::DebugToastKey>();
    }
    canvas->AddComponent<ScreenProvider>(content::ScreenTemplates(), screensNode);
    canvas->CreateChild(TessalyLifetimeScope::SYSTEM_SETTINGS_OBJECT)
        ->AddComponent<platform::SystemSettingsController>();
    // Builds the container now; its start step opens the main screen in the next frame.
    canvas->AddComponent<TessalyLifetimeScope>();
}

}  // namespace gridlet::screens
