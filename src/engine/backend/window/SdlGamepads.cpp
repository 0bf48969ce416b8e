/*
 * Turns SDL's controller events into pad press and release events. Handle routes them to Open,
 * Close, Button and Stick; Button and Stick remember what one controller holds and pass changes on
 * to Hold. Hold counts the holders of a button across controllers and sticks, and queues an event
 * when that count leaves zero or returns to it. One SDL event can queue several pad events, so the
 * caller keeps asking Next until it gives nothing.
 */
#include "engine/backend/window/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::backend::window {

using app::PadButton;

std::optional<PadButton> PadButtonFromSdl(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::Right;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        default:
            return std::nullopt;
    }
}

SdlGamepads::SdlGamepads(core::Log& log) : _log(log) {}

// The handles are closed while the subsystem still runs. Hold is not called here, so destruction
// queues no releases.
SdlGamepads::~SdlGamepads() {
    for (Controller& controller : _controllers) {
        SDL_GameControllerClose(controller.handle);
    }
    if (_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlGamepads::Start() {
    // SDL counts the starts of a subsystem and the destructor quits it once, so a second call must
    // not start it again.
    if (_started) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        _log.Warning(std::string("Game controllers cannot be used: ") + SDL_GetError());
        return false;
    }
    _started = true;
    // SDL reports these as added too; Open skips a controller it has.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        Open(i);
    }
    return true;
}

// The pointer leads into _controllers: it is good only until a controller is added or erased.
SdlGamepads::Controller* SdlGamepads::Find(SDL_JoystickID id) {
    const auto it = std::find_if(_controllers.begin(), _controllers.end(),
                                 [id](const Controller& c) { return c.id == id; });
    return it != _controllers.end() ? &*it : nullptr;
}

void SdlGamepads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;  // a joystick SDL has no mapping for: its buttons mean nothing we know
    }
    // Device indices shift as controllers come and go, so a controller is recognised by its
    // instance id, which stays the same while it is connected.
    if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr) {
        return;
    }
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (handle == nullptr) {
        _log.Warning(std::string("A game controller cannot be opened: ") + SDL_GetError());
        return;
    }
    Controller controller;
    controller.handle = handle;
    controller.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    _controllers.push_back(controller);
    const char* name = SDL_GameControllerName(handle);
    _log.Info(std::string("Game controller connected: ") + (name != nullptr ? name : "unnamed"));
}

void SdlGamepads::Close(SDL_JoystickID id) {
    Controller* controller = Find(id);
    if (controller == nullptr) {
        return;
    }
    // What it held is let go: a button must not stay down for ever.
    for (int i = 0; i < kButtons; ++i) {
        Button(*controller, static_cast<PadButton>(i), false);
    }
    // 0 is under kStickRelease, so Stick lets go of whichever direction was pressed.
    Stick(*controller, false, 0);
    Stick(*controller, true, 0);
    SDL_GameControllerClose(controller->handle);
    // The pointer difference is the entry's index. The entry must stay in place until here, as the
    // calls above use it.
    _controllers.erase(_controllers.begin() + (controller - _controllers.data()));
}

bool SdlGamepads::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);  // a device index
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);  // an instance id
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // An event from a controller that is not open, or for a button without a PadButton, is
            // still taken but queues nothing.
            if (Controller* controller = Find(event.cbutton.which)) {
                if (const std::optional<PadButton> button =
                        PadButtonFromSdl(event.cbutton.button)) {
                    Button(*controller, *button, event.type == SDL_CONTROLLERBUTTONDOWN);
                }
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (Controller* controller = Find(event.caxis.which)) {
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    Stick(*controller, false, event.caxis.value);
                } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    Stick(*controller, true, event.caxis.value);
                }
            }
            return true;
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        default:
            return false;
    }
}

std::optional<app::WindowEvent> SdlGamepads::Next() {
    if (_pending.empty()) {
        return std::nullopt;
    }
    app::WindowEvent event = _pending.front();
    _pending.pop_front();
    return event;
}

void SdlGamepads::Button(Controller& controller, PadButton button, bool down) {
    bool& held = controller.held[static_cast<int>(button)];
    // Only a change reaches Hold. A repeated press would count as a second holder, and the single
    // release would then leave the button down.
    if (held == down) {
        return;
    }
    held = down;
    Hold(button, down);
}

void SdlGamepads::Stick(Controller& controller, bool vertical, int value) {
    int& direction = vertical ? controller.stickY : controller.stickX;
    const int sign = value > 0 ? 1 : value < 0 ? -1 : 0;
    const int magnitude = std::abs(value);
    // Between the two thresholds the present direction decides. From rest, 12000 presses nothing;
    // 17000 presses, 12000 then keeps the press and 9000 ends it. Going from 17000 to -12000 ends
    // it too, because the sign differs, without pressing the opposite side.
    int next = 0;
    if (magnitude > kStickPress) {
        next = sign;
    } else if (direction != 0 && sign == direction && magnitude >= kStickRelease) {
        next = direction;
    }
    if (next == direction) {
        return;
    }
    // SDL's y axis points down.
    const PadButton negative = vertical ? PadButton::Up : PadButton::Left;
    const PadButton positive = vertical ? PadButton::Down : PadButton::Right;
    // The old direction goes up before the new one goes down: a jump from 20000 to -20000 on the x
    // axis releases Right, then presses Left.
    if (direction != 0) {
        Hold(direction < 0 ? negative : positive, false);
    }
    direction = next;
    if (direction != 0) {
        Hold(direction < 0 ? negative : positive, true);
    }
}

void SdlGamepads::Hold(PadButton button, bool down) {
    int& holders = _holders[static_cast<int>(button)];
    // The count must not go below zero: from -1 the next press would only reach 0 and queue no
    // PadDown.
    if (!down && holders == 0) {
        return;
    }
    holders += down ? 1 : -1;
    // With the d-pad and the stick both on Left, the count runs 1, 2, 1, 0: PadDown is queued at
    // the first 1 and PadUp at the 0.
    if ((down && holders == 1) || (!down && holders == 0)) {
        app::WindowEvent event;
        event.type = down ? app::WindowEvent::Type::PadDown : app::WindowEvent::Type::PadUp;
        event.pad = button;
        _pending.push_back(event);
    }
}

}  // namespace engine::backend::window
