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

namespace order {
using namespace core::order;
/// Key state is settled before the pointer is dispatched, so that handlers see this frame's keys.
constexpr int kKeyInput = core::order::kEventSystem - 1;
}  // namespace order

/// Key state per frame, as an engine system (`engine.System<app::Input>()`). Presses and
/// releases queued between frames take effect in the next input phase and last that one frame:
/// a key pressed and released between two frames still reads "went down" in the next one.
class Input {
  public:
    explicit Input(core::Engine& engine);
    ~Input();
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

    /// The event system follows one pointer only; with multi-touch off the window layer
    /// delivers the first finger and drops the others.
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }
    bool MultiTouchEnabled() const { return _multiTouch; }

  private:
    static constexpr int kCount = static_cast<int>(Key::Count);
    static int Index(Key key) { return static_cast<int>(key); }
    void ApplyQueued();

    enum class ChangeKind { Down, Up, Repeat };
    struct Change {
        Key key;
        ChangeKind kind;
    };
    core::Engine& _engine;
    core::Engine::HookId _hook;
    std::vector<Change> _queued;
    bool _down[kCount] = {};
    bool _up[kCount] = {};
    bool _repeated[kCount] = {};
    bool _held[kCount] = {};
    bool _multiTouch = false;
};

}  // namespace engine::app
