#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::app {

/// The keys the game reads. Escape is also the Android back key; Question is "?" however the
/// layout types it (Shift+/ on most).
enum class Key {
    Escape,
    Enter,
    Space,
    Backspace,
    F11,
    Q,
    Up,
    Down,
    Left,
    Right,
    Tab,
    Shift,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    H,
    S,
    F1,
    F2,
    F12,
    Question,
    Count
};

/// Maps a script's key name ("escape", "back", "enter", "return", "1", "right", "f1", "?", …)
/// to our key.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);
/// Every name KeyFromName knows, for messages.
std::string KnownKeyNames();

/// The buttons of a game controller the game reads, by their place on the common layout (A at
/// the bottom, Y at the top). The back end turns the left stick into the d-pad's directions.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Up,
    Down,
    Left,
    Right,
    LeftShoulder,
    RightShoulder,
    Start,
    Back,
    Count
};

/// Maps a script's button name ("a", "up", "leftshoulder", "start", …) to our button.
std::optional<PadButton> PadButtonFromName(std::string_view name);
const char* PadButtonName(PadButton button);
/// Every name PadButtonFromName knows, for messages.
std::string KnownPadButtonNames();

namespace order {
using namespace core::order;
/// Key state is settled before the pointer is dispatched, so that handlers see this frame's keys.
constexpr int kKeyInput = core::order::kEventSystem - 1;
}  // namespace order

/// Key and controller button state per frame, as an engine system (`engine.System<app::Input>()`).
/// Presses and releases queued between frames take effect in the next input phase and last that
/// one frame: a key pressed and released between two frames still reads "went down" in the next
/// one. Controllers send no auto-repeat of their own: a held pad button repeats here, in frame
/// time, after kPadRepeatDelay and then every kPadRepeatInterval.
class Input {
  public:
    explicit Input(core::Engine& engine);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// Queued; `repeat` presses of a held key (auto-repeat) are ignored by the caller.
    void KeyDown(Key key);
    void KeyUp(Key key);

    /// The system's auto-repeat of a held key: counts as a press for GetKeyPressed only.
    void KeyRepeat(Key key);

    /// Went down during this frame.
    bool GetKeyDown(Key key) const { return _down[Index(key)]; }
    /// Went down or auto-repeated during this frame (for keys that move something).
    bool GetKeyPressed(Key key) const { return _down[Index(key)] || _repeated[Index(key)]; }
    /// Takes this frame's press away from later readers (a key that one handler used up).
    void ConsumeKeyDown(Key key) {
        _down[Index(key)] = false;
        _repeated[Index(key)] = false;
    }
    /// Went up during this frame.
    bool GetKeyUp(Key key) const { return _up[Index(key)]; }
    /// Held at the end of this frame's input phase.
    bool GetKey(Key key) const { return _held[Index(key)]; }

    static constexpr double kPadRepeatDelay = 0.3;
    static constexpr double kPadRepeatInterval = 0.1;

    /// Queued like keys.
    void PadDown(PadButton button);
    void PadUp(PadButton button);
    /// Went down during this frame.
    bool GetPadDown(PadButton button) const { return _padDown[Index(button)]; }
    /// Went down or repeated during this frame (for buttons that move something).
    bool GetPadPressed(PadButton button) const {
        return _padDown[Index(button)] || _padRepeated[Index(button)];
    }
    void ConsumePadDown(PadButton button) {
        _padDown[Index(button)] = false;
        _padRepeated[Index(button)] = false;
    }
    bool GetPadUp(PadButton button) const { return _padUp[Index(button)]; }
    bool GetPad(PadButton button) const { return _padHeld[Index(button)]; }
    /// Frame time until a held button repeats next; infinity with none held. The loop keeps
    /// frames coming for it.
    double SecondsUntilPadRepeat() const;

    /// The event system follows one pointer only; with multi-touch off the window layer
    /// delivers the first finger and drops the others.
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }
    bool MultiTouchEnabled() const { return _multiTouch; }

  private:
    static constexpr int kCount = static_cast<int>(Key::Count);
    static constexpr int kPadCount = static_cast<int>(PadButton::Count);
    static int Index(Key key) { return static_cast<int>(key); }
    static int Index(PadButton button) { return static_cast<int>(button); }
    void ApplyQueued();
    void ApplyPad();

    enum class ChangeKind { Down, Up, Repeat };
    struct Change {
        Key key;
        ChangeKind kind;
    };
    struct PadChange {
        PadButton button;
        bool down;
    };
    core::Engine& _engine;
    core::Subscription _hook;
    std::vector<Change> _queued;
    bool _down[kCount] = {};
    bool _up[kCount] = {};
    bool _repeated[kCount] = {};
    bool _held[kCount] = {};
    std::vector<PadChange> _padQueued;
    bool _padDown[kPadCount] = {};
    bool _padUp[kPadCount] = {};
    bool _padRepeated[kPadCount] = {};
    bool _padHeld[kPadCount] = {};
    double _padHeldFor[kPadCount] = {};
    double _padNextRepeat[kPadCount] = {};
    bool _multiTouch = false;
};

}  // namespace engine::app
