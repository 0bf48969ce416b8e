/*
 * Runs the settings dialog: button presses change settings or call application services, and the
 * switches follow the settings. The constructor checks the parts, Build stores the collaborators,
 * and Install, which needs both, creates the button observer and the data observer. The two
 * observers never call each other; a press on a sound or music button writes to the shared
 * ISettingsData, and the change comes back through the data observer to the switch. OnDisable
 * detaches both.
 */
#include "gridlet/screens/SettingsDialog.h"

#include <stdexcept>

#include "gridlet/screens/DialogLayout.h"

namespace gridlet::screens {

// The raw button pointers become weak handles here, so a button destroyed before the observer
// reads as null in Enabled and Disabled instead of dangling.
SettingsDialogButtonObserver::SettingsDialogButtonObserver(
    ScreenView& dialog, Buttons buttons, ScreenService& screenService,
    platform::NativeBridge& nativeBridge, persistence::ISettingsData& settingsData,
    common::GamesEventsHolder& gamesEventsHolder, platform::IConsent& consent)
    : _dialog(&dialog),
      _soundEffectButton(buttons.soundEffectButton),
      _musicButton(buttons.musicButton),
      _rateUsButton(buttons.rateUsButton),
      _feedbackButton(buttons.feedbackButton),
      _consentButton(buttons.consentButton),
      _closeButton(buttons.closeButton),
      _screenService(screenService),
      _nativeBridge(nativeBridge),
      _settingsData(settingsData),
      _gamesEventsHolder(gamesEventsHolder),
      _consent(consent) {}

void SettingsDialogButtonObserver::Enabled() {
    using Self = SettingsDialogButtonObserver;
    // Pairs each button with its member function so that one loop can attach them all; a button
    // that is already gone gives null and is skipped.
    const std::pair<engine::ui::Button*, void (Self::*)()> handlers[] = {
        {_soundEffectButton.Get(), &Self::OnSoundEffect},
        {_musicButton.Get(), &Self::OnMusic},
        {_rateUsButton.Get(), &Self::OnRateUs},
        {_feedbackButton.Get(), &Self::OnFeedback},
        {_consentButton.Get(), &Self::OnConsent},
        {_closeButton.Get(), &Self::OnClose}};
    for (auto [button, handler] : handlers) {
        if (button != nullptr) {
            // The listener captures this, so it must be gone before the observer is destroyed;
            // Disabled takes it off. The handler is captured by value because the table ends with
            // this call.
            button->OnClick().AddListener([this, handler] { (this->*handler)(); });
        }
    }
}

void SettingsDialogButtonObserver::Disabled() {
    for (const auto* button : {&_soundEffectButton, &_musicButton, &_rateUsButton, &_feedbackButton,
                               &_consentButton, &_closeButton}) {
        if (engine::ui::Button* alive = button->Get()) {
            alive->OnClick().RemoveAllListeners();
        }
    }
}

void SettingsDialogButtonObserver::OnSoundEffect() {
    // A closing dialog leaves the open list while its close animations still run, so its buttons
    // can still be pressed then; this test turns such presses into no-ops, here and in the other
    // handlers.
    if (IsOpen()) {
        // Only the setting is flipped. Moving the switch here as well would bypass the
        // notification that animates it.
        _settingsData.SetIsSoundOn(!_settingsData.SoundOnVariable().Value());
    }
}

void SettingsDialogButtonObserver::OnMusic() {
    if (IsOpen()) {
        _settingsData.SetIsMusicOn(!_settingsData.MusicOnVariable().Value());
    }
}

void SettingsDialogButtonObserver::OnRateUs() {
    if (IsOpen()) {
        _gamesEventsHolder.SettingsScreen_RateApp_Pressed.Invoke();
        _nativeBridge.TryShowRatingDialog(true, "Settings");
    }
}

void SettingsDialogButtonObserver::OnFeedback() {
    if (IsOpen()) {
        _gamesEventsHolder.SettingsScreen_Feedback_Pressed.Invoke();
        _nativeBridge.ShowFeedback();
    }
}

void SettingsDialogButtonObserver::OnConsent() {
    if (IsOpen()) {
        _consent.ShowDialog();
    }
}

void SettingsDialogButtonObserver::OnClose() {
    if (IsOpen()) {
        _gamesEventsHolder.SettingsScreen_Close_Pressed.Invoke();
        // The removal takes the dialog off the open list before this returns, so a second press
        // fails the IsOpen test and neither reports the event nor closes anything again.
        _screenService.RemoveScreen<SettingsDialog>();
    }
}

void ConsentItemDisabler::DisableIfNeeded() {
    if (_consent.ShouldShowOnUi()) {
        return;
    }
    // The height is read while the row is still active, then taken off the list's size: a list
    // with a size delta of 600 and a row 80 high end at 520. A second call would subtract the
    // height again, which Install prevents by running once.
    const float height = _consentItem.GetRect().height;
    const engine::Vector2 size = _container.SizeDelta();
    _container.SetSizeDelta({size.x, size.y - height});
    _consentItem.GetObject().SetActive(false);
    _separator.GetObject().SetActive(false);
}

SettingsDialog::SettingsDialog(Parts parts) : _parts(parts) {
    // All twelve parts are required, which is why Install and Start dereference them without
    // further tests.
    if (!parts.soundEffectButton || !parts.musicButton || !parts.soundEffectToggle ||
        !parts.musicToggle || !parts.closeButton || !parts.rateUsButton || !parts.feedbackButton ||
        !parts.consentButton || !parts.dialog || !parts.consentItem ||
        !parts.consentItemSeparator || !parts.groupContainer) {
        throw std::invalid_argument(
            "SettingsDialog needs its six buttons, two switches, layout root, consent row, "
            "separator and list; the template left one out.");
    }
}

void SettingsDialog::Build(platform::NativeBridge& nativeBridge, ScreenService& screenService,
                           persistence::ISettingsData& settingsData,
                           common::GamesEventsHolder& gamesEventsHolder,
                           platform::IConsent& consent) {
    // Kept as pointers because they arrive after construction. All five are set together, so
    // Install needs to test only one of them to know that Build ran.
    _nativeBridge = &nativeBridge;
    _screenService = &screenService;
    _settingsData = &settingsData;
    _gamesEventsHolder = &gamesEventsHolder;
    _consent = &consent;
}

void SettingsDialog::Install() {
    // The button observer doubles as the mark that Install has run. OnDisable detaches it but does
    // not release it, so the mark stays for the dialog's whole life.
    if (_settingsDialogButtonObserver) {
        throw std::logic_error("SettingsDialog::Install runs once per dialog.");
    }
    if (_screenService == nullptr) {
        throw std::logic_error(
            "SettingsDialog::Install before Build: create the dialog through the ScreenService.");
    }
    _settingsDialogButtonObserver = std::make_unique<SettingsDialogButtonObserver>(
        *this,
        SettingsDialogButtonObserver::Buttons{_parts.soundEffectButton, _parts.musicButton,
                                              _parts.rateUsButton, _parts.feedbackButton,
                                              _parts.consentButton, _parts.closeButton},
        *_screenService, *_nativeBridge, *_settingsData, *_gamesEventsHolder, *_consent);
    _settingsDialogButtonObserver->Enabled();
    _settingsDataObserver = std::make_unique<SettingsDataObserver>(
        *_parts.musicToggle, *_parts.soundEffectToggle, *_settingsData);
    // The stored state is shown first, without animation, and only then are changes followed, so
    // opening the dialog does not make the switches slide into place.
    _settingsDataObserver->FillByDefault();
    _settingsDataObserver->Enable();
    ConsentItemDisabler(*_parts.consentItem, *_parts.groupContainer, *_consent,
                        *_parts.consentItemSeparator)
        .DisableIfNeeded();
}

void SettingsDialog::Start() {
    RebuildDialogLayout(*_parts.dialog);
}

void SettingsDialog::OnDisable() {
    // Both observers are null when the dialog is disabled without ever having been installed.
    if (_settingsDialogButtonObserver) {
        _settingsDialogButtonObserver->Disabled();
    }
    if (_settingsDataObserver) {
        _settingsDataObserver->Disable();
    }
}

}  // namespace gridlet::screens
