// One frame of a screen-like scene at 1080 × 1920 on the offscreen video driver with SDL's
// software renderer: the path a machine without a GPU (and every headless run) takes.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "RenderScene.h"
#include "engine/backend/render/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "gridlet/GameEntry.h"

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    Window(int width, int height) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return;
        }
        window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        renderer =
            window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    }
    ~Window() {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
};

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

enum class Change { Everything, Nothing, SunTurns, ShapeMoves, Cold };

/// One frame after `change`. `Everything` draws the whole output again (as every frame did
/// before partial redraws); `Cold` also starts with empty caches, so it rasterises all art and
/// text again; the others draw only what changed.
void RenderFrame(benchmark::State& state, Change change) {
    Window window(kWidth, kHeight);
    if (window.renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    engine::core::Engine engine;
    engine.GetLog().SetEchoToStderr(false);
    auto& camera = engine.System<engine::ui::Camera>();
    camera.SetWindowPixels(kWidth, kHeight);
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
    engine::backend::Renderer renderer(window.renderer, &engine.GetLog());
    renderer.SetFontPreference(gridlet::Identity().font);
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
        SDL_RenderFlush(window.renderer);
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
