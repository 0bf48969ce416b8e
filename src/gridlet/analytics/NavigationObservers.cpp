#include "gridlet/analytics/NavigationObservers.h"

#include "gridlet/analytics/Placements.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/SettingsDialog.h"
#include "gridlet/screens/Startup.h"

namespace gridlet::analytics {

using screens::InGameScreen;

void MainScreenShowObserverLogging::Initialize() {
    _gamesEventsHolder.MainScreen_Show_Event.Subscribe(
        this, &MainScreenShowObserverLogging::OnMainScreenShow);
}

void MainScreenShowObserverLogging::Dispose() {
    _gamesEventsHolder.MainScreen_Show_Event.Unsubscribe(
        this, &MainScreenShowObserverLogging::OnMainScreenShow);
}

void MainScreenShowObserverLogging::OnMainScreenShow(InGameScreen screen) {
    if (const auto placement = PlacementLabel(PlacementTable::MainScreenShow, screen)) {
        _guard.Run([&] { _loggingService.Log("MainScreenShow", "placement", *placement); });
    }
}

void MainScreenClickObserverLogging::Start() {
    _gamesEventsHolder.MainScreen_PlayButton_Pressed.Subscribe(
        this, &MainScreenClickObserverLogging::OnPlay);
    _gamesEventsHolder.MainScreen_SettingsButton_Pressed.Subscribe(
        this, &MainScreenClickObserverLogging::OnSettings);
    _gamesEventsHolder.SettingsScreen_Show_Event.Subscribe(
        this, &MainScreenClickObserverLogging::OnSettingsShow);
}

void MainScreenClickObserverLogging::Dispose() {
    _gamesEventsHolder.MainScreen_PlayButton_Pressed.Unsubscribe(
        this, &MainScreenClickObserverLogging::OnPlay);
    _gamesEventsHolder.MainScreen_SettingsButton_Pressed.Unsubscribe(
        this, &MainScreenClickObserverLogging::OnSettings);
    _gamesEventsHolder.SettingsScreen_Show_Event.Unsubscribe(
        this, &MainScreenClickObserverLogging::OnSettingsShow);
}

void MainScreenClickObserverLogging::OnPlay(bool isNewGame) {
    _guard.Run([&] { _loggingService.Log("MainScreenPlayClick", "newGame", BoolText(isNewGame)); });
}

void MainScreenClickObserverLogging::OnSettings() {
    _guard.Run([&] { _loggingService.Log("MainScreenSettingsClick"); });
}

void MainScreenClickObserverLogging::OnSettingsShow() {
    _guard.Run([&] { _loggingService.Log("SettingsScreenShow"); });
}

void SettingsDialogObserverLogging::Start() {
    _gamesEventsHolder.SettingsScreen_RateApp_Pressed.Subscribe(
        this, &SettingsDialogObserverLogging::OnRate);
    _gamesEventsHolder.SettingsScreen_Feedback_Pressed.Subscribe(
        this, &SettingsDialogObserverLogging::OnFeedback);
    _gamesEventsHolder.SettingsScreen_Close_Pressed.Subscribe(
        this, &SettingsDialogObserverLogging::OnClose);
}

void SettingsDialogObserverLogging::Dispose() {
    _gamesEventsHolder.SettingsScreen_RateApp_Pressed.Unsubscribe(
        this, &SettingsDialogObserverLogging::OnRate);
    _gamesEventsHolder.SettingsScreen_Feedback_Pressed.Unsubscribe(
        this, &SettingsDialogObserverLogging::OnFeedback);
    _gamesEventsHolder.SettingsScreen_Close_Pressed.Unsubscribe(
        this, &SettingsDialogObserverLogging::OnClose);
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
    _gamesEventsHolder.GameScreen_Show_Event.Subscribe(
        this, &GameScreenShowObserverLogging::OnGameScreenShow);
}

void GameScreenShowObserverLogging::Dispose() {
    _gamesEventsHolder.GameScreen_Show_Event.Unsubscribe(
        this, &GameScreenShowObserverLogging::OnGameScreenShow);
}

void GameScreenShowObserverLogging::OnGameScreenShow(InGameScreen screen, bool isNewGame) {
    if (const auto placement = PlacementLabel(PlacementTable::GameScreenShow, screen)) {
        _guard.Run([&] {
            _loggingService.Log("GameScreenShow", "placement", *placement, "newGame",
                                BoolText(isNewGame));
        });
    }
}

void GameScreenButtonsObserverLogging::Start() {
    _gamesEventsHolder.GameScreen_HomeButton_Pressed.Subscribe(
        this, &GameScreenButtonsObserverLogging::OnHome);
    _gamesEventsHolder.GameScreen_PauseButton_Pressed.Subscribe(
        this, &GameScreenButtonsObserverLogging::OnPause);
}

void GameScreenButtonsObserverLogging::Dispose() {
    _gamesEventsHolder.GameScreen_HomeButton_Pressed.Unsubscribe(
        this, &GameScreenButtonsObserverLogging::OnHome);
    _gamesEventsHolder.GameScreen_PauseButton_Pressed.Unsubscribe(
        this, &GameScreenButtonsObserverLogging::OnPause);
}

void GameScreenButtonsObserverLogging::OnHome() {
    _guard.Run([&] { _loggingService.Log("GameScreenHomeClick"); });
}

void GameScreenButtonsObserverLogging::OnPause() {
    _guard.Run([&] { _loggingService.Log("GameScreenPauseClick"); });
}

void BackPressObserverLogging::Start() {
    _backPressNotifierService.OnBackPressed.Subscribe(this,
                                                      &BackPressObserverLogging::OnBackPressed);
}

void BackPressObserverLogging::Dispose() {
    _backPressNotifierService.OnBackPressed.Unsubscribe(this,
                                                        &BackPressObserverLogging::OnBackPressed);
}

void BackPressObserverLogging::OnBackPressed() {
    _guard.Run([&] { _loggingService.Log("SystemBackButtonClick"); });
}

void PauseDialogShowObserverLogging::Start() {
    _screenService.CurrentScreen().Subscribe(this,
                                             &PauseDialogShowObserverLogging::OnScreenChanged);
}

void PauseDialogShowObserverLogging::Dispose() {
    _screenService.CurrentScreen().Unsubscribe(this,
                                               &PauseDialogShowObserverLogging::OnScreenChanged);
}

void PauseDialogShowObserverLogging::OnScreenChanged(screens::ScreenView* screen) {
    if (dynamic_cast<screens::PauseDialog*>(screen) != nullptr) {
        _guard.Run([&] { _loggingService.Log("PauseDialogShow"); });
    }
}

void SettingsObserverLogging::Start() {
    _settingsData.MusicOnVariable().Subscribe(this, &SettingsObserverLogging::OnMusic);
    _settingsData.SoundOnVariable().Subscribe(this, &SettingsObserverLogging::OnSound);
}

void SettingsObserverLogging::Dispose() {
    _settingsData.MusicOnVariable().Unsubscribe(this, &SettingsObserverLogging::OnMusic);
    _settingsData.SoundOnVariable().Unsubscribe(this, &SettingsObserverLogging::OnSound);
}

void SettingsObserverLogging::OnMusic(bool isOn) {
    Send("MusicActivate", "MusicDeactivate", isOn);
}

void SettingsObserverLogging::OnSound(bool isOn) {
    Send("SoundActivate", "SoundDeactivate", isOn);
}

void SettingsObserverLogging::Send(const char* activate, const char* deactivate, bool isOn) {
    // Only the two dialogs that hold the switches are placements; elsewhere nothing is sent.
    screens::ScreenView* current = _screenService.CurrentScreen().Value();
    const char* placement = nullptr;
    if (dynamic_cast<screens::PauseDialog*>(current) != nullptr) {
        placement = "PauseDialog";
    } else if (dynamic_cast<screens::SettingsDialog*>(current) != nullptr) {
        placement = "SettingsScreen";
    }
    if (placement != nullptr) {
        _guard.Run(
            [&] { _loggingService.Log(isOn ? activate : deactivate, "placement", placement); });
    }
}

}  // namespace gridlet::analytics
