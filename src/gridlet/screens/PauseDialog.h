#pragma once

#include <functional>
#include <memory>

#include "engine/di/Injectable.h"
#include "engine/scene/Part.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Weak.h"
#include "engine/ui/Button.h"
#include "gridlet/analytics/ILoggingService.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/platform/ToggleController.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/ScreenView.h"
#include "gridlet/screens/SettingsDataObserver.h"

namespace gridlet::screens {

/// The pause dialog's six buttons. They act only while the dialog is open: once its removal
/// has been requested (continue, close, restart, hint) a press does nothing.
class PauseDialogButtonObserver {
  public:
    struct Buttons {
        engine::ui::Button* soundEffectButton;
        engine::ui::Button* musicButton;
        engine::ui::Button* closeButton;
        engine::ui::Button* restartButton;
        engine::ui::Button* continueButton;
        engine::ui::Button* hintButton = nullptr;
    };

    /// `onHintClick` may be empty: the hint button then only closes the dialog.
    PauseDialogButtonObserver(ScreenView& dialog, Buttons buttons,
                              persistence::ISettingsData& settingsData,
                              analytics::ILoggingService& loggingService,
                              ScreenService& screenService, std::function<void()> onRestartClick,
                              common::GamesEventsHolder& gamesEventsHolder,
                              std::function<void()> onHintClick = {});
    PauseDialogButtonObserver(const PauseDialogButtonObserver&) = delete;
    PauseDialogButtonObserver& operator=(const PauseDialogButtonObserver&) = delete;

    void Enabled();
    /// Removes every listener added at run time from the six buttons.
    void Disabled();

    void OnSoundEffect();
    void OnMusic();
    void OnClose();
    void OnContinue();
    void OnRestart();
    /// Closes the dialog as continue does (without its analytics event), then asks for the hint.
    void OnHint();

  private:
    bool IsOpen() const;
    void Leave(const char* eventName);

    engine::scene::Weak<ScreenView> _dialog;
    engine::scene::Weak<engine::ui::Button> _soundEffectButton;
    engine::scene::Weak<engine::ui::Button> _musicButton;
    engine::scene::Weak<engine::ui::Button> _closeButton;
    engine::scene::Weak<engine::ui::Button> _restartButton;
    engine::scene::Weak<engine::ui::Button> _continueButton;
    engine::scene::Weak<engine::ui::Button> _hintButton;
    // Application-wide: they outlive every dialog.
    persistence::ISettingsData& _settingsData;
    analytics::ILoggingService& _loggingService;
    ScreenService& _screenService;
    std::function<void()> _onRestartClick;
    common::GamesEventsHolder& _gamesEventsHolder;
    std::function<void()> _onHintClick;
};

/// Opened over the game by its pause button: sound and music switches, a hint, continue, close
/// and restart (which asks for confirmation first). The game is not frozen meanwhile; the dialog's
/// background keeps the pointer off it.
class PauseDialog final : public ScreenView, public engine::di::Injectable<PauseDialog> {
  public:
    struct Parts {
        engine::scene::Part<engine::scene::RectTransform> dialogRectTransform;
        engine::scene::Part<engine::ui::Button> soundEffectButton;
        engine::scene::Part<engine::ui::Button> musicButton;
        engine::scene::Part<platform::ToggleController> soundEffectToggle;
        engine::scene::Part<platform::ToggleController> musicToggle;
        engine::scene::Part<engine::ui::Button> closeButton;
        engine::scene::Part<engine::ui::Button> continueButton;
        engine::scene::Part<engine::ui::Button> restartButton;
        engine::scene::Part<engine::ui::Button> hintButton;
    };

    explicit PauseDialog(Parts parts);

    void Build(persistence::ISettingsData& settingsData, ScreenService& screenService,
               analytics::ILoggingService& loggingService,
               common::GamesEventsHolder& gamesEventsHolder);
    /// Once, right after the dialog was created; `onGameRestart` runs when the player confirms
    /// a restart, `onHint` when the hint button has closed the dialog. Throws std::logic_error
    /// when called again or before Build.
    void Install(std::function<void()> onGameRestart, std::function<void()> onHint = {});

    PauseDialogButtonObserver* ButtonObserver() const { return _buttonObserver.get(); }
    engine::ui::Button* ContinueButton() const { return _parts.continueButton; }

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    Parts _parts;
    std::unique_ptr<SettingsDataObserver> _settingsDataObserver;
    std::unique_ptr<PauseDialogButtonObserver> _buttonObserver;
    persistence::ISettingsData* _settingsData = nullptr;
    ScreenService* _screenService = nullptr;
    analytics::ILoggingService* _loggingService = nullptr;
    common::GamesEventsHolder* _gamesEventsHolder = nullptr;
};

}  // namespace gridlet::screens
