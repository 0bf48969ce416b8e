// One frame of a screen-like scene at 1080 × 1920 on the offscreen video driver with SDL's
// software renderer: the path a machine without a GPU (and every headless run) takes.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

#include "RenderScene.h"
#include "engine/backend/render/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "fixtures/OffscreenView.h"

using gridlet::fixtures::OffscreenView;

namespace {

/// SDL's video for one benchmark, stopped after it.
struct Video {
    Video() { OffscreenView::StartVideo(); }
    ~Video() { OffscreenView::StopVideo(); }
};

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

enum class Change { Everything, Nothing, SunTurns, ShapeMoves, Cold };

/// One frame after `change`. `Everything` draws the whole output again (as every frame did
/// before partial redraws); `Cold` also starts with empty caches, so it rasterises all art and
/// text again; the others draw only what changed.
void RenderFrame(benchmark::State& state, Change change) {
    std::unique_ptr<Video> video;
    engine::core::Engine engine;
    engine.GetLog().SetEchoToStderr(false);
    std::unique_ptr<OffscreenView> view;
    try {
        video = std::make_unique<Video>();
        view = std::make_unique<OffscreenView>(engine, kWidth, kHeight);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    auto& camera = engine.System<engine::ui::Camera>();
    bench::BuildScreenLikeScene(engine.GetScene());
    // The main screen's sun: a turning sprite in a corner.
    engine::scene::SceneObject* root = engine.GetScene().FindRoot("RootCanvas");
    engine::scene::SceneObject* sun = root->CreateChild("Sun");
    sun->Transform().Place({1, 1}, {220, 220}, {-170, -560});
    sun->AddComponent<engine::ui::Image>()->SetSprite(engine::ui::Sprite::Create(
        "sun",
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
        "<circle cx='50' cy='50' r='30' fill='#f5c451'/><path d='M50 2 L56 16 L44 16 Z M50 "
        "98 L56 84 L44 84 Z M2 50 L16 44 L16 56 Z M98 50 L84 44 L84 56 Z' "
        "fill='#f0a830'/></svg>"));
    engine::scene::SceneObject* shape = root->FindDeep("Shape-0");
    engine.Step(1.f / 60.f);
    engine::backend::Renderer& renderer = view->GetRenderer();
    renderer.Render(engine.GetScene(), camera);  // warm the caches and the font

    int frame = 0;
    for (auto _ : state) {
        ++frame;
        switch (change) {
            case Change::Cold:
                renderer.ClearCaches();
                [[fallthrough]];
            case Change::Everything:
                renderer.Invalidate();
                break;
            case Change::Nothing:
                break;
            case Change::SunTurns:
                sun->Transform().SetLocalRotation(
                    engine::Quaternion::Euler(static_cast<float>(frame % 360)));
                break;
            case Change::ShapeMoves:
                shape->Transform().SetAnchoredPosition(
                    {-340.f + 6.f * (frame % 60), 300.f + 9.f * (frame % 60)});
                break;
        }
        renderer.Render(engine.GetScene(), camera);
        SDL_RenderFlush(view->NativeRenderer());
    }
    state.counters["drawCalls"] = renderer.LastFrame().drawCalls;
    state.counters["drawnMPixels"] = static_cast<double>(renderer.LastFrame().drawnPixels) / 1e6;
    state.counters["textureMiB"] =
        static_cast<double>(renderer.LastFrame().textureBytes) / (1 << 20);
}

void BM_RenderScreenFrame(benchmark::State& state) {
    RenderFrame(state, Change::Everything);
}
void BM_RenderScreenFrameColdCaches(benchmark::State& state) {
    RenderFrame(state, Change::Cold);
}
void BM_RenderStillFrame(benchmark::State& state) {
    RenderFrame(state, Change::Nothing);
}
void BM_RenderFrameSunTurns(benchmark::State& state) {
    RenderFrame(state, Change::SunTurns);
}
void BM_RenderFrameShapeDragged(benchmark::State& state) {
    RenderFrame(state, Change::ShapeMoves);
}

}  // namespace

BENCHMARK(BM_RenderScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderScreenFrameColdCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderStillFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameSunTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameShapeDragged)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
