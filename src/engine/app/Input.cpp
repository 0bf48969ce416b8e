#include "engine/app/Input.h"

namespace engine::app {

std::optional<Key> KeyFromName(std::string_view name) {
    if (name == "back") {
        return Key::Escape;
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
        case Key::Count:
            break;
    }
    return "?";
}

Input::Input(core::Engine& engine)
    : _engine(engine),
      _hook(engine.AddHook(core::Phase::Input, order::kKeyInput, [this] { ApplyQueued(); })) {}

Input::~Input() {
    _engine.RemoveHook(_hook);
}

void Input::KeyDown(Key key) {
    _queued.push_back({key, true});
}

void Input::KeyUp(Key key) {
    _queued.push_back({key, false});
}

void Input::ApplyQueued() {
    for (int i = 0; i < kCount; ++i) {
        _down[i] = false;
        _up[i] = false;
    }
    for (const Change& change : _queued) {
        const int i = Index(change.key);
        if (change.down && !_held[i]) {
            _down[i] = true;
            _held[i] = true;
        } else if (!change.down && _held[i]) {
            _up[i] = true;
            _held[i] = false;
        }
    }
    _queued.clear();
}

}  // namespace engine::app
