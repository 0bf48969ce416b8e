/*
 * Opens the game's window with SDL, creates its renderer and turns SDL events into the
 * application's window events. Open comes first: it starts SDL, makes the window and renderer,
 * then looks for controllers; Metrics, Render and Present use those handles unchecked. Poll and
 * Wait give out queued pad events before asking SDL for another event, which goes through
 * Translate; that also refreshes the pixel scale, the plain rectangle and _presentAll. Present
 * follows Render and sends the changed rectangles or the whole picture, depending on _presentAll
 * and the renderer's damage.
 */
#include "engine/backend/window/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backend/render/Renderer.h"
#include "engine/backend/window/SdlGamepads.h"
#include "engine/core/Log.h"

namespace engine::backend::window {

namespace {

// Only the exact values "1" and "true" switch a flag on; unset, empty, "0" and "TRUE" leave it
// off.
bool EnvironmentFlag(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr && (std::string(value) == "1" || std::string(value) == "true");
}

// No render node and no card: whatever GL exists is a software rasteriser, slower than SDL's
// own software renderer and far heavier in memory.
bool GpuDriverPresent() {
#if defined(__ANDROID__)
    return true;
#else
    std::error_code error;
    // With an error code, a /dev/dri that is missing or cannot be opened gives an empty loop, and
    // so false, instead of an exception. Names match by prefix, as renderD128 and card0 do.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) {
            return true;
        }
    }
    return false;
#endif
}

// libdbus looks for the session bus in the environment, then at $XDG_RUNTIME_DIR/bus.
bool NoSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') {
        return false;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // The error code keeps exists from throwing: a path that cannot be checked counts as no bus.
    return runtime == nullptr || runtime[0] == '\0' ||
           !std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// SDL_GetError gives the latest message, so this belongs right after the call that failed, before
// another SDL call can replace it.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

bool UseSoftwareRenderer(const app::ApplicationConfig& config) {
    const std::string& prefix = config.identity.environmentPrefix;
    // One condition is enough. With the prefix GAME the variable read is GAME_SOFTWARE_RENDER; an
    // empty prefix skips that check.
    return config.headless || (!prefix.empty() && EnvironmentFlag(prefix + "_SOFTWARE_RENDER")) ||
           !GpuDriverPresent();
}

/// Where rasterised art is kept between runs: $XDG_CACHE_HOME/<folder>/art, else
/// ~/.cache/<folder>/art; empty (no cache) when neither can be named.
std::filesystem::path ArtCacheDirectory(const std::string& folder) {
    if (folder.empty()) {
        return {};
    }
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is passed over, as it would make the place depend on the working
    // directory; HOME decides then. HOME=/home/user and the folder puzzle give
    // /home/user/.cache/puzzle/art.
    if (xdg != nullptr && xdg[0] != '\0' && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / folder / "art";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".cache" / folder / "art";
    }
    return {};
}

}  // namespace

// Keycodes follow the keyboard layout rather than the key's position. The modifiers matter for the
// slash key alone; a key not listed gives nullopt.
std::optional<app::Key> KeyFromSdl(int sdlKeycode, int sdlModifiers) {
    using app::Key;
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_F11:
            return Key::F11;
        case SDLK_q:
            return Key::Q;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_1:
            return Key::Digit1;
        case SDLK_2:
            return Key::Digit2;
        case SDLK_3:
            return Key::Digit3;
        case SDLK_4:
            return Key::Digit4;
        case SDLK_h:
            return Key::H;
        case SDLK_s:
            return Key::S;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_F12:
            return Key::F12;
        case SDLK_QUESTION:
            return Key::Question;
        case SDLK_SLASH:
            // Where "?" is typed as Shift and "/", SDL still reports the slash keycode, so Shift
            // has to tell the two apart. Layouts with a key of its own for "?" arrive through the
            // case above.
            if ((sdlModifiers & KMOD_SHIFT) != 0) {
                return Key::Question;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

SdlWindow::SdlWindow() = default;

// Takes things down in the reverse order of their making: the controllers and the Renderer still
// need SDL and the SDL_Renderer, and the SDL_Renderer belongs to the window. The checks let this
// run after an Open that threw halfway, or without any Open.
SdlWindow::~SdlWindow() {
    _gamepads.reset();
    _renderer.reset();
    if (_sdlRenderer != nullptr) {
        SDL_DestroyRenderer(_sdlRenderer);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (_sdlInitialised) {
        SDL_Quit();
    }
}

// The log and the headless flag are stored first because the steps below read them. A display,
// window or renderer that cannot be had throws ApplicationError; missing controllers do not stop
// the game.
void SdlWindow::Open(const app::ApplicationConfig& config, core::Log& log) {
    _log = &log;
    _headless = config.headless;
    InitSdl(config);
    CreateWindowAndRenderer(config);
    if (!config.headless) {
        StartGamepads();
    }
}

void SdlWindow::StartGamepads() {
    _gamepads = std::make_unique<SdlGamepads>(*_log);
    if (!_gamepads->Start()) {
        _gamepads.reset();  // played without controllers; the log says why
    }
}

// _gamepads is null before Open, in headless runs and when the controllers could not be started;
// there are no pad events then.
std::optional<app::WindowEvent> SdlWindow::PendingPadEvent() {
    return _gamepads != nullptr ? _gamepads->Next() : std::nullopt;
}

void SdlWindow::InitSdl(const app::ApplicationConfig& config) {
    if (config.headless) {
        // The 1 replaces a value that is already set, so a headless run cannot land on a real
        // display. SDL reads these variables as it starts, so they have to be in place before
        // SDL_Init.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (NoSessionBus()) {
        // SDL asks the session bus about input methods; without one, libdbus forks a helper to
        // start a bus (and leaks when that fails). An address no transport takes fails at once.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    // The window class and app id match the .desktop file whatever the binary is called.
    setenv("SDL_VIDEO_X11_WMCLASS", config.identity.appId.c_str(), 0);
    // The 0 leaves a value from the environment alone, unlike the forced ones above.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", config.identity.appId.c_str(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, config.identity.name.c_str());
    // A puzzle left on screen should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL then leaves SIGINT and SIGTERM alone instead of turning them into SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Android: the back key arrives as a key (Escape) instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw app::ApplicationError(
            SdlError("Cannot open a display") + ". Start " + config.identity.name +
            " inside a desktop session (DISPLAY or WAYLAND_DISPLAY set), or pass --headless to "
            "run without a window.");
    }
    // Set before the driver check, so that the destructor still calls SDL_Quit when that check
    // throws.
    _sdlInitialised = true;
    // Without a display SDL quietly falls back to a driver that shows nothing: a player would
    // see no window and no message. Only a run that asks for such a driver gets one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=dummy and the dummy driver in use the run goes on; with the variable
    // unset the same driver is an error. Case does not matter.
    if (!config.headless && driver != nullptr &&
        (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
        (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
        throw app::ApplicationError(
            "Cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY leads to one, and SDL "
            "could only offer its '" +
            std::string(driver) + "' driver, which shows nothing. Start " + config.identity.name +
            " inside a desktop session, or pass --headless to run without a window.");
    }
}

void SdlWindow::CreateWindowAndRenderer(const app::ApplicationConfig& config) {
    // Decided before the window exists, because the hint has to be set before SDL makes the
    // window's framebuffer.
    const bool software = UseSoftwareRenderer(config);
    if (software) {
        // Blit into the window's own framebuffer: no GL context, no GL threads.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Hidden until Show: a window restored to its last place does not appear elsewhere first.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(config.identity.name.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (_window == nullptr) {
        throw app::ApplicationError(SdlError("Cannot open the game window"));
    }
    // Never larger than a display: a window must fit wherever it goes.
    int minWidth = config.minWidth, minHeight = config.minHeight;
    // The smallest width and the smallest height are taken separately: a minimum of 800 x 600 with
    // displays of 1920 x 1080 and 720 x 1280 becomes 720 x 600.
    for (const app::ScreenRect& display : Displays()) {
        if (display.width > 0 && display.height > 0) {
            minWidth = std::min(minWidth, display.width);
            minHeight = std::min(minHeight, display.height);
        }
    }
    SDL_SetWindowMinimumSize(_window, minWidth, minHeight);
    RememberPlainRect();
    SetWindowIcon(config.iconSvg);

    // A failure here leaves _sdlRenderer null, so the next step makes a software renderer, just as
    // for a run that chose software from the start.
    if (!software) {
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        if (_sdlRenderer == nullptr) {
            SDL_Log("No accelerated renderer (%s); using the software renderer.", SDL_GetError());
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (_sdlRenderer == nullptr) {
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_sdlRenderer == nullptr) {
        throw app::ApplicationError(SdlError("Cannot create a renderer for the game window"));
    }
    SDL_RendererInfo info;
    _rendererName = SDL_GetRendererInfo(_sdlRenderer, &info) == 0 ? info.name : "unknown";
    _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _renderer = std::make_unique<render::Renderer>(_sdlRenderer, _log);
    _renderer->SetFontPreference(config.identity.font);
    _renderer->SetTextLanguage(config.textLanguage);
    // Headless runs keep no rasterised art on disk.
    if (!config.headless) {
        _renderer->SetArtCache(ArtCacheDirectory(config.identity.dataFolder));
    }
    // Translate scales pointer positions by this stored value, so it has to be known before the
    // first event. Metrics needs both the window and the SDL renderer, hence its place at the end.
    _pixelsPerScreenCoordinate = Metrics().pixelsPerScreenCoordinate;
}

void SdlWindow::SetWindowIcon(const std::string& svg) {
    // An empty icon is no error: the window keeps its default one. A drawing that fails costs only
    // a warning.
    if (svg.empty()) {
        return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* icon = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, 64, 64) : nullptr;
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not the drawing
    // worked. The stream reads svg's own memory, which must live until this point.
    if (rw != nullptr) {
        SDL_RWclose(rw);
    }
    if (icon == nullptr) {
        _log->Warning(SdlError("The window icon could not be drawn"));
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    // SDL keeps its own copy of the icon, so this surface can go.
    SDL_FreeSurface(icon);
}

app::WindowMetrics SdlWindow::Metrics() const {
    app::WindowMetrics metrics;
    int windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(_sdlRenderer, &metrics.pixelWidth, &metrics.pixelHeight);
    SDL_GetWindowSize(_window, &windowW, &windowH);
    // When the renderer gives no usable size, the window's own size in pixels stands in.
    if (metrics.pixelWidth <= 0 || metrics.pixelHeight <= 0) {
        SDL_GetWindowSizeInPixels(_window, &metrics.pixelWidth, &metrics.pixelHeight);
    }
    // A window 1280 units wide with 2560 pixels gives 2. The width alone sets the scale for both
    // axes, and a width of 0 gives 1 rather than a division by zero.
    metrics.pixelsPerScreenCoordinate =
        windowW > 0 ? static_cast<float>(metrics.pixelWidth) / windowW : 1.f;
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(_window);
    // Headless: no display to ask, the window scale stands in.
    if (!_headless && display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0) {
        metrics.dpi = dpi;
    }
    return metrics;
}

void SdlWindow::ToggleFullscreen() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this is true for
    // either kind of full screen.
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        _log->Warning(SdlError("Cannot toggle full screen"));
    }
}

// Gives the remembered plain rectangle, not the present bounds: a maximised or full-screen window
// would otherwise lose the size it should return to.
app::WindowPlacement SdlWindow::Placement() const {
    const Uint32 flags = SDL_GetWindowFlags(_window);
    return {_plainRect, (flags & SDL_WINDOW_FULLSCREEN) != 0, (flags & SDL_WINDOW_MAXIMIZED) != 0};
}

void SdlWindow::Place(const app::WindowPlacement& placement) {
    const Uint32 flags = SDL_GetWindowFlags(_window);
    // Full screen and maximised are left before sizing, since the size and position below are
    // meant for the plain window.
    if ((flags & SDL_WINDOW_FULLSCREEN) != 0 && !placement.fullscreen) {
        SDL_SetWindowFullscreen(_window, 0);
    }
    if ((flags & SDL_WINDOW_MAXIMIZED) != 0 && !placement.maximized) {
        SDL_RestoreWindow(_window);
    }
    SDL_SetWindowSize(_window, placement.rect.width, placement.rect.height);
    SDL_SetWindowPosition(_window, placement.rect.x, placement.rect.y);
    // Stored directly, because RememberPlainRect ignores the window once it is maximised or full
    // screen. Those states come after the plain rectangle, so leaving them leads back to it.
    _plainRect = placement.rect;
    if (placement.maximized) {
        SDL_MaximizeWindow(_window);
    }
    if (placement.fullscreen &&
        SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        _log->Warning(SdlError("Cannot go full screen"));
    }
    // The window may now be on a display with another scale, and its old contents no longer count
    // as shown.
    _pixelsPerScreenCoordinate = Metrics().pixelsPerScreenCoordinate;
    _presentAll = true;
}

std::vector<app::ScreenRect> SdlWindow::Displays() const {
    std::vector<app::ScreenRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        // Usable bounds leave out panels and docks; the full bounds serve when SDL cannot give
        // those. A display that gives neither is left out, so a position in the result need not be
        // SDL's display index.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) {
            displays.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return displays;
}

void SdlWindow::Show() {
    if (!_headless) {
        SDL_ShowWindow(_window);
    }
}

void SdlWindow::RememberPlainRect() {
    const Uint32 flags = SDL_GetWindowFlags(_window);
    // While one of these states lasts, the bounds are not the ones to return to, so the last plain
    // rectangle stays. Position and size are in screen coordinates, not pixels.
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    SDL_GetWindowPosition(_window, &_plainRect.x, &_plainRect.y);
    SDL_GetWindowSize(_window, &_plainRect.width, &_plainRect.height);
}

// Works from the event and the given scale alone and changes nothing in the window. An event with
// no use here comes back as a default WindowEvent.
app::WindowEvent SdlWindow::Translate(const SDL_Event& event, float pixelsPerScreenCoordinate) {
    using Type = app::WindowEvent::Type;
    app::WindowEvent out;
    auto pixels = [&](int x, int y) {
        // SDL reports the pointer in window units while the camera works in pixels: at a scale of
        // 2, (100, 50) becomes (200, 100).
        return Vector2{x * pixelsPerScreenCoordinate, y * pixelsPerScreenCoordinate};
    };
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.type = Type::Quit;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // SDL sends SIZE_CHANGED for changes made by the user and by the program alike. A
                // change of display counts as a resize because the pixel scale may differ there.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    out.type = Type::Resized;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    out.type = Type::Moved;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    out.type = Type::Exposed;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            out.type = Type::RenderReset;
            break;
        // Touches arrive as the mouse too: SDL turns the first finger into the mouse and drops
        // the others, which is the single-pointer input the game is built for.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                out.type = event.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp;
                out.position = pixels(event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // Movement counts only while the left button is down; plain hovering gives a default
            // event.
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
                out.type = Type::PointerMove;
                out.position = pixels(event.motion.x, event.motion.y);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
            // A release of "/" ends "?" whether Shift is still held or not.
            out.key = KeyFromSdl(event.key.keysym.sym, event.type == SDL_KEYDOWN
                                                           ? static_cast<int>(event.key.keysym.mod)
                                                           : static_cast<int>(KMOD_SHIFT));
            out.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
            out.repeat = event.key.repeat != 0;
            break;
        default:
            break;
    }
    return out;
}

app::WindowEvent SdlWindow::Translate(const SDL_Event& event) {
    // Controller events stop here. One that queues nothing, such as a stick moving inside its dead
    // zone, gives a default event rather than nullopt, so that a caller polling in a loop does not
    // take the SDL queue for empty. Further pad events from the same SDL event wait for the next
    // Poll or Wait.
    if (_gamepads != nullptr && _gamepads->Handle(event)) {
        return PendingPadEvent().value_or(app::WindowEvent{});
    }
    app::WindowEvent out = Translate(event, _pixelsPerScreenCoordinate);
    // Refreshed before the event is returned, so that pointer events after a resize use the new
    // scale.
    if (out.type == app::WindowEvent::Type::Resized) {
        _pixelsPerScreenCoordinate = Metrics().pixelsPerScreenCoordinate;
    }
    if (out.type == app::WindowEvent::Type::Resized || out.type == app::WindowEvent::Type::Moved) {
        RememberPlainRect();
    }
    // The window may have lost what it showed although the renderer's picture is unchanged. The
    // damage would then be empty and Present would send nothing, so the next one has to send
    // everything.
    if (out.type == app::WindowEvent::Type::Resized ||
        out.type == app::WindowEvent::Type::Exposed) {
        _presentAll = true;
    } else if (out.type == app::WindowEvent::Type::RenderReset) {
        _presentAll = true;
        // After a reset the renderer's last frame cannot be built upon either, so the next Render
        // draws it all.
        _renderer->Invalidate();
    }
    return out;
}

std::optional<app::WindowEvent> SdlWindow::Poll() {
    // Events left over from an earlier controller event go first, which keeps their order ahead of
    // newer input.
    if (std::optional<app::WindowEvent> pad = PendingPadEvent()) {
        return pad;
    }
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return std::nullopt;
    }
    return Translate(event);
}

std::optional<app::WindowEvent> SdlWindow::Wait(std::optional<double> seconds) {
    // Without this check the wait could block while a pad event is already queued.
    if (std::optional<app::WindowEvent> pad = PendingPadEvent()) {
        return pad;
    }
    SDL_Event event;
    int got = 0;
    if (seconds) {
        got =
            SDL_WaitEventTimeout(&event, std::max(1, static_cast<int>(std::ceil(*seconds * 1000))));
    } else {
        got = SDL_WaitEvent(&event);
    }
    // 0 stands for a timeout and for an SDL error; the caller gets nullopt for both.
    if (got == 0) {
        return std::nullopt;
    }
    return Translate(event);
}

// The quit goes through SDL's queue, so it ends a blocked Wait and reaches the caller as an
// ordinary Quit event after those queued earlier.
void SdlWindow::PostQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // fails harmlessly before SDL_Init
}

void SdlWindow::Render(scene::Scene& scene, const ui::Camera& camera) {
    _renderer->Render(scene, camera);
}

// Reads what the last Render drew, so it belongs between Render and Present. A failure to read or
// write throws.
void SdlWindow::SaveScreenshot(const std::filesystem::path& file) {
    _renderer->SaveScreenshot(file.string());
}

void SdlWindow::Present() {
    // The short path needs a software renderer and a window that still shows the last picture; an
    // accelerated renderer presents in full each time.
    if (_software && !_presentAll) {
        const std::vector<SDL_Rect>& damage = _renderer->Damage();
        if (damage.empty()) {
            return;  // the window shows this picture already
        }
        if (!_renderer->DrewEverything()) {
            // The software renderer draws straight into the window's surface: flushing it
            // and sending the changed rectangles is what presenting does, for less.
            if (SDL_RenderFlush(_sdlRenderer) == 0 &&
                SDL_UpdateWindowSurfaceRects(_window, damage.data(),
                                             static_cast<int>(damage.size())) == 0) {
                return;
            }
        }
    }
    // Reached after a full redraw, when the window lost its contents, for accelerated renderers,
    // and when the flush or the partial update failed. The flag is cleared only here, so a pending
    // full present is not lost to the shorter paths above.
    SDL_RenderPresent(_sdlRenderer);
    _presentAll = false;
}

}  // namespace engine::backend::window
