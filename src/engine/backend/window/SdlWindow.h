#pragma once

#include <SDL_events.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/app/Window.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::backend::render {
class Renderer;
}

namespace engine::backend::window {

class SdlGamepads;

/// Maps an SDL key code (with its modifier state) to our key; nullopt for keys the game does
/// not read.
std::optional<app::Key> KeyFromSdl(int sdlKeycode, int sdlModifiers = 0);

/// The window, its renderer and its events through SDL. Headless runs use SDL's offscreen video
/// driver with its software renderer, so that screenshots show what a window would. Game
/// controllers' events come with the window's (SdlGamepads); headless runs read none, so that
/// a controller on the desk cannot play into a scripted run.
class SdlWindow : public app::Window {
  public:
    SdlWindow();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void Open(const app::ApplicationConfig& config, core::Log& log) override;
    std::optional<app::WindowEvent> Poll() override;
    std::optional<app::WindowEvent> Wait(std::optional<double> seconds) override;
    void PostQuit() override;

    app::WindowMetrics Metrics() const override;
    void ToggleFullscreen() override;
    app::WindowPlacement Placement() const override;
    void Place(const app::WindowPlacement& placement) override;
    std::vector<app::ScreenRect> Displays() const override;
    void Show() override;
    const std::string& RendererName() const override { return _rendererName; }

    void Render(scene::Scene& scene, const ui::Camera& camera) override;
    void SaveScreenshot(const std::filesystem::path& file) override;
    /// On the software path only the rectangles the last Render changed go to the window,
    /// and nothing when the picture is the same, unless the window lost its content.
    void Present() override;

    /// Null before Open (the parent of message boxes, for one).
    SDL_Window* NativeWindow() const { return _window; }

    /// The event as the loop reads it (pixels scaled by `pixelsPerScreenCoordinate`).
    static app::WindowEvent Translate(const SDL_Event& event, float pixelsPerScreenCoordinate);

  private:
    void InitSdl(const app::ApplicationConfig& config);
    void CreateWindowAndRenderer(const app::ApplicationConfig& config);
    void SetWindowIcon(const std::string& svg);
    app::WindowEvent Translate(const SDL_Event& event);
    void StartGamepads();
    /// A controller's event waiting to be read.
    std::optional<app::WindowEvent> PendingPadEvent();
    /// Keeps the window's rectangle while it is a plain window (not full screen, maximised or
    /// minimised): SDL does not say what it returns to.
    void RememberPlainRect();

    core::Log* _log = nullptr;
    bool _headless = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<render::Renderer> _renderer;
    std::unique_ptr<SdlGamepads> _gamepads;
    std::string _rendererName;
    bool _sdlInitialised = false;
    float _pixelsPerScreenCoordinate = 1;
    bool _software = false;   // the renderer draws into the window's surface
    bool _presentAll = true;  // the window lost (or never had) what was presented
    app::ScreenRect _plainRect;
};

}  // namespace engine::backend::window
