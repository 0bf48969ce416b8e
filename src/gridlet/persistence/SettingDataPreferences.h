#pragma once

#include "gridlet/common/Observables.h"

namespace engine::storage {
class PreferenceStore;
}

namespace gridlet::persistence {

/// The sound and music switches. Change them only through the setters, which store the value
/// before they publish it; setting a variable's value directly would not be stored.
class ISettingsData {
  public:
    virtual ~ISettingsData() = default;
    virtual void SetIsSoundOn(bool isOn) = 0;
    virtual void SetIsMusicOn(bool isOn) = 0;
    /// Not called on subscription: read Value() first when the current state matters.
    virtual common::IVariable<bool>& SoundOnVariable() = 0;
    virtual common::IVariable<bool>& MusicOnVariable() = 0;
};

/// The switches on the preference store: read once at construction, written through on every
/// change. Every set notifies, also when the value is unchanged. The store must outlive it.
class SettingDataPreferences final : public ISettingsData {
  public:
    explicit SettingDataPreferences(engine::storage::PreferenceStore& store);

    void SetIsSoundOn(bool isOn) override;
    void SetIsMusicOn(bool isOn) override;
    common::IVariable<bool>& SoundOnVariable() override { return _isSoundEnable; }
    common::IVariable<bool>& MusicOnVariable() override { return _isMusicEnable; }

  private:
    engine::storage::PreferenceStore& _store;
    common::Variable<bool> _isSoundEnable;
    common::Variable<bool> _isMusicEnable;
};

}  // namespace gridlet::persistence
