/*
 * Loads the sound and music switches from the preference store and writes changes back to it.
 */
#include "gridlet/persistence/SettingDataPreferences.h"

#include "engine/storage/PreferenceStore.h"
#include "gridlet/persistence/PreferenceKeys.h"

namespace gridlet::persistence {

SettingDataPreferences::SettingDataPreferences(engine::storage::PreferenceStore& store)
    : _store(store),
      _isSoundEnable(store.GetInt(SOUND_ENABLED_PREFS, 1) == 1, true, false),
      _isMusicEnable(store.GetInt(MUSIC_ENABLED_PREFS, 1) == 1, true, false) {}

void SettingDataPreferences::SetIsSoundOn(bool isOn) {
    // Stored before it is published, so a subscriber that reads the store already finds the new
    // value there.
    _store.SetInt(SOUND_ENABLED_PREFS, isOn ? 1 : 0);
    _isSoundEnable.SetValue(isOn);
}

void SettingDataPreferences::SetIsMusicOn(bool isOn) {
    _store.SetInt(MUSIC_ENABLED_PREFS, isOn ? 1 : 0);
    _isMusicEnable.SetValue(isOn);
}

}  // namespace gridlet::persistence
