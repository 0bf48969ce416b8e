#include "engine/app/Application.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/app/FramePacing.h"
#include "engine/app/Input.h"
#include "engine/app/InputScript.h"
#include "engine/app/SceneDump.h"
#include "engine/async/Scheduler.h"
#include "engine/backend/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"

namespace engine::app {

namespace {

// Frames after a hitch (a dragged window, a slow disk) do not jump animations further than this.
constexpr float kMaxFrameTime = 0.1f;
// Input keeps frames coming this long, for the animations it starts.
constexpr double kAwakeAfterInput = 1.0;
// Twenty frames a second keep a slow turn smooth at a third of the cost.
constexpr double kAmbientFrameTime = 1.0 / 20;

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
    return runtime == nullptr || runtime[0] == '\0' ||
           !std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

double MonotonicSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

Application::Application(ApplicationConfig config)
    : _config(std::move(config)), _engine(std::make_unique<core::Engine>()) {
    if (_config.seed) {
        _engine->Seed(*_config.seed);
    }
}

Application::~Application() {
    // The renderer writes to the engine's log; the engine's audio closes before SDL quits.
    StopSignalWatcher();
    _script.reset();
    _renderer.reset();
    _engine.reset();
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

void Application::Open() {
    // A bad script fails before any window opens.
    if (!_config.inputScript.empty()) {
        InputScriptPlayer::Actions actions;
        actions.screenshot = [this](const std::string& file) { RequestScreenshot(file); };
        actions.dump = [this](const std::string& file) { _pendingDumps.emplace_back(file); };
        _script = std::make_unique<InputScriptPlayer>(
            *_engine, InputScript::Load(_config.inputScript), std::move(actions));
    }
    StartSignalWatcher();
    InitSdl();
    CreateWindowAndRenderer();

    // The frame systems exist before the first frame, so that each runs from frame one.
    core::Engine& engine = *_engine;
    engine.System<FramePacing>();
    engine.System<Input>();
    engine.System<ui::EventSystem>();
    UpdateWindowMetrics();
    engine.AddHook(core::Phase::Render, order::kRender, [this] { RenderFrame(); });
}

void Application::StartSignalWatcher() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        // An ignored signal stays ignored (nohup, background jobs).
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaddset(&signals, sig);
            if (_wakeSignal == 0) {
                _wakeSignal = sig;
            }
        }
    }
    if (_wakeSignal == 0) {
        return;
    }
    // Before SDL starts threads: they inherit the mask, so only the watcher takes the signals.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    _signalThread = std::thread([this, signals] {
        int sig = 0;
        while (sigwait(&signals, &sig) == 0 && !_stopSignalWatcher.load()) {
            _signalQuit.store(true);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);  // wakes a blocked wait; fails harmlessly before SDL_Init
        }
    });
}

void Application::StopSignalWatcher() {
    if (!_signalThread.joinable()) {
        return;
    }
    _stopSignalWatcher.store(true);
    pthread_kill(_signalThread.native_handle(), _wakeSignal);
    _signalThread.join();
}

void Application::InitSdl() {
    if (_config.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (NoSessionBus()) {
        // SDL asks the session bus about input methods; without one, libdbus forks a helper to
        // start a bus (and leaks when that fails). An address no transport takes fails at once.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    // The window class and app id match the .desktop file whatever the binary is called.
    setenv("SDL_VIDEO_X11_WMCLASS", _config.identity.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", _config.identity.appId.c_str(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, _config.identity.name.c_str());
    // A puzzle left on screen should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Android: the back key arrives as a key (Escape) instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw ApplicationError(
            SdlError("Cannot open a display") + ". Start " + _config.identity.name +
            " inside a desktop session (DISPLAY or WAYLAND_DISPLAY set), or pass --headless to "
            "run without a window.");
    }
    _sdlInitialised = true;
    // Without a display SDL quietly falls back to a driver that shows nothing: a player would
    // see no window and no message. Only a run that asks for such a driver gets one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!_config.headless && driver != nullptr &&
        (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
        (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
        throw ApplicationError(
            "Cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY leads to one, and SDL "
            "could only offer its '" +
            std::string(driver) +
            "' driver, which shows nothing. Start Gridlet inside a desktop session, or pass "
            "--headless to run without a window.");
    }
}

bool Application::UseSoftwareRenderer() const {
    const std::string& prefix = _config.identity.environmentPrefix;
    return _config.headless || (!prefix.empty() && EnvironmentFlag(prefix + "_SOFTWARE_RENDER")) ||
           !GpuDriverPresent();
}

void Application::CreateWindowAndRenderer() {
    const bool software = UseSoftwareRenderer();
    if (software) {
        // Blit into the window's own framebuffer: no GL context, no GL threads.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_config.headless) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    _window = SDL_CreateWindow(_config.identity.name.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, _config.width, _config.height, flags);
    if (_window == nullptr) {
        throw ApplicationError(SdlError("Cannot open the game window"));
    }
    SDL_SetWindowMinimumSize(_window, _config.minWidth, _config.minHeight);
    SetWindowIcon();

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
        throw ApplicationError(SdlError("Cannot create a renderer for the game window"));
    }
    SDL_RendererInfo info;
    _rendererName = SDL_GetRendererInfo(_sdlRenderer, &info) == 0 ? info.name : "unknown";
    _renderer = std::make_unique<backend::Renderer>(_sdlRenderer, &_engine->GetLog());
    _renderer->SetFontPreference(_config.identity.font);
}

void Application::SetWindowIcon() {
    if (_config.iconSvg.empty()) {
        return;
    }
    SDL_RWops* rw =
        SDL_RWFromConstMem(_config.iconSvg.data(), static_cast<int>(_config.iconSvg.size()));
    SDL_Surface* icon = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, 64, 64) : nullptr;
    if (rw != nullptr) {
        SDL_RWclose(rw);
    }
    if (icon == nullptr) {
        _engine->GetLog().Warning(SdlError("The window icon could not be drawn"));
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

void Application::UpdateWindowMetrics() {
    int pixelsW = 0, pixelsH = 0, windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(_sdlRenderer, &pixelsW, &pixelsH);
    SDL_GetWindowSize(_window, &windowW, &windowH);
    if (pixelsW <= 0 || pixelsH <= 0) {
        SDL_GetWindowSizeInPixels(_window, &pixelsW, &pixelsH);
    }
    _engine->System<ui::Camera>().SetWindowPixels(pixelsW, pixelsH);
    _pixelsPerScreenCoordinate = windowW > 0 ? static_cast<float>(pixelsW) / windowW : 1.f;

    // 10 pixels at 160 dpi, scaled to this display; without a dpi (headless), by the window scale.
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(_window);
    float threshold = ui::EventSystem::kDefaultDragThreshold * _pixelsPerScreenCoordinate;
    if (!_config.headless && display >= 0 &&
        SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi >= 50 && dpi <= 1000) {
        threshold = ui::EventSystem::kDefaultDragThreshold * dpi / 160.f;
    }
    _engine->System<ui::EventSystem>().SetDragThreshold(std::max(threshold, 1.f));
}

void Application::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        _engine->GetLog().Warning(SdlError("Cannot toggle full screen"));
    }
}

void Application::RequestScreenshot(std::filesystem::path file) {
    _pendingScreenshots.push_back(std::move(file));
}

void Application::HandleEvent(const SDL_Event& event) {
    core::Engine& engine = *_engine;
    auto pixels = [this](int x, int y) {
        return Vector2{x * _pixelsPerScreenCoordinate, y * _pixelsPerScreenCoordinate};
    };
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                UpdateWindowMetrics();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive here too: SDL turns the first finger into the mouse and drops the
            // others, which is the single-pointer input the game is built for.
            if (event.button.button == SDL_BUTTON_LEFT) {
                engine.System<ui::EventSystem>().PointerDown(
                    pixels(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                engine.System<ui::EventSystem>().PointerUp(pixels(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
                engine.System<ui::EventSystem>().PointerMove(
                    pixels(event.motion.x, event.motion.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode code = event.key.keysym.sym;
            if (down && event.key.repeat == 0) {
                if (code == SDLK_q && (event.key.keysym.mod & KMOD_CTRL) != 0) {
                    _quit = true;
                } else if (code == SDLK_F11) {
                    ToggleFullscreen();
                }
            }
            if (event.key.repeat != 0) {
                break;
            }
            if (const std::optional<Key> key = KeyFromSdl(code)) {
                auto& input = engine.System<Input>();
                down ? input.KeyDown(*key) : input.KeyUp(*key);
            }
            break;
        }
        default:
            break;
    }
}

bool Application::IsPointerOrKey(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return (event.motion.state & SDL_BUTTON_LMASK) != 0;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.button == SDL_BUTTON_LEFT;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return true;
        default:
            return false;
    }
}

bool Application::NeedsFrame(const SDL_Event& event) const {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return (event.motion.state & SDL_BUTTON_LMASK) != 0;
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                   event.window.event == SDL_WINDOWEVENT_SHOWN ||
                   event.window.event == SDL_WINDOWEVENT_RESTORED;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return true;
        default:
            return false;
    }
}

void Application::PumpEvents(std::optional<double> deadline, bool sleeping) {
    SDL_Event event;
    // Returns true when the wait should end.
    auto take = [&](const SDL_Event& e) {
        if (IsPointerOrKey(e)) {
            _engine->System<FramePacing>().KeepAwake(MonotonicSeconds(), kAwakeAfterInput);
            if (sleeping) {
                _deferred.push_back(e);
                return true;
            }
            HandleEvent(e);
            return false;
        }
        HandleEvent(e);
        return sleeping && NeedsFrame(e);
    };
    bool done = false;
    while (!done && !_quit && !_signalQuit.load()) {
        int got = 0;
        if (deadline) {
            const double remaining = *deadline - MonotonicSeconds();
            if (remaining <= 0) {
                break;
            }
            got = SDL_WaitEventTimeout(&event,
                                       std::max(1, static_cast<int>(std::ceil(remaining * 1000))));
        } else {
            got = SDL_WaitEvent(&event);
            if (got == 0) {
                break;  // interrupted: plan again
            }
        }
        if (got != 0) {
            done = take(event);
        }
    }
    while (SDL_PollEvent(&event) != 0) {
        take(event);
    }
}

double Application::SecondsUntilNeeded() const {
    // A script plays in game time; running tweens animate every frame; tasks say when their
    // next wait is due.
    if (_script != nullptr && !_script->Finished()) {
        return 0;
    }
    if (const auto* tweens = _engine->FindSystem<tween::TweenManager>();
        tweens != nullptr && tweens->ActiveCount() > 0) {
        return 0;
    }
    const auto* scheduler = _engine->FindSystem<async::Scheduler>();
    return scheduler != nullptr ? scheduler->SecondsUntilDue()
                                : std::numeric_limits<double>::infinity();
}

bool Application::AmbientMotionOnly() const {
    if (_script != nullptr && !_script->Finished()) {
        return false;
    }
    const auto* tweens = _engine->FindSystem<tween::TweenManager>();
    const auto* scheduler = _engine->FindSystem<async::Scheduler>();
    return tweens != nullptr && tweens->OnlyEndlessActive() &&
           (scheduler == nullptr || scheduler->SecondsUntilDue() > kAmbientFrameTime);
}

bool Application::LastFrame() const {
    return _quit || _engine->QuitRequested() ||
           (_config.frames && _engine->GetTime().FrameCount() >= *_config.frames);
}

void Application::RenderFrame() {
    // Headless runs draw only what someone will look at.
    if (_catchingUp) {
        return;  // the frame that follows at once draws
    }
    const bool wanted = !_config.headless || !_pendingScreenshots.empty() ||
                        (!_config.screenshot.empty() && LastFrame());
    if (!wanted) {
        return;
    }
    _renderer->Render(_engine->GetScene(), _engine->System<ui::Camera>());
    _drewThisFrame = true;
}

bool Application::SaveScreenshots(std::vector<std::filesystem::path> files) {
    bool ok = true;
    for (const auto& file : files) {
        try {
            if (file.has_parent_path()) {
                std::filesystem::create_directories(file.parent_path());
            }
            _renderer->SaveScreenshot(file.string());
        } catch (const std::exception& e) {
            _engine->GetLog().Error("Cannot save the screenshot " + file.string() + ": " +
                                    e.what());
            ok = false;
        }
    }
    return ok;
}

int Application::Run() {
    core::Engine& engine = *_engine;
    FramePacing& pacing = engine.System<FramePacing>();
    const float fixedStep =
        _config.timeStep.value_or(_config.headless ? pacing.TargetFrameTime() : 0.f);
    double lastFrame = MonotonicSeconds();
    float nextStep = pacing.TargetFrameTime();  // the first frame gets one target frame of time
    bool finalShotTaken = false;
    int exitCode = 0;
    pacing.KeepAwake(lastFrame, kAwakeAfterInput);  // start-up animations

    while (true) {
        bool slept = false;
        if (!_config.headless) {
            const double now = MonotonicSeconds();
            const double due = SecondsUntilNeeded();
            const bool wanted = pacing.ConsumeWantsFrame(now);
            const bool pressed = engine.System<ui::EventSystem>().PointerPressed();
            if (wanted || due <= 0 || pressed) {
                // Slow endless motion alone (a turning sun) does not need every frame.
                const bool ambient = !wanted && !pressed && AmbientMotionOnly();
                PumpEvents(lastFrame + (ambient ? kAmbientFrameTime : pacing.TargetFrameTime()),
                           false);
            } else {
                // Nothing animates: sleep until input, or until one frame before a timed wait.
                std::optional<double> wake;
                if (std::isfinite(due)) {
                    wake = now + std::max(0.0, due - pacing.TargetFrameTime());
                }
                PumpEvents(wake, true);
                slept = true;
            }
        } else {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                HandleEvent(event);
            }
        }
        if (_quit || _signalQuit.load()) {
            break;
        }

        double now = MonotonicSeconds();
        if (slept) {
            // Bring the clocks up to date in a frame of its own, so that the input that ended
            // the sleep and the animations it starts get an ordinary frame's time.
            _catchingUp = true;
            engine.Step(fixedStep > 0 ? fixedStep : static_cast<float>(now - lastFrame));
            _catchingUp = false;
            lastFrame = now;
            for (const SDL_Event& event : std::exchange(_deferred, {})) {
                HandleEvent(event);
            }
            nextStep = pacing.TargetFrameTime();
            if (LastFrame()) {
                break;
            }
        }
        float dt = fixedStep;
        if (dt <= 0) {
            dt = nextStep > 0 ? nextStep
                              : std::clamp(static_cast<float>(now - lastFrame), 0.f, kMaxFrameTime);
        }
        nextStep = 0;
        lastFrame = now;

        _drewThisFrame = false;
        engine.Step(dt);
        if (_drewThisFrame) {
            if (!SaveScreenshots(std::exchange(_pendingScreenshots, {}))) {
                exitCode = 1;
            }
            if (LastFrame() && !_config.screenshot.empty()) {
                finalShotTaken = true;
                if (!SaveScreenshots({_config.screenshot})) {
                    exitCode = 1;
                }
            }
            SDL_RenderPresent(_sdlRenderer);
        }
        for (const auto& file : std::exchange(_pendingDumps, {})) {
            try {
                WriteSceneDump(engine, file);
            } catch (const std::exception& e) {
                engine.GetLog().Error(e.what());
                exitCode = 1;
            }
        }
        if (LastFrame()) {
            break;
        }
    }

    if (!_config.screenshot.empty() && !finalShotTaken) {
        // Closed by the player between frames: draw the last state again.
        _renderer->Render(engine.GetScene(), engine.System<ui::Camera>());
        if (!SaveScreenshots({_config.screenshot})) {
            exitCode = 1;
        }
    }
    if (!_config.dumpScene.empty()) {
        try {
            WriteSceneDump(engine, _config.dumpScene);
        } catch (const std::exception& e) {
            engine.GetLog().Error(e.what());
            exitCode = 1;
        }
    }
    return exitCode;
}

}  // namespace engine::app
