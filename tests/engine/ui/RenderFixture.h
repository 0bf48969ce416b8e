/*
 * Lets tests draw a scene without a display and inspect the resulting pixels. The suite starts SDL
 * once; each test then opens its own hidden window, adds objects under `canvas`, and calls
 * Frame(), which steps the engine, renders and returns a screenshot. The window size is held both
 * by SDL and by the engine's camera, so the helpers that change it set both. Near() compares
 * single pixels of the result.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/render/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace engine::ui::test {

/// A small offscreen window with SDL's software renderer and a root canvas fitted to it. At the
/// default 216 × 384 pixels one layout unit is 0.2 pixels.
class RenderFixture : public ::testing::Test {
  protected:
    // The 384 pixels of height show 1920 layout units, which gives 0.2 pixels per unit, and the
    // width of 216 pixels then shows 1080 units.
    static constexpr int kWidth = 216;
    static constexpr int kHeight = 384;

    static void SetUpTestSuite() {
        // SDL reads the driver name while it initialises video, so this has to come before
        // SDL_Init.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override { OpenWindow(kWidth, kHeight); }
    void TearDown() override { CloseWindow(); }

    void OpenWindow(int width, int height) {
        window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        // A failed ASSERT returns from this function only, leaving the later pointers null;
        // CloseWindow copes with that.
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdlRenderer, nullptr) << SDL_GetError();
        renderer = std::make_unique<backend::Renderer>(sdlRenderer, &engine.GetLog());
        renderer->SetBackgroundColor(kBackground);
        // The canvas is fitted to the camera's size when the engine steps, so the camera needs the
        // size before the first frame.
        engine.System<ui::Camera>().SetWindowPixels(width, height);
    }
    void CloseWindow() {
        // Tears down in the reverse order of creation: the renderer was built on the SDL renderer,
        // which in turn belongs to the window.
        renderer.reset();
        if (sdlRenderer != nullptr) {
            SDL_DestroyRenderer(sdlRenderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        // Cleared so that a test may close the window itself and TearDown's second call finds
        // nothing left to destroy.
        sdlRenderer = nullptr;
        window = nullptr;
    }
    /// Resizes the window, keeping the renderer and its caches.
    void ResizeWindow(int width, int height) {
        SDL_SetWindowSize(window, width, height);
        engine.System<ui::Camera>().SetWindowPixels(width, height);
    }

    /// Steps one frame and draws it.
    backend::Screenshot Frame() {
        // Stepping comes first because layout and canvas fitting happen there; rendering before it
        // would draw the previous state. The capture must follow the drawing it reads back.
        engine.Step(1.f / 60.f);
        renderer->Render(engine.GetScene(), engine.System<ui::Camera>());
        return renderer->Capture();
    }

    /// A child of `parent` anchored at a point of it, in layout units.
    scene::SceneObject* Place(scene::SceneObject* parent, const std::string& name, Vector2 anchor,
                              Vector2 size, Vector2 position = {}) {
        scene::SceneObject* o = parent->CreateChild(name);
        o->Transform().Place(anchor, size, position);
        return o;
    }
    ui::Image* AddImage(scene::SceneObject* parent, const std::string& name, Vector2 anchor,
                        Vector2 size, Color color) {
        ui::Image* image = Place(parent, name, anchor, size)->AddComponent<ui::Image>();
        image->SetColor(color);
        return image;
    }

    static constexpr Color kBackground{0, 0, 0, 1};

    core::Engine engine;
    // Declared after `engine`, because its initialiser already creates the object in the engine's
    // scene.
    scene::SceneObject* canvas = [this] {
        scene::SceneObject* root = engine.GetScene().CreateObject("RootCanvas");
        root->AddComponent<ui::Canvas>();
        root->AddComponent<ui::CanvasScaler>();
        return root;
    }();
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<backend::Renderer> renderer;
};

/// Pixel components within a tolerance.
inline ::testing::AssertionResult Near(backend::render::Rgba actual, backend::render::Rgba expected,
                                       int tolerance = 3) {
    // Taking the components as int keeps the difference signed. With the default tolerance 250
    // matches 253 but not 254, and each channel is judged by itself.
    const auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << ") is not near (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
}

}  // namespace engine::ui::test
