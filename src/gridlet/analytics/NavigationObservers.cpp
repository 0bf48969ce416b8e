/*
 * Connects navigation and settings announcements to analytics events. Most observers listen to the
 * shared events holder, while the rest follow the back-press notifier, the current screen or the
 * settings variables. A handler decides whether there is something to report, then calls the
 * logging service inside its guard. Connections are made in Start, or in Initialize for the main
 * screen, and released in Dispose.
 */
#include "gridlet/analytics/NavigationObservers.h"

#include "gridlet/analytics/Placements.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/SettingsDialog.h"
#include "gridlet/screens/Startup.h"

namespace gridlet::analytics {

using common::InGameScreen;

void MainScreenShowObserverLogging::Initialize() {
    _onMainScreenShow = _gamesEventsHolder.MainScreen_Show_Event.Connect(
        this, &MainScreenShowObserverLogging::OnMainScreenShow);
}

// After the reset, further main-screen announcements no longer reach this observer.
void MainScreenShowObserverLogging::Dispose() {
    _onMainScreenShow.Reset();
}

void MainScreenShowObserverLogging::OnMainScreenShow(InGameScreen screen) {
    // A screen without a label in this table gives no event at all, not one with an empty
    // placement. The check also makes it valid to dereference the optional inside the lambda.
    if (const auto placement = PlacementLabel(PlacementTable::MainScreenShow, screen)) {
        _guard.Run([&] { _loggingService.Log("MainScreenShow", "placement", *placement); });
    }
}

void MainScreenClickObserverLogging::Start() {
    _onPlay = _gamesEventsHolder.MainScreen_PlayButton_Pressed.Connect(
        this, &MainScreenClickObserverLogging::OnPlay);
    _onSettings = _gamesEventsHolder.MainScreen_SettingsButton_Pressed.Connect(
        this, &MainScreenClickObserverLogging::OnSettings);
    // The click and the show are separate announcements. Opening settings from the main screen can
    // give both events, and a show without that click is still logged.
    _onSettingsShow = _gamesEventsHolder.SettingsScreen_Show_Event.Connect(
        this, &MainScreenClickObserverLogging::OnSettingsShow);
}

void MainScreenClickObserverLogging::Dispose() {
    _onPlay.Reset();
    _onSettings.Reset();
    _onSettingsShow.Reset();
}

void MainScreenClickObserverLogging::OnPlay(bool isNewGame) {
    // The logging service takes only strings, so the flag is turned into text first.
    _guard.Run([&] { _loggingService.Log("MainScreenPlayClick", "newGame", BoolText(isNewGame)); });
}

void MainScreenClickObserverLogging::OnSettings() {
    _guard.Run([&] { _loggingService.Log("MainScreenSettingsClick"); });
}

void MainScreenClickObserverLogging::OnSettingsShow() {
    _guard.Run([&] { _loggingService.Log("SettingsScreenShow"); });
}

void SettingsDialogObserverLogging::Start() {
    _onRate = _gamesEventsHolder.SettingsScreen_RateApp_Pressed.Connect(
        this, &SettingsDialogObserverLogging::OnRate);
    _onFeedback = _gamesEventsHolder.SettingsScreen_Feedback_Pressed.Connect(
        this, &SettingsDialogObserverLogging::OnFeedback);
    _onClose = _gamesEventsHolder.SettingsScreen_Close_Pressed.Connect(
        this, &SettingsDialogObserverLogging::OnClose);
}

// Each connection has its own subscription, and one left out here would stay connected past
// Dispose.
void SettingsDialogObserverLogging::Dispose() {
    _onRate.Reset();
    _onFeedback.Reset();
    _onClose.Reset();
}

void SettingsDialogObserverLogging::OnRate() {
    _guard.Run([&] { _loggingService.Log("SettingsRateAppClick"); });
}

void SettingsDialogObserverLogging::OnFeedback() {
    _guard.Run([&] { _loggingService.Log("SettingsSendFeedbackClick"); });
}

void SettingsDialogObserverLogging::OnClose() {
    _guard.Run([&] { _loggingService.Log("SettingsCrossClick"); });
}

void GameScreenShowObserverLogging::Start() {
    _onGameScreenShow = _gamesEventsHolder.GameScreen_Show_Event.Connect(
        this, &GameScreenShowObserverLogging::OnGameScreenShow);
}

void GameScreenShowObserverLogging::Dispose() {
    _onGameScreenShow.Reset();
}

void GameScreenShowObserverLogging::OnGameScreenShow(InGameScreen screen, bool isNewGame) {
    // Looks in the game-screen table, not the main-screen one, so the two kinds of show can have
    // different sets of labels.
    if (const auto placement = PlacementLabel(PlacementTable::GameScreenShow, screen)) {
        _guard.Run([&] {
            // Keys and values alternate and are all strings, so a swapped pair would still
            // compile.
            _loggingService.Log("GameScreenShow", "placement", *placement, "newGame",
                                BoolText(isNewGame));
        });
    }
}

void GameScreenButtonsObserverLogging::Start() {
    _onHome = _gamesEventsHolder.GameScreen_HomeButton_Pressed.Connect(
        this, &GameScreenButtonsObserverLogging::OnHome);
    _onPause = _gamesEventsHolder.GameScreen_PauseButton_Pressed.Connect(
        this, &GameScreenButtonsObserverLogging::OnPause);
}

void GameScreenButtonsObserverLogging::Dispose() {
    _onHome.Reset();
    _onPause.Reset();
}

void GameScreenButtonsObserverLogging::OnHome() {
    _guard.Run([&] { _loggingService.Log("GameScreenHomeClick"); });
}

void GameScreenButtonsObserverLogging::OnPause() {
    _guard.Run([&] { _loggingService.Log("GameScreenPauseClick"); });
}

void BackPressObserverLogging::Start() {
    _onBackPressed = _backPressNotifierService.OnBackPressed.Connect(
        this, &BackPressObserverLogging::OnBackPressed);
}

void BackPressObserverLogging::Dispose() {
    _onBackPressed.Reset();
}

void BackPressObserverLogging::OnBackPressed() {
    _guard.Run([&] { _loggingService.Log("SystemBackButtonClick"); });
}

void PauseDialogShowObserverLogging::Start() {
    // The pause dialog's show is read from the change of current screen, not from an announcement
    // in the events holder.
    _onScreenChanged = _screenService.CurrentScreen().Connect(
        this, &PauseDialogShowObserverLogging::OnScreenChanged);
}

void PauseDialogShowObserverLogging::Dispose() {
    _onScreenChanged.Reset();
}

void PauseDialogShowObserverLogging::OnScreenChanged(screens::ScreenView* screen) {
    // The cast also covers a null screen, since dynamic_cast of a null pointer gives null. Nothing
    // is remembered between calls, so a dialog announced as current twice is logged twice.
    if (dynamic_cast<screens::PauseDialog*>(screen) != nullptr) {
        _guard.Run([&] { _loggingService.Log("PauseDialogShow"); });
    }
}

void SettingsObserverLogging::Start() {
    // Connects to the stored settings and not to buttons, so a change made by other code arrives
    // here too. Send then decides by the current screen whether it counts.
    _onMusic = _settingsData.MusicOnVariable().Connect(this, &SettingsObserverLogging::OnMusic);
    _onSound = _settingsData.SoundOnVariable().Connect(this, &SettingsObserverLogging::OnSound);
}

void SettingsObserverLogging::Dispose() {
    _onMusic.Reset();
    _onSound.Reset();
}

void SettingsObserverLogging::OnMusic(bool isOn) {
    Send("MusicActivate", "MusicDeactivate", isOn);
}

void SettingsObserverLogging::OnSound(bool isOn) {
    Send("SoundActivate", "SoundDeactivate", isOn);
}

// Picks the event name from the new state and the placement from the current dialog.
// OnSound(false) with the pause dialog current logs SoundDeactivate with placement PauseDialog;
// with a game screen current both casts fail and nothing is logged.
void SettingsObserverLogging::Send(const char* activate, const char* deactivate, bool isOn) {
    // Only the two dialogs that hold the switches are placements; elsewhere nothing is sent.
    screens::ScreenView* current = _screenService.CurrentScreen().Value();
    // Null stands for a screen that is not a placement. The names assigned below are string
    // literals, so the pointer stays valid after the branches.
    const char* placement = nullptr;
    if (dynamic_cast<screens::PauseDialog*>(current) != nullptr) {
        placement = "PauseDialog";
    } else if (dynamic_cast<screens::SettingsDialog*>(current) != nullptr) {
        placement = "SettingsScreen";
    }
    // Has to come before the call: Log takes std::string, and building one from a null pointer is
    // undefined behaviour.
    if (placement != nullptr) {
        _guard.Run(
            [&] { _loggingService.Log(isOn ? activate : deactivate, "placement", placement); });
    }
}

}  // namespace gridlet::analytics
