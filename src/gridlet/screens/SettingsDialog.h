#pragma once

#include <memory>

#include "engine/di/Injectable.h"
#include "engine/scene/Part.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Weak.h"
#include "engine/ui/Button.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/platform/IConsent.h"
#include "gridlet/platform/NativeBridge.h"
#include "gridlet/platform/ToggleController.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/ScreenView.h"
#include "gridlet/screens/SettingsDataObserver.h"

namespace gridlet::screens {

/// The settings dialog's six buttons. They act only while the dialog is open.
class SettingsDialogButtonObserver {
  public:
    struct Buttons {
        engine::ui::Button* soundEffectButton;
        engine::ui::Button* musicButton;
        engine::ui::Button* rateUsButton;
        engine::ui::Button* feedbackButton;
        engine::ui::Button* consentButton;
        engine::ui::Button* closeButton;
    };

    SettingsDialogButtonObserver(ScreenView& dialog, Buttons buttons, ScreenService& screenService,
                                 platform::NativeBridge& nativeBridge,
                                 persistence::ISettingsData& settingsData,
                                 common::GamesEventsHolder& gamesEventsHolder,
                                 platform::IConsent& consent);
    SettingsDialogButtonObserver(const SettingsDialogButtonObserver&) = delete;
    SettingsDialogButtonObserver& operator=(const SettingsDialogButtonObserver&) = delete;

    void Enabled();
    /// Removes every listener added at run time from the six buttons.
    void Disabled();

    void OnSoundEffect();
    void OnMusic();
    void OnRateUs();
    void OnFeedback();
    void OnConsent();
    void OnClose();

  private:
    bool IsOpen() const { return _screenService.IsOpen(_dialog.Get()); }

    engine::scene::Weak<ScreenView> _dialog;
    engine::scene::Weak<engine::ui::Button> _soundEffectButton;
    engine::scene::Weak<engine::ui::Button> _musicButton;
    engine::scene::Weak<engine::ui::Button> _rateUsButton;
    engine::scene::Weak<engine::ui::Button> _feedbackButton;
    engine::scene::Weak<engine::ui::Button> _consentButton;
    engine::scene::Weak<engine::ui::Button> _closeButton;
    // Application-wide: they outlive every dialog.
    ScreenService& _screenService;
    platform::NativeBridge& _nativeBridge;
    persistence::ISettingsData& _settingsData;
    common::GamesEventsHolder& _gamesEventsHolder;
    platform::IConsent& _consent;
};

/// Hides the consent row where the platform has no consent entry to offer, and shortens the
/// list by the row's height.
class ConsentItemDisabler {
  public:
    ConsentItemDisabler(engine::scene::RectTransform& consentItem,
                        engine::scene::RectTransform& container, platform::IConsent& consent,
                        engine::scene::RectTransform& separator)
        : _consentItem(consentItem),
          _container(container),
          _separator(separator),
          _consent(consent) {}

    void DisableIfNeeded();

  private:
    engine::scene::RectTransform& _consentItem;
    engine::scene::RectTransform& _container;
    engine::scene::RectTransform& _separator;
    platform::IConsent& _consent;
};

/// Opened from the main screen: sound and music switches, rating, feedback and the privacy
/// consent. The main screen stays open below it; the dialog's background keeps the pointer off
/// it.
class SettingsDialog final : public ScreenView, public engine::di::Injectable<SettingsDialog> {
  public:
    struct Parts {
        engine::scene::Part<engine::ui::Button> soundEffectButton;
        engine::scene::Part<engine::ui::Button> musicButton;
        engine::scene::Part<platform::ToggleController> soundEffectToggle;
        engine::scene::Part<platform::ToggleController> musicToggle;
        engine::scene::Part<engine::ui::Button> closeButton;
        engine::scene::Part<engine::ui::Button> rateUsButton;
        engine::scene::Part<engine::ui::Button> feedbackButton;
        engine::scene::Part<engine::ui::Button> consentButton;
        engine::scene::Part<engine::scene::RectTransform> dialog;  // the layout root
        engine::scene::Part<engine::scene::RectTransform> consentItem;
        engine::scene::Part<engine::scene::RectTransform> consentItemSeparator;
        engine::scene::Part<engine::scene::RectTransform>
            groupContainer;  // the list holding the rows
    };

    explicit SettingsDialog(Parts parts);

    void Build(platform::NativeBridge& nativeBridge, ScreenService& screenService,
               persistence::ISettingsData& settingsData,
               common::GamesEventsHolder& gamesEventsHolder, platform::IConsent& consent);
    /// Once, right after the dialog was created. Throws std::logic_error when called again or
    /// before Build.
    void Install();

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    Parts _parts;
    platform::NativeBridge* _nativeBridge = nullptr;
    ScreenService* _screenService = nullptr;
    std::unique_ptr<SettingsDialogButtonObserver> _settingsDialogButtonObserver;
    std::unique_ptr<SettingsDataObserver> _settingsDataObserver;
    persistence::ISettingsData* _settingsData = nullptr;
    common::GamesEventsHolder* _gamesEventsHolder = nullptr;
    platform::IConsent* _consent = nullptr;
};

}  // namespace gridlet::screens
