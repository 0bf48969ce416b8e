/*
 * Copies the music and sound settings onto two toggle switches. FillByDefault reads the stored
 * values directly; after Enable, changes arrive through OnMusicChanged and OnSoundChanged until
 * Disable drops both subscriptions.
 */
#include "gridlet/screens/SettingsDataObserver.h"

namespace gridlet::screens {

void SettingsDataObserver::FillByDefault() {
    if (auto* music = _musicToggleController.Get()) {
        music->SetIsOn(_settingsData.MusicOnVariable().Value(), false);
    }
    if (auto* sound = _soundToggleController.Get()) {
        sound->SetIsOn(_settingsData.SoundOnVariable().Value(), false);
    }
}

void SettingsDataObserver::Enable() {
    // The handler is bound to this object, so connecting again while a subscription is held would
    // run it twice per change.
    if (!_onMusicChanged) {
        _onMusicChanged =
            _settingsData.MusicOnVariable().Connect(this, &SettingsDataObserver::OnMusicChanged);
    }
    if (!_onSoundChanged) {
        _onSoundChanged =
            _settingsData.SoundOnVariable().Connect(this, &SettingsDataObserver::OnSoundChanged);
    }
}

void SettingsDataObserver::Disable() {
    _onMusicChanged.Reset();
    _onSoundChanged.Reset();
}

void SettingsDataObserver::OnMusicChanged(bool isOn) {
    if (auto* music = _musicToggleController.Get()) {
        music->SetIsOn(isOn, true);
    }
}

void SettingsDataObserver::OnSoundChanged(bool isOn) {
    if (auto* sound = _soundToggleController.Get()) {
        sound->SetIsOn(isOn, true);
    }
}

}  // namespace gridlet::screens
