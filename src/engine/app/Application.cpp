#include "engine/app/Application.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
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

}  // namespace

double MonotonicSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

Application::Application(ApplicationConfig config, std::unique_ptr<Window> window)
    : _config(std::move(config)),
      _engine(std::make_unique<core::Engine>()),
      _window(std::move(window)) {
    if (_config.seed) {
        _engine->Seed(*_config.seed);
    }
}

Application::~Application() {
    // The engine's audio closes before the window's back end shuts down (SDL_Quit).
    StopSignalWatcher();
    _script.reset();
    _engine.reset();
    _window.reset();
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
    BlockSignals();
    _window->Open(_config, _engine->GetLog());
    // After SDL_Init: while the process has one thread, libX11 reads its compose table
    // without taking a lock for every character.
    StartSignalWatcher();

    // The frame systems exist before the first frame, so that each runs from frame one.
    core::Engine& engine = *_engine;
    engine.System<FramePacing>();
    engine.System<Input>();
    engine.System<ui::EventSystem>();
    UpdateWindowMetrics();
    engine.AddHook(core::Phase::Render, order::kRender, [this] { RenderFrame(); });
}

void Application::BlockSignals() {
    sigemptyset(&_signals);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        // An ignored signal stays ignored (nohup, background jobs).
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaddset(&_signals, sig);
            if (_wakeSignal == 0) {
                _wakeSignal = sig;
            }
        }
    }
    // Before SDL starts threads: they inherit the mask, so only the watcher takes the signals
    // (one that comes before the watcher starts waits for it).
    if (_wakeSignal != 0) {
        pthread_sigmask(SIG_BLOCK, &_signals, nullptr);
    }
}

void Application::StartSignalWatcher() {
    if (_wakeSignal == 0) {
        return;
    }
    _signalThread = std::thread([this, signals = _signals] {
        int sig = 0;
        while (sigwait(&signals, &sig) == 0 && !_stopSignalWatcher.load()) {
            _signalQuit.store(true);
            _window->PostQuit();  // wakes a blocked wait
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

void Application::UpdateWindowMetrics() {
    const WindowMetrics metrics = _window->Metrics();
    _engine->System<ui::Camera>().SetWindowPixels(metrics.pixelWidth, metrics.pixelHeight);
    // 10 pixels at 160 dpi, scaled to this display; without a dpi (headless), by the window scale.
    float threshold = ui::EventSystem::kDefaultDragThreshold * metrics.pixelsPerScreenCoordinate;
    if (metrics.dpi >= 50 && metrics.dpi <= 1000) {
        threshold = ui::EventSystem::kDefaultDragThreshold * metrics.dpi / 160.f;
    }
    _engine->System<ui::EventSystem>().SetDragThreshold(std::max(threshold, 1.f));
}

void Application::ToggleFullscreen() {
    _window->ToggleFullscreen();
}

void Application::RequestScreenshot(std::filesystem::path file) {
    _pendingScreenshots.push_back(std::move(file));
}

WindowSizes Application::Sizes() const {
    return {_config.minWidth, _config.minHeight, _config.width, _config.height};
}

void Application::RestoreWindowPlacement(const WindowPlacement& saved) {
    _window->Place(FitToDisplays(saved, _window->Displays(), Sizes()));
    _placementRestored = true;
    // What was saved, not what it became: a placement that had to be fitted is saved again.
    _reportedPlacement = saved;
}

void Application::OnWindowPlacementChanged(std::function<void(const WindowPlacement&)> listener) {
    _placementListener = std::move(listener);
}

double Application::EngineSeconds() const {
    return _engine->GetTime().UnscaledTimeSinceStart();
}

void Application::PlacementMayHaveChanged() {
    if (_placementListener) {
        _placementDue = EngineSeconds() + kPlacementSettleSeconds;
    }
}

void Application::ReportPlacement(bool settled) {
    if (!_placementListener || (settled && (!_placementDue || EngineSeconds() < *_placementDue))) {
        return;
    }
    _placementDue.reset();
    const WindowPlacement now = _window->Placement();
    if (_reportedPlacement == now) {
        return;
    }
    _reportedPlacement = now;
    _placementListener(now);
}

void Application::HandleEvent(const WindowEvent& event) {
    using Type = WindowEvent::Type;
    core::Engine& engine = *_engine;
    switch (event.type) {
        case Type::Quit:
            _quit = true;
            break;
        case Type::Resized:
            UpdateWindowMetrics();
            PlacementMayHaveChanged();
            break;
        case Type::Moved:
            PlacementMayHaveChanged();
            break;
        case Type::PointerDown:
            engine.System<ui::EventSystem>().PointerDown(event.position);
            break;
        case Type::PointerUp:
            engine.System<ui::EventSystem>().PointerUp(event.position);
            break;
        case Type::PointerMove:
            engine.System<ui::EventSystem>().PointerMove(event.position);
            break;
        case Type::KeyDown:
        case Type::KeyUp: {
            if (!event.key) {
                break;
            }
            const bool down = event.type == Type::KeyDown;
            auto& input = engine.System<Input>();
            if (event.repeat) {
                if (down) {
                    input.KeyRepeat(*event.key);
                }
                break;
            }
            if (down && *event.key == Key::Q && event.ctrl) {
                _quit = true;
            } else if (down && *event.key == Key::F11) {
                ToggleFullscreen();
            }
            down ? input.KeyDown(*event.key) : input.KeyUp(*event.key);
            break;
        }
        case Type::PadDown:
            engine.System<Input>().PadDown(event.pad);
            break;
        case Type::PadUp:
            engine.System<Input>().PadUp(event.pad);
            break;
        default:
            break;
    }
}

bool Application::NeedsFrame(const WindowEvent& event) {
    return event.type != WindowEvent::Type::Other && event.type != WindowEvent::Type::Moved;
}

void Application::PumpEvents(std::optional<double> deadline, bool sleeping) {
    // Returns true when the wait should end.
    auto take = [&](const WindowEvent& e) {
        if (e.IsPointerOrKey()) {
            _engine->System<FramePacing>().KeepAwake(MonotonicSeconds(), kAwakeAfterInput);
            if (sleeping) {
                _deferred.push_back(e);
                return true;
            }
            HandleEvent(e);
            return false;
        }
        // The first change of the placement ends the sleep too, to plan the wake that saves it.
        const bool planned = _placementDue.has_value();
        HandleEvent(e);
        return sleeping && (NeedsFrame(e) || (!planned && _placementDue.has_value()));
    };
    bool done = false;
    while (!done && !_quit && !_signalQuit.load()) {
        std::optional<WindowEvent> event;
        if (deadline) {
            const double remaining = *deadline - MonotonicSeconds();
            if (remaining <= 0) {
                break;
            }
            event = _window->Wait(remaining);
        } else {
            event = _window->Wait(std::nullopt);
            if (!event) {
                break;  // interrupted: plan again
            }
        }
        if (event) {
            done = take(*event);
        }
    }
    while (std::optional<WindowEvent> event = _window->Poll()) {
        take(*event);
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
    // A held controller button repeats in frame time: frames must come for it.
    const auto* input = _engine->FindSystem<Input>();
    const double repeat =
        input != nullptr ? input->SecondsUntilPadRepeat() : std::numeric_limits<double>::infinity();
    const auto* scheduler = _engine->FindSystem<async::Scheduler>();
    double due = std::min(repeat, scheduler != nullptr ? scheduler->SecondsUntilDue()
                                                       : std::numeric_limits<double>::infinity());
    if (_placementDue) {
        due = std::min(due, std::max(0.0, *_placementDue - EngineSeconds()));
    }
    return due;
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
    _window->Render(_engine->GetScene(), _engine->System<ui::Camera>());
    _drewThisFrame = true;
}

bool Application::SaveScreenshots(std::vector<std::filesystem::path> files) {
    bool ok = true;
    for (const auto& file : files) {
        try {
            if (file.has_parent_path()) {
                std::filesystem::create_directories(file.parent_path());
            }
            _window->SaveScreenshot(file);
        } catch (const std::exception& e) {
            _engine->GetLog().Error("Cannot save the screenshot " + file.string() + ": " +
                                    e.what());
            ok = false;
        }
    }
    return ok;
}

void Application::TrimHeap(double now) {
#if defined(__GLIBC__)
    // glibc keeps the pages that start-up and screen changes freed (rasterising art, building
    // screens); a quiet moment gives them back, at most every few seconds.
    if (now - _lastTrim >= kTrimInterval) {
        malloc_trim(0);
        _lastTrim = now;
    }
#else
    (void)now;
#endif
}

int Application::Run() {
    core::Engine& engine = *_engine;
    FramePacing& pacing = engine.System<FramePacing>();
    const float fixedStep =
        _config.timeStep.value_or(_config.headless ? pacing.TargetFrameTime() : 0.f);
    // As if a frame had just ended a frame ago: the first one is drawn at once, not after the
    // wait for a frame's deadline.
    double lastFrame = MonotonicSeconds() - pacing.TargetFrameTime();
    float nextStep = pacing.TargetFrameTime();  // the first frame gets one target frame of time
    bool finalShotTaken = false;
    int exitCode = 0;
    pacing.KeepAwake(lastFrame, kAwakeAfterInput);  // start-up animations
    if (!_config.headless) {
        if (!_placementRestored) {
            const WindowPlacement opened = _window->Placement();
            const std::vector<ScreenRect> displays = _window->Displays();
            if (FitToDisplays(opened, displays, Sizes()) != opened) {
                // A display smaller than the default size: shrunk in proportion, centred.
                const int nowhere = std::numeric_limits<int>::min();
                _window->Place(FitToDisplays({{nowhere, nowhere, 0, 0}}, displays, Sizes()));
            }
        }
        _window->Show();
    }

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
                if (ambient) {
                    TrimHeap(now);
                }
                PumpEvents(lastFrame + (ambient ? kAmbientFrameTime : pacing.TargetFrameTime()),
                           false);
            } else {
                // Nothing animates: sleep until input, or until one frame before a timed wait.
                TrimHeap(now);
                std::optional<double> wake;
                if (std::isfinite(due)) {
                    wake = now + std::max(0.0, due - pacing.TargetFrameTime());
                }
                PumpEvents(wake, true);
                slept = true;
            }
        } else {
            while (std::optional<WindowEvent> event = _window->Poll()) {
                HandleEvent(*event);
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
            ReportPlacement(true);
            lastFrame = now;
            for (const WindowEvent& event : std::exchange(_deferred, {})) {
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
        ReportPlacement(true);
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
            _window->Present();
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

    ReportPlacement(false);
    if (!_config.screenshot.empty() && !finalShotTaken) {
        // Closed by the player between frames: draw the last state again.
        _window->Render(engine.GetScene(), engine.System<ui::Camera>());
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
