#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/app/WindowPlacement.h"
#include "engine/scene/Math.h"

namespace engine::core {
class Log;
}
namespace engine::scene {
class Scene;
}
namespace engine::ui {
class Camera;
}

namespace engine::app {

struct ApplicationConfig;

/// One event from the window, as the loop reads it. Only the primary button (or the first
/// finger) makes pointer events; keys the game does not read have no `key`.
struct WindowEvent {
    enum class Type {
        Quit,
        Resized,  // size or display changed: read the metrics again
        Moved,    // the window's place on the desktop changed; nothing to draw
        Exposed,  // shown, restored or uncovered: draw again
        RenderReset,
        PointerDown,
        PointerUp,
        PointerMove,  // with the button held
        KeyDown,
        KeyUp,
        PadDown,  // a controller button, or the left stick leaving its dead zone
        PadUp,
        Other,
    };
    Type type = Type::Other;
    Vector2 position;  // pointer events: window pixels
    std::optional<Key> key;
    PadButton pad = PadButton::A;  // PadDown, PadUp
    bool ctrl = false;
    bool repeat = false;  // auto-repeat of a held key

    /// Pointer, key and controller events: the player's input.
    bool IsPointerOrKey() const { return type >= Type::PointerDown && type <= Type::PadUp; }
};

/// The window's size in pixels and how big a pixel is.
struct WindowMetrics {
    int pixelWidth = 0;
    int pixelHeight = 0;
    float pixelsPerScreenCoordinate = 1;
    float dpi = 0;  // 0 when the display does not say
};

/// What the application loop needs of a window: its events, its metrics, and a place to draw.
/// The back ends implement it (SDL's window; a null window for tests).
class Window {
  public:
    virtual ~Window() = default;

    /// Opens the window and its renderer. Throws ApplicationError with the reason.
    virtual void Open(const ApplicationConfig& config, core::Log& log) = 0;
    /// The next pending event, if any.
    virtual std::optional<WindowEvent> Poll() = 0;
    /// Waits for the next event up to `seconds` (none: no limit); nullopt when the time ran
    /// out or the wait was interrupted.
    virtual std::optional<WindowEvent> Wait(std::optional<double> seconds) = 0;
    /// From any thread: a Quit event wakes the wait. Harmless before Open.
    virtual void PostQuit() = 0;

    virtual WindowMetrics Metrics() const = 0;
    virtual void ToggleFullscreen() = 0;

    /// Where the window is now. The rectangle is the last one it had as a plain window.
    virtual WindowPlacement Placement() const = 0;
    /// Moves and sizes the window and sets its states, as given: fit it to Displays() first.
    virtual void Place(const WindowPlacement& placement) = 0;
    /// The usable area of every display, the primary one first; empty when none is known.
    virtual std::vector<ScreenRect> Displays() const = 0;
    /// Open leaves a window hidden, so that it first appears where it is placed; this shows it.
    /// Headless windows stay hidden.
    virtual void Show() = 0;
    /// "software" or the name of the accelerated driver ("opengl", …).
    virtual const std::string& RendererName() const = 0;

    /// Clears and draws the scene; shown by Present.
    virtual void Render(scene::Scene& scene, const ui::Camera& camera) = 0;
    /// The pixels drawn since the last Render, as PNG. Throws std::runtime_error.
    virtual void SaveScreenshot(const std::filesystem::path& file) = 0;
    virtual void Present() = 0;
};

}  // namespace engine::app
