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
    if (_subscribed) {
        return;
    }
    _subscribed = true;
    _settingsData.MusicOnVariable().Subscribe(this, &SettingsDataObserver::OnMusicChanged);
    _settingsData.SoundOnVariable().Subscribe(this, &SettingsDataObserver::OnSoundChanged);
}

void SettingsDataObserver::Disable() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    _settingsData.MusicOnVariable().Unsubscribe(this, &SettingsDataObserver::OnMusicChanged);
    _settingsData.SoundOnVariable().Unsubscribe(this, &SettingsDataObserver::OnSoundChanged);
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
