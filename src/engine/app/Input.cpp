/*
 * Turns queued key and controller changes into per-frame flags, and maps keys and buttons to and
 * from their script names. The KeyDown, KeyUp, KeyRepeat and pad calls only append to two queues.
 * The hook on the input phase then runs ApplyQueued, which settles the pad first, clears the last
 * frame's key flags and replays the key queue in order. Held flags and the pad's repeat timers
 * carry over between frames, so a press of something already held, or a release of something not
 * held, changes nothing.
 */
#include "engine/app/Input.h"

#include <algorithm>
#include <limits>

namespace engine::app {

// Checks the three aliases first, then scans KeyName over the whole enum, so a new key is found
// here once KeyName has a case for it. The match is exact and case-sensitive: "Tab" gives nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
    if (name == "back") {
        return Key::Escape;
    }
    if (name == "return") {
        return Key::Enter;
    }
    if (name == "?") {
        return Key::Question;
    }
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        if (name == KeyName(static_cast<Key>(i))) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

const char* KeyName(Key key) {
    switch (key) {
        case Key::Escape:
            return "escape";
        case Key::Enter:
            return "enter";
        case Key::Space:
            return "space";
        case Key::Backspace:
            return "backspace";
        case Key::F11:
            return "f11";
        case Key::Q:
            return "q";
        case Key::Up:
            return "up";
        case Key::Down:
            return "down";
        case Key::Left:
            return "left";
        case Key::Right:
            return "right";
        case Key::Tab:
            return "tab";
        case Key::Shift:
            return "shift";
        case Key::Digit1:
            return "1";
        case Key::Digit2:
            return "2";
        case Key::Digit3:
            return "3";
        case Key::Digit4:
            return "4";
        case Key::H:
            return "h";
        case Key::S:
            return "s";
        case Key::F1:
            return "f1";
        case Key::F2:
            return "f2";
        case Key::F12:
            return "f12";
        case Key::Question:
            return "question";
        case Key::Count:
            break;
    }
    // Reached for Count or a value without a case. KeyFromName takes "?" as Question before its
    // scan, so this fallback never matches there.
    return "?";
}

// The aliases are written out because the loop over KeyName does not yield them; keep them in step
// with the checks at the top of KeyFromName.
std::string KnownKeyNames() {
    std::string names = "back, return, ?";
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        names += ", ";
        names += KeyName(static_cast<Key>(i));
    }
    return names;
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        if (name == PadButtonName(static_cast<PadButton>(i))) {
            return static_cast<PadButton>(i);
        }
    }
    return std::nullopt;
}

const char* PadButtonName(PadButton button) {
    switch (button) {
        case PadButton::A:
            return "a";
        case PadButton::B:
            return "b";
        case PadButton::X:
            return "x";
        case PadButton::Y:
            return "y";
        case PadButton::Up:
            return "up";
        case PadButton::Down:
            return "down";
        case PadButton::Left:
            return "left";
        case PadButton::Right:
            return "right";
        case PadButton::LeftShoulder:
            return "leftshoulder";
        case PadButton::RightShoulder:
            return "rightshoulder";
        case PadButton::Start:
            return "start";
        case PadButton::Back:
            return "back";
        case PadButton::Count:
            break;
    }
    return "?";
}

std::string KnownPadButtonNames() {
    std::string names;
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        names += i == 0 ? "" : ", ";
        names += PadButtonName(static_cast<PadButton>(i));
    }
    return names;
}

Input::Input(core::Engine& engine)
    : _engine(engine),
      _hook(engine.ConnectHook(core::Phase::Input, order::kKeyInput, [this] { ApplyQueued(); })) {}

void Input::KeyDown(Key key) {
    _queued.push_back({key, ChangeKind::Down});
}

void Input::KeyUp(Key key) {
    _queued.push_back({key, ChangeKind::Up});
}

void Input::KeyRepeat(Key key) {
    _queued.push_back({key, ChangeKind::Repeat});
}

void Input::PadDown(PadButton button) {
    _padQueued.push_back({button, true});
}

void Input::PadUp(PadButton button) {
    _padQueued.push_back({button, false});
}

double Input::SecondsUntilPadRepeat() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kPadCount; ++i) {
        if (_padHeld[i]) {
            // A repeat that is already due gives 0 rather than a negative wait. Held for 0.25 with
            // the next repeat at 0.3, a button gives about 0.05.
            soonest = std::min(soonest, std::max(0.0, _padNextRepeat[i] - _padHeldFor[i]));
        }
    }
    return soonest;
}

// Ages the held buttons before replaying the queue, so a new press starts at zero and its repeat
// delay counts from the next frame's delta. The time is unscaled, so the game's time scale does
// not change the repeat rate.
void Input::ApplyPad() {
    const double dt = _engine.GetTime().UnscaledDeltaTime();
    for (int i = 0; i < kPadCount; ++i) {
        _padDown[i] = false;
        _padUp[i] = false;
        _padRepeated[i] = false;
        if (!_padHeld[i]) {
            continue;
        }
        _padHeldFor[i] += dt;
        if (_padHeldFor[i] >= _padNextRepeat[i]) {
            // One repeat a frame at most: a long frame does not jump several cells.
            _padRepeated[i] = true;
            // Moves the due time past the held time, dropping the repeats a long frame missed.
            // Held for 0.55 with the next repeat at 0.3, it steps through 0.4 and 0.5 to 0.6: one
            // repeat now, the next about 0.05 later.
            while (_padNextRepeat[i] <= _padHeldFor[i]) {
                _padNextRepeat[i] += kPadRepeatInterval;
            }
        }
    }
    for (const PadChange& change : _padQueued) {
        const int i = Index(change.button);
        if (change.down && !_padHeld[i]) {
            _padDown[i] = true;
            _padHeld[i] = true;
            _padHeldFor[i] = 0;
            _padNextRepeat[i] = kPadRepeatDelay;
        } else if (!change.down && _padHeld[i]) {
            _padUp[i] = true;
            _padHeld[i] = false;
        }
    }
    _padQueued.clear();
}

void Input::ApplyQueued() {
    ApplyPad();
    for (int i = 0; i < kCount; ++i) {
        _down[i] = false;
        _up[i] = false;
        _repeated[i] = false;
    }
    // Order matters: Down then Up of one key sets both _down and _up and leaves _held false, so a
    // quick tap is still seen.
    for (const Change& change : _queued) {
        const int i = Index(change.key);
        if (change.kind == ChangeKind::Repeat) {
            // A repeat counts only while the key is held at this point of the queue, so one that
            // arrives after the release is dropped.
            _repeated[i] = _held[i];
        } else if (change.kind == ChangeKind::Down && !_held[i]) {
            _down[i] = true;
            _held[i] = true;
        } else if (change.kind == ChangeKind::Up && _held[i]) {
            _up[i] = true;
            _held[i] = false;
        }
    }
    _queued.clear();
}

}  // namespace engine::app
