#pragma once

#include "engine/core/Subscription.h"
#include "engine/scene/Weak.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/platform/ToggleController.h"

namespace gridlet::screens {

/// Shows the sound and music settings on a dialog's two switches. A switch changes its look
/// only through the setting: a press changes the setting, whose notification animates it.
class SettingsDataObserver {
  public:
    SettingsDataObserver(platform::ToggleController& musicToggleController,
                         platform::ToggleController& soundToggleController,
                         persistence::ISettingsData& settingsData)
        : _musicToggleController(&musicToggleController),
          _soundToggleController(&soundToggleController),
          _settingsData(settingsData) {}
    SettingsDataObserver(const SettingsDataObserver&) = delete;
    SettingsDataObserver& operator=(const SettingsDataObserver&) = delete;

    /// The stored state, without animation.
    void FillByDefault();
    /// Safe to call again: subscribes once.
    void Enable();
    void Disable();

  private:
    void OnMusicChanged(bool isOn);
    void OnSoundChanged(bool isOn);

    // Children of the dialog that owns this observer; checked all the same.
    engine::scene::Weak<platform::ToggleController> _musicToggleController;
    engine::scene::Weak<platform::ToggleController> _soundToggleController;
    persistence::ISettingsData& _settingsData;  // application-wide
    engine::core::Subscription _onMusicChanged;
    engine::core::Subscription _onSoundChanged;
};

}  // namespace gridlet::screens
