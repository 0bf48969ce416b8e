/*
 * Connects the pause dialog's buttons to the settings, the log, the game events and the screen
 * service. Build supplies the services, Install then creates one observer for the button presses
 * and one for the two switches, and OnDisable detaches both. Each handler first asks whether the
 * dialog is still open, so a handler that requests the removal also silences the rest. Restart
 * hands over to a confirmation dialog, whose operations must not refer back to this dialog.
 */
#include "gridlet/screens/PauseDialog.h"

#include <stdexcept>

#include "gridlet/screens/DialogLayout.h"
#include "gridlet/screens/RestartConfirmationDialog.h"

namespace gridlet::screens {

PauseDialogButtonObserver::PauseDialogButtonObserver(ScreenView& dialog, Buttons buttons,
                                                     persistence::ISettingsData& settingsData,
                                                     analytics::ILoggingService& loggingService,
                                                     ScreenService& screenService,
                                                     std::function<void()> onRestartClick,
                                                     common::GamesEventsHolder& gamesEventsHolder,
                                                     std::function<void()> onHintClick)
    : _dialog(&dialog),
      _soundEffectButton(buttons.soundEffectButton),
      _musicButton(buttons.musicButton),
      _closeButton(buttons.closeButton),
      _restartButton(buttons.restartButton),
      _continueButton(buttons.continueButton),
      _hintButton(buttons.hintButton),
      _settingsData(settingsData),
      _loggingService(loggingService),
      _screenService(screenService),
      _onRestartClick(std::move(onRestartClick)),
      _gamesEventsHolder(gamesEventsHolder),
      _onHintClick(std::move(onHintClick)) {}

// The listeners capture this, so Disabled has to run before the observer is destroyed. A second
// Enabled without Disabled in between would add each handler twice, and one press on the sound
// button would then switch the setting there and back.
void PauseDialogButtonObserver::Enabled() {
    const std::pair<engine::ui::Button*, void (PauseDialogButtonObserver::*)()> handlers[] = {
        {_soundEffectButton.Get(), &PauseDialogButtonObserver::OnSoundEffect},
        {_musicButton.Get(), &PauseDialogButtonObserver::OnMusic},
        {_closeButton.Get(), &PauseDialogButtonObserver::OnClose},
        {_restartButton.Get(), &PauseDialogButtonObserver::OnRestart},
        {_continueButton.Get(), &PauseDialogButtonObserver::OnContinue},
        {_hintButton.Get(), &PauseDialogButtonObserver::OnHint}};
    for (auto [button, handler] : handlers) {
        // Buttons leaves hintButton null unless it is given, so a null entry is skipped.
        if (button != nullptr) {
            button->OnClick().AddListener([this, handler] { (this->*handler)(); });
        }
    }
}

void PauseDialogButtonObserver::Disabled() {
    for (const auto* button : {&_soundEffectButton, &_musicButton, &_closeButton, &_restartButton,
                               &_continueButton, &_hintButton}) {
        // During teardown a button may be destroyed before this runs; its weak reference then
        // gives null and there is nothing left to detach.
        if (engine::ui::Button* alive = button->Get()) {
            alive->OnClick().RemoveAllListeners();
        }
    }
}

bool PauseDialogButtonObserver::IsOpen() const {
    return _screenService.IsOpen(_dialog.Get());
}

void PauseDialogButtonObserver::OnSoundEffect() {
    if (IsOpen()) {
        // Negates the current setting: with sound on, a press stores false. The switch itself is
        // not touched here.
        _settingsData.SetIsSoundOn(!_settingsData.SoundOnVariable().Value());
    }
}

void PauseDialogButtonObserver::OnMusic() {
    if (IsOpen()) {
        _settingsData.SetIsMusicOn(!_settingsData.MusicOnVariable().Value());
    }
}

void PauseDialogButtonObserver::Leave(const char* eventName) {
    // Checked before anything is logged, so that a second press during the close neither logs nor
    // sends the show event again.
    if (!IsOpen()) {
        return;
    }
    _loggingService.Log(eventName);
    _gamesEventsHolder.GameScreen_Show_Event.Invoke(common::InGameScreen::Pause, false);
    _screenService.RemoveScreen<PauseDialog>();
}

void PauseDialogButtonObserver::OnClose() {
    Leave("PauseDialogCrossClick");
}

void PauseDialogButtonObserver::OnContinue() {
    Leave("PauseDialogContinueClick");
}

void PauseDialogButtonObserver::OnHint() {
    if (!IsOpen()) {
        return;
    }
    _gamesEventsHolder.GameScreen_Show_Event.Invoke(common::InGameScreen::Pause, false);
    // Requested before the callback below, so the hint is asked for when the dialog no longer
    // counts as open.
    _screenService.RemoveScreen<PauseDialog>();
    // Calling an empty std::function would throw std::bad_function_call.
    if (_onHintClick) {
        _onHintClick();
    }
}

void PauseDialogButtonObserver::OnRestart() {
    if (!IsOpen()) {
        return;
    }
    _loggingService.Log("PauseDialogRestartClick");
    // The confirmation outlives this dialog and its observer: the operations hold only what
    // lives as long as the application, and the action bar's restart.
    analytics::ILoggingService& loggingService = _loggingService;
    common::GamesEventsHolder& events = _gamesEventsHolder;
    ScreenService& screens = _screenService;
    // Cancelling sends the same show event as Leave and removes only the confirmation, so the
    // player returns to the game and not to the pause dialog.
    auto onClose = [&loggingService, &events, &screens] {
        loggingService.Log("PauseDialogRestartCancel");
        events.GameScreen_Show_Event.Invoke(common::InGameScreen::Pause, false);
        screens.RemoveScreen<RestartConfirmationDialog>();
    };
    // The restart callback is copied into the lambda, since a reference to the member would dangle
    // once this observer is gone. The session's finish is announced before the callback runs, so
    // listeners called by that event see the end of the old game before the restart.
    auto onRestart = [&loggingService, &events, onRestartClick = _onRestartClick] {
        loggingService.Log("PauseDialogRestartConfirm");
        events.GameSessionFinish_Event.Invoke(common::InGameScreen::ConfirmationRestart);
        events.GameScreen_Show_Event.Invoke(common::InGameScreen::Pause, true);
        if (onRestartClick) {
            onRestartClick();
        }
    };
    // The confirmation's buttons have no operations until Init, so it follows at once. This path
    // sends no show event itself; the cancel and confirm operations each send their own.
    auto* confirmation = _screenService.CreateScreen<RestartConfirmationDialog>(true);
    confirmation->Init(std::move(onClose), std::move(onRestart));
    _screenService.RemoveScreen<PauseDialog>();
}

PauseDialog::PauseDialog(Parts parts) : _parts(parts) {
    // Install and Start dereference the switches and the layout root without checking them, so an
    // incomplete template is refused here. The hint button is required too, although the button
    // observer could do without it.
    if (!parts.dialogRectTransform || !parts.soundEffectButton || !parts.musicButton ||
        !parts.soundEffectToggle || !parts.musicToggle || !parts.closeButton ||
        !parts.continueButton || !parts.restartButton || !parts.hintButton) {
        throw std::invalid_argument(
            "PauseDialog needs its layout root, its six buttons and its two switches; the "
            "template left one out.");
    }
}

void PauseDialog::Build(persistence::ISettingsData& settingsData, ScreenService& screenService,
                        analytics::ILoggingService& loggingService,
                        common::GamesEventsHolder& gamesEventsHolder) {
    _settingsData = &settingsData;
    _screenService = &screenService;
    _loggingService = &loggingService;
    _gamesEventsHolder = &gamesEventsHolder;
}

void PauseDialog::Install(std::function<void()> onGameRestart, std::function<void()> onHint) {
    // The button observer doubles as the mark that Install has run; a second run would add another
    // set of listeners to the same buttons.
    if (_buttonObserver) {
        throw std::logic_error("PauseDialog::Install runs once per dialog.");
    }
    // Build sets all four service pointers together, so testing this one covers the others
    // dereferenced below.
    if (_screenService == nullptr) {
        throw std::logic_error(
            "PauseDialog::Install before Build: create the dialog through the ScreenService.");
    }
    // Buttons is filled by position with pointers of one type, so a swapped pair would still
    // compile. Its order is sound, music, close, restart, continue, hint, whereas Parts lists
    // continue before restart.
    _buttonObserver = std::make_unique<PauseDialogButtonObserver>(
        *this,
        PauseDialogButtonObserver::Buttons{_parts.soundEffectButton, _parts.musicButton,
                                           _parts.closeButton, _parts.restartButton,
                                           _parts.continueButton, _parts.hintButton},
        *_settingsData, *_loggingService, *_screenService, std::move(onGameRestart),
        *_gamesEventsHolder, std::move(onHint));
    _buttonObserver->Enabled();
    // The music switch comes first here, the reverse of the button order above; both switches have
    // the same type, so the compiler would not notice an exchange.
    _settingsDataObserver = std::make_unique<SettingsDataObserver>(
        *_parts.musicToggle, *_parts.soundEffectToggle, *_settingsData);
    _settingsDataObserver->FillByDefault();
    _settingsDataObserver->Enable();
}

void PauseDialog::Start() {
    RebuildDialogLayout(*_parts.dialogRectTransform);
}

void PauseDialog::OnDisable() {
    // Both observers are still null if the dialog is disabled before Install.
    if (_buttonObserver) {
        _buttonObserver->Disabled();
    }
    if (_settingsDataObserver) {
        _settingsDataObserver->Disable();
    }
}

}  // namespace gridlet::screens
