#pragma once

#include <signal.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"

namespace engine::app {

class InputScriptPlayer;

/// What the application opens and how it runs; the game fills it from its command line.
struct ApplicationConfig {
    core::AppIdentity identity;  // title, app id, environment prefix, font: the game's own
    int width = 540;             // window size in screen coordinates, portrait
    int height = 960;
    // The smallest window in which every text stays readable, measured on screenshots: the
    // help card's smallest lines (30 to 38 layout units) come out at 10 to 13 pixels, in every
    // language. At 270 × 480 they are 7 to 9 and cannot be read. A display smaller than this
    // makes the minimum smaller (the window must fit).
    int minWidth = 360;
    int minHeight = 640;
    std::string iconSvg;  // SVG text of the window icon; empty: none
    // The texts' language as fontconfig names it ("ja", "zh-cn"): the glyph forms a fallback
    // font is chosen for; empty: any.
    std::string textLanguage;

    std::filesystem::path dataDir;
    bool headless = false;          // offscreen video, fixed time step
    std::optional<float> timeStep;  // fixed step; headless runs default to one target frame
    std::optional<int> frames;      // stop after this many frames
    std::string screenshot;         // PNG of the last frame
    std::string dumpScene;          // scene dump at exit
    std::string inputScript;        // file of scripted input
    std::optional<std::uint32_t> seed;
};

/// The window, the display or the renderer could not be opened.
class ApplicationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The frame loop around one engine, in a window a back end provides.
///
/// The loop polls window events (pointer → event system, keys → key input, size → camera,
/// quit and Ctrl+Q → quit, F11 → full screen), steps the engine and presents what its render
/// phase drew. It blocks on window events while nothing asks for frames (see FramePacing) and
/// runs at the target frame rate otherwise; the frame after such a block gets one target frame
/// of time, not the length of the block. Headless runs step as fast as they can with the fixed
/// time step and draw only the frames a screenshot needs.
class Application {
  public:
    Application(ApplicationConfig config, std::unique_ptr<Window> window);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Reads the input script (InputScriptError on a bad line), then opens the window and its
    /// renderer (ApplicationError with the reason when there is no display).
    void Open();
    /// Runs frames until a quit or the frame limit; the exit code (0 on a normal quit, 1 when
    /// the final screenshot or scene dump could not be written).
    int Run();

    core::Engine& GetEngine() { return *_engine; }
    const ApplicationConfig& Config() const { return _config; }
    bool Headless() const { return _config.headless; }
    const std::filesystem::path& DataDir() const { return _config.dataDir; }
    /// "software" or the name of the accelerated driver ("opengl", …).
    const std::string& RendererName() const { return _window->RendererName(); }
    Window& GetWindow() { return *_window; }

    void ToggleFullscreen();
    /// Saves the next frame drawn (after its render phase, before it is shown).
    void RequestScreenshot(std::filesystem::path file);

    /// Puts the window where an earlier run left it, fitted to the displays there are now (see
    /// FitToDisplays); between Open and Run, before the window shows. Without it, a window that
    /// would not fit its display is fitted too.
    void RestoreWindowPlacement(const WindowPlacement& saved);
    /// `listener` hears the window's placement each time the player moved, resized, maximised
    /// or full-screened it, once the changes have settled for kPlacementSettleSeconds (a drag
    /// is one change, not one per motion event), and at the end of Run when it changed since.
    void OnWindowPlacementChanged(std::function<void(const WindowPlacement&)> listener);
    static constexpr double kPlacementSettleSeconds = 0.5;

  private:
    /// SIGINT, SIGTERM and SIGHUP quit like closing the window. SDL's own handlers cannot wake
    /// a loop blocked on window events, so a thread takes the signals and wakes it.
    void BlockSignals();
    void StartSignalWatcher();
    /// Gives freed heap pages back to the system (glibc).
    void TrimHeap(double now);
    void StopSignalWatcher();
    void UpdateWindowMetrics();
    void HandleEvent(const WindowEvent& event);
    /// Handles window events until `deadline` (loop clock seconds; none: no limit). Sleeping
    /// (nothing animates), the wait also ends at the first event a frame must show, and pointer
    /// and key events are kept in `_deferred` for after the catch-up frame.
    void PumpEvents(std::optional<double> deadline, bool sleeping);
    static bool NeedsFrame(const WindowEvent& event);
    void RenderFrame();
    bool SaveScreenshots(std::vector<std::filesystem::path> files);
    bool LastFrame() const;
    /// 0 when the next frame is needed at the target rate, else seconds until one is.
    double SecondsUntilNeeded() const;
    /// Only endless tweens run: frames can come at the ambient rate.
    bool AmbientMotionOnly() const;
    WindowSizes Sizes() const;
    double EngineSeconds() const;
    void PlacementMayHaveChanged();
    /// Tells the listener when the placement differs from the one it heard last; `settled`:
    /// only once the changes have settled.
    void ReportPlacement(bool settled);

    ApplicationConfig _config;
    std::unique_ptr<core::Engine> _engine;
    std::unique_ptr<InputScriptPlayer> _script;
    std::unique_ptr<Window> _window;
    std::vector<std::filesystem::path> _pendingScreenshots;
    std::vector<std::filesystem::path> _pendingDumps;
    bool _quit = false;
    std::thread _signalThread;
    std::atomic<bool> _signalQuit{false};
    std::atomic<bool> _stopSignalWatcher{false};
    int _wakeSignal = 0;
    sigset_t _signals{};
    double _lastTrim = 0;
    static constexpr double kTrimInterval =
        5;  // one of the watched signals, to stop the watcher with
    std::function<void(const WindowPlacement&)> _placementListener;
    std::optional<WindowPlacement> _reportedPlacement;
    std::optional<double> _placementDue;  // engine seconds, unscaled
    bool _placementRestored = false;
    bool _drewThisFrame = false;
    bool _catchingUp = false;
    std::vector<WindowEvent> _deferred;
};

/// Seconds on a monotonic clock, for the loop and start-up figures.
double MonotonicSeconds();

}  // namespace engine::app
