/*
 * Plays the click effect at full volume when its button is clicked. The click handler is connected
 * while the component is enabled and dropped when it is disabled.
 */
#include "gridlet/audio/ButtonClickSound.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace gridlet::audio {

ButtonClickSound::ButtonClickSound(engine::ui::Button* button) : _button(button) {
    if (button == nullptr) {
        throw std::invalid_argument("ButtonClickSound needs a button.");
    }
}

void ButtonClickSound::OnEnable() {
    // A button that no longer exists is skipped, and a connection already made is kept instead of
    // being made again.
    if (auto* button = _button.Get(); button != nullptr && !_onClick) {
        _onClick = button->OnClick().Connect([this] { OnClicked(); });
    }
}

void ButtonClickSound::OnDisable() {
    _onClick.Reset();
}

void ButtonClickSound::OnClicked() {
    if (_audioManager != nullptr) {
        _audioManager->Play(AudionType::Click, 1.0f);
    } else if (!_warned) {
        // A button built outside a container copy: say so once instead of every click.
        _warned = true;
        engine::core::Engine::Current().GetLog().Warning(
            "ButtonClickSound on '" + GetObject().Name() +
            "' has no audio manager: it was not built through a container.");
    }
}

}  // namespace gridlet::audio
