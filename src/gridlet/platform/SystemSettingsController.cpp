#include "gridlet/platform/SystemSettingsController.h"

#include "engine/app/Engine.h"
#include "engine/app/FramePacing.h"
#include "engine/app/Input.h"

namespace gridlet::platform {

namespace {

/// The echo callback, made on first use in an engine and kept for the engine's life.
class ExceptionEcho {
  public:
    explicit ExceptionEcho(engine::app::Engine& engine) {
        engine::app::Log* log = &engine.GetLog();
        log->Subscribe(
            [log](const std::string& condition, const std::string&, engine::app::LogType type) {
                if (type == engine::app::LogType::Exception) {
                    log->Error(condition);
                }
            });
    }
};

}  // namespace

void SystemSettingsController::Awake() {
    engine::app::Engine& engine = engine::app::Engine::Current();
    engine.System<engine::app::FramePacing>().SetTargetFrameRate(TARGET_FRAME_RATE);
    engine.System<engine::app::Input>().SetMultiTouchEnabled(false);
}

void SystemSettingsController::Construct(NativeBridge&) {
    SetupExceptionHandler();
}

void SystemSettingsController::SetupExceptionHandler() {
    engine::app::Engine::Current().System<ExceptionEcho>();
}

}  // namespace gridlet::platform
