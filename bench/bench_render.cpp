// One frame of a screen-like scene at 1080 × 1920 on the offscreen video driver with SDL's
// software renderer: the path a machine without a GPU (and every headless run) takes.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "RenderScene.h"
#include "engine/app/Engine.h"
#include "engine/backend/render/Renderer.h"
#include "engine/ui/Camera.h"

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

/// `cold`: every frame starts with empty caches, so it rasterises all art and text again.
void RenderFrame(benchmark::State& state, bool cold) {
    Window window(kWidth, kHeight);
    if (window.renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    engine::app::Engine engine;
    engine.GetLog().SetEchoToStderr(false);
    auto& camera = engine.System<engine::ui::Camera>();
    camera.SetWindowPixels(kWidth, kHeight);
    bench::BuildScreenLikeScene(engine.GetScene());
    engine.Step(1.f / 60.f);
    engine::backend::Renderer renderer(window.renderer, &engine.GetLog());
    renderer.Render(engine.GetScene(), camera);  // warm the caches and the font

    for (auto _ : state) {
        if (cold) {
            renderer.ClearCaches();
        }
        renderer.Render(engine.GetScene(), camera);
        SDL_RenderFlush(window.renderer);
    }
    state.counters["drawCalls"] = renderer.LastFrame().drawCalls;
    state.counters["textureMiB"] =
        static_cast<double>(renderer.LastFrame().textureBytes) / (1 << 20);
}

void BM_RenderScreenFrame(benchmark::State& state) {
    RenderFrame(state, false);
}
void BM_RenderScreenFrameColdCaches(benchmark::State& state) {
    RenderFrame(state, true);
}

}  // namespace

BENCHMARK(BM_RenderScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderScreenFrameColdCaches)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
