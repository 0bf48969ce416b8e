/*
 * Forwards screen changes and the sound and music switches to the support logger. Initialize
 * reports the starting state, Start connects the handlers that report later changes, and Dispose
 * drops those connections. Each handler does its work inside the shared guard, and the screen
 * handlers all go through SendPlacement.
 */
#include "gridlet/analytics/AppOpenObserverLoggingSupport.h"

#include "gridlet/analytics/Placements.h"

namespace gridlet::analytics {

using common::InGameScreen;

// Sends the main screen as the placement without waiting for an event, because nothing is
// connected until Start. The switches are read directly from the settings for the same reason.
void AppOpenObserverLoggingSupport::Initialize() {
    _guard.Run([&] {
        SendPlacement(InGameScreen::Main);
        _loggerSupport.UpdateSoundIsOn(_settingsData.SoundOnVariable().Value());
        _loggerSupport.UpdateMusicIsOn(_settingsData.MusicOnVariable().Value());
        _loggerSupport.RegisterStartStopLoggingListener();
    });
}

// Each returned subscription is stored, so Dispose can release them all together. Calling Start
// twice without Dispose would add a second set of handlers and report every change twice.
void AppOpenObserverLoggingSupport::Start() {
    using Self = AppOpenObserverLoggingSupport;
    _subscriptions.push_back(_settingsData.MusicOnVariable().Connect(this, &Self::OnMusic));
    _subscriptions.push_back(_settingsData.SoundOnVariable().Connect(this, &Self::OnSound));
    _subscriptions.push_back(
        _gamesEventsHolder.MainScreen_Show_Event.Connect(this, &Self::OnMainScreenShow));
    _subscriptions.push_back(
        _gamesEventsHolder.SettingsScreen_Show_Event.Connect(this, &Self::OnSettingsShow));
    _subscriptions.push_back(
        _gamesEventsHolder.GameScreen_Show_Event.Connect(this, &Self::OnGameScreenShow));
    _subscriptions.push_back(
        _gamesEventsHolder.GameScreen_PauseButton_Pressed.Connect(this, &Self::OnPause));
    _subscriptions.push_back(_gamesEventsHolder.GameOverScreen_NoMoreMoves_Show_Event.Connect(
        this, &Self::OnNoMoreMoves));
    _subscriptions.push_back(
        _gamesEventsHolder.GameOverScreen_Show_Event.Connect(this, &Self::OnGameOverShow));
}

void AppOpenObserverLoggingSupport::Dispose() {
    _subscriptions.clear();
}

// Screens without a label in the support table send nothing, so the logger isn't given an empty
// placement.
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

// The placement comes from the config here, since this one event covers more than one kind of
// game-over screen. The other screen handlers name a fixed screen.
void AppOpenObserverLoggingSupport::OnGameOverShow(common::GameOverScreenConfig config) {
    _guard.Run([&] { SendPlacement(config.GameOverScreenType()); });
}

}  // namespace gridlet::analytics
