#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <deque>
#include <optional>
#include <vector>

#include "engine/app/Input.h"
#include "engine/app/Window.h"

namespace engine::core {
class Log;
}

namespace engine::backend::window {

/// Our button for an SDL game controller button; nullopt for the ones the game does not read.
std::optional<app::PadButton> PadButtonFromSdl(int sdlButton);

/// Game controllers through SDL's game controller API: each one is opened when SDL reports it
/// (at start and when it is plugged in) and closed when it goes. Their buttons and their left
/// stick become pad events. The stick presses a direction once it leaves the dead zone
/// (kStickPress of its travel) and lets go back under kStickRelease, so that a stick resting on
/// the edge does not chatter. A button held twice (the stick and the d-pad, or two controllers)
/// goes down with the first and up with the last.
class SdlGamepads {
  public:
    static constexpr int kStickPress = 16000;  // of 32767
    static constexpr int kStickRelease = 10000;

    explicit SdlGamepads(core::Log& log);
    /// Closes the controllers and SDL's game controller subsystem.
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Starts SDL's game controller subsystem and opens the controllers present; false (and a
    /// warning in the log) when SDL cannot: the game is played without them then.
    bool Start();

    /// Takes a controller's event (true) and queues the pad events it makes; false for others.
    bool Handle(const SDL_Event& event);
    /// The next queued pad event.
    std::optional<app::WindowEvent> Next();

    int Count() const { return static_cast<int>(_controllers.size()); }

  private:
    static constexpr int kButtons = static_cast<int>(app::PadButton::Count);
    struct Controller {
        SDL_GameController* handle = nullptr;
        SDL_JoystickID id = -1;
        bool held[kButtons] = {};
        int stickX = 0;  // -1, 0, 1
        int stickY = 0;
    };

    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    Controller* Find(SDL_JoystickID id);
    void Button(Controller& controller, app::PadButton button, bool down);
    void Stick(Controller& controller, bool vertical, int value);
    /// One source more or less holds the button: events at the first and the last.
    void Hold(app::PadButton button, bool down);

    core::Log& _log;
    bool _started = false;
    std::vector<Controller> _controllers;
    int _holders[kButtons] = {};
    std::deque<app::WindowEvent> _pending;
};

}  // namespace engine::backend::window
