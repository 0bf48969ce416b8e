// CPU time of one frame of the game screen while a shape is dragged (logic and tweens; the
// renderer is measured in bench_render).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "fixtures/TempDataDirectory.h"
#include "gridlet/interaction/ShapeComponent.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/screens/CompositionRoot.h"

namespace {

void GameFrameWhileDragging(benchmark::State& state) {
    const support::TempDataDirectory dir;
    {
        engine::core::Engine engine;
        engine.GetLog().SetEchoToStderr(false);
        auto& camera = engine.System<engine::ui::Camera>();
        camera.SetWindowPixels(1080, 1920);
        gridlet::screens::BuildApplication(engine, dir.Path());
        engine.Step(1.f / 60);
        auto* canvas = engine.GetScene().FindRoot("Canvas");
        canvas->FindDeep("PlayButton")->GetComponent<engine::ui::Button>()->OnClick().Invoke();
        for (int i = 0; i < 90; ++i) {
            engine.Step(1.f / 60);
        }
        auto* panel = canvas->GetComponentInChildren<gridlet::interaction::ShapePanel>();
        auto* shape = panel->GetShapes().front();
        const engine::Vector3 start = shape->RectTransform().WorldPosition();
        auto& events = engine.System<engine::ui::EventSystem>();
        events.PointerDown(camera.WorldToScreen({start.x, start.y}));
        engine.Step(1.f / 60);
        float t = 0;
        for (auto _ : state) {
            // Sweep over the board so that the preview is redrawn every frame.
            t += 0.05f;
            const float x = std::sin(t) * 2.f;
            const float y = 0.8f + std::cos(t * 0.7f) * 2.f;
            events.PointerMove(camera.WorldToScreen({x, y}));
            engine.Step(1.f / 60);
        }
    }
}

}  // namespace

BENCHMARK(GameFrameWhileDragging)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
