#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/render/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Camera.h"
#include "gridlet/GameEntry.h"
#include "gridlet/content/Art.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/ThemeArt.h"

namespace gridlet::fixtures {

/// A hidden window with SDL's software renderer on the offscreen driver: what the player would
/// see, for tests that look. Start the video subsystem once per suite.
class OffscreenView {
  public:
    static void StartVideo() {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void StopVideo() { SDL_Quit(); }

    OffscreenView(engine::core::Engine& engine, int width, int height) : _engine(engine) {
        _window = SDL_CreateWindow("look", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        EXPECT_NE(_window, nullptr) << SDL_GetError();
        _sdl =
            _window != nullptr ? SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        EXPECT_NE(_sdl, nullptr) << SDL_GetError();
        if (_sdl != nullptr) {
            _renderer = std::make_unique<engine::backend::Renderer>(_sdl, &engine.GetLog());
            _renderer->SetFontPreference(Identity().font);
        }
        engine.System<engine::ui::Camera>().SetWindowPixels(width, height);
    }
    ~OffscreenView() {
        _renderer.reset();
        if (_sdl != nullptr) {
            SDL_DestroyRenderer(_sdl);
        }
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
    }
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    /// Draws the scene as it stands and reads the pixels back.
    engine::backend::Screenshot Draw() {
        _renderer->Render(_engine.GetScene(), _engine.System<engine::ui::Camera>());
        return _renderer->Capture();
    }
    engine::backend::Renderer& GetRenderer() { return *_renderer; }

  private:
    engine::core::Engine& _engine;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<engine::backend::Renderer> _renderer;
};

/// A stand-in for the game screen behind a screen under test: paper and the board's tray, drawn
/// first under `canvas`.
inline void AddGameStandIn(engine::scene::SceneObject& canvas) {
    engine::scene::SceneObject* game = content::build::Fill(canvas, "Game");
    game->SetSiblingIndex(0);
    content::build::AddImage(*content::build::Fill(*game, "Paper"),
                             content::art::PaperBackground());
    content::build::AddSlicedImage(*content::build::Child(*game, "Board", {1000, 1000}, {0, 150}),
                                   content::art::BoardTray());
}

}  // namespace gridlet::fixtures
