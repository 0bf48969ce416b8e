#include "gridlet/analytics/AppOpenObserverLoggingSupport.h"

#include "gridlet/analytics/Placements.h"

namespace gridlet::analytics {

using screens::InGameScreen;

void AppOpenObserverLoggingSupport::Initialize() {
    _guard.Run([&] {
        SendPlacement(InGameScreen::Main);
        _loggerSupport.UpdateSoundIsOn(_settingsData.SoundOnVariable().Value());
        _loggerSupport.UpdateMusicIsOn(_settingsData.MusicOnVariable().Value());
        _loggerSupport.RegisterStartStopLoggingListener();
    });
}

void AppOpenObserverLoggingSupport::Start() {
    using Self = AppOpenObserverLoggingSupport;
    _settingsData.MusicOnVariable().Subscribe(this, &Self::OnMusic);
    _settingsData.SoundOnVariable().Subscribe(this, &Self::OnSound);
    _gamesEventsHolder.MainScreen_Show_Event.Subscribe(this, &Self::OnMainScreenShow);
    _gamesEventsHolder.SettingsScreen_Show_Event.Subscribe(this, &Self::OnSettingsShow);
    _gamesEventsHolder.GameScreen_Show_Event.Subscribe(this, &Self::OnGameScreenShow);
    _gamesEventsHolder.GameScreen_PauseButton_Pressed.Subscribe(this, &Self::OnPause);
    _gamesEventsHolder.GameOverScreen_NoMoreMoves_Show_Event.Subscribe(this, &Self::OnNoMoreMoves);
    _gamesEventsHolder.GameOverScreen_Show_Event.Subscribe(this, &Self::OnGameOverShow);
}

void AppOpenObserverLoggingSupport::Dispose() {
    using Self = AppOpenObserverLoggingSupport;
    _settingsData.MusicOnVariable().Unsubscribe(this, &Self::OnMusic);
    _settingsData.SoundOnVariable().Unsubscribe(this, &Self::OnSound);
    _gamesEventsHolder.MainScreen_Show_Event.Unsubscribe(this, &Self::OnMainScreenShow);
    _gamesEventsHolder.SettingsScreen_Show_Event.Unsubscribe(this, &Self::OnSettingsShow);
    _gamesEventsHolder.GameScreen_Show_Event.Unsubscribe(this, &Self::OnGameScreenShow);
    _gamesEventsHolder.GameScreen_PauseButton_Pressed.Unsubscribe(this, &Self::OnPause);
    _gamesEventsHolder.GameOverScreen_NoMoreMoves_Show_Event.Unsubscribe(this,
                                                                         &Self::OnNoMoreMoves);
    _gamesEventsHolder.GameOverScreen_Show_Event.Unsubscribe(this, &Self::OnGameOverShow);
}

void AppOpenObserverLoggingSupport::SendPlacement(InGameScreen screen) {
    if (const auto label = PlacementLabel(PlacementTable::SupportPlacement, screen)) {
        _loggerSupport.UpdatePlacement(*label);
    }
}

void AppOpenObserverLoggingSupport::OnMusic(bool isOn) {
    _guard.Run([&] { _loggerSupport.UpdateMusicIsOn(isOn); });
}

void AppOpenObserverLoggingSupport::OnSound(bool isOn) {
    _guard.Run([&] { _loggerSupport.UpdateSoundIsOn(isOn); });
}

void AppOpenObserverLoggingSupport::OnMainScreenShow(InGameScreen) {
    _guard.Run([&] { SendPlacement(InGameScreen::Main); });
}

void AppOpenObserverLoggingSupport::OnSettingsShow() {
    _guard.Run([&] { SendPlacement(InGameScreen::Settings); });
}

void AppOpenObserverLoggingSupport::OnGameScreenShow(InGameScreen, bool) {
    _guard.Run([&] { SendPlacement(InGameScreen::GamePlay); });
}

void AppOpenObserverLoggingSupport::OnPause() {
    _guard.Run([&] { SendPlacement(InGameScreen::Pause); });
}

void AppOpenObserverLoggingSupport::OnNoMoreMoves() {
    _guard.Run([&] { SendPlacement(InGameScreen::OutOfMoves); });
}

void AppOpenObserverLoggingSupport::OnGameOverShow(screens::GameOverScreenConfig config) {
    _guard.Run([&] { SendPlacement(config.GameOverScreenType()); });
}

}  // namespace gridlet::analytics
