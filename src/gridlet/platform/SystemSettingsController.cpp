/*
 * Applies the frame rate and touch settings when the component wakes, and hooks up the exception
 * echo when Construct is called. The echo is a system of the engine: asking for it creates it the
 * first time and finds the same one afterwards, so several controllers do not multiply the echoes.
 */
#include "gridlet/platform/SystemSettingsController.h"

#include "engine/app/FramePacing.h"
#include "engine/app/Input.h"
#include "engine/core/Engine.h"

namespace gridlet::platform {

namespace {

/// The echo callback, made on first use in an engine and kept for the engine's life.
class ExceptionEcho {
  public:
    explicit ExceptionEcho(engine::core::Engine& engine) {
        engine::core::Log* log = &engine.GetLog();
        _subscription = log->Subscribe(
            [log](const std::string& condition, const std::string&, engine::core::LogType type) {
                // Without this test the callback would answer its own Error entry and recurse.
                if (type == engine::core::LogType::Exception) {
                    log->Error(condition);
                }
            });
    }

  private:
    // Keeps the callback subscribed for as long as this object lives.
    engine::core::Subscription _subscription;
};

}  // namespace

void SystemSettingsController::Awake() {
    engine::core::Engine& engine = engine::core::Engine::Current();
    engine.System<engine::app::FramePacing>().SetTargetFrameRate(TARGET_FRAME_RATE);
    engine.System<engine::app::Input>().SetMultiTouchEnabled(false);
}

void SystemSettingsController::Construct(NativeBridge&) {
    SetupExceptionHandler();
}

void SystemSettingsController::SetupExceptionHandler() {
    engine::core::Engine::Current().System<ExceptionEcho>();
}

}  // namespace gridlet::platform
