/*
 * Turns the game's session events into "GameSessionStart" and "GameSessionFinish" analytics
 * events. The finish observer also measures play time: a session start opens a period, and going
 * home, finishing or disposal closes it and adds its length to the total in AnalyticLoggingData. A
 * finish event that is sent reports that total and clears it.
 */
#include "gridlet/analytics/SessionObservers.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "gridlet/analytics/AnalyticLoggingData.h"
#include "gridlet/analytics/Placements.h"

namespace gridlet::analytics {

using common::InGameScreen;

void GameSessionStartObserverLogging::Start() {
    _onSessionStart = _gamesEventsHolder.GameSessionStart_Event.Connect(
        this, &GameSessionStartObserverLogging::OnSessionStart);
}

void GameSessionStartObserverLogging::Dispose() {
    _onSessionStart.Reset();
}

void GameSessionStartObserverLogging::OnSessionStart(InGameScreen screen, bool isNewGame) {
    const auto placement = PlacementLabel(PlacementTable::SessionStart, screen);
    if (!placement) {
        return;
    }
    _guard.Run([&] {
        _loggingService.Log("GameSessionStart", "placement", *placement, "newGame",
                            BoolText(isNewGame));
    });
}

void GameSessionFinishObserverLogging::Start() {
    _onSessionStart = _gamesEventsHolder.GameSessionStart_Event.Connect(
        this, &GameSessionFinishObserverLogging::OnSessionStart);
    _onSessionFinish = _gamesEventsHolder.GameSessionFinish_Event.Connect(
        this, &GameSessionFinishObserverLogging::OnSessionFinish);
    _onHome = _gamesEventsHolder.GameScreen_HomeButton_Pressed.Connect(
        this, &GameSessionFinishObserverLogging::OnHome);
}

void GameSessionFinishObserverLogging::Dispose() {
    _onSessionStart.Reset();
    _onSessionFinish.Reset();
    _onHome.Reset();
    // Runs after the subscriptions are dropped and stores the period still open, so that play time
    // up to disposal is not lost.
    _guard.Run([&] { PauseTracking(); });
}

void GameSessionFinishObserverLogging::OnSessionStart(InGameScreen, bool) {
    _gameScreenOpenTime = engine::core::Engine::Current().GetTime().TimeSinceStart();
    _isTracking = true;
}

void GameSessionFinishObserverLogging::OnHome() {
    _guard.Run([&] { PauseTracking(); });
}

void GameSessionFinishObserverLogging::PauseTracking() {
    // With no period open (already paused, or no game this run) there is nothing to add:
    // adding "now - 0" would count the whole run as play time.
    if (!_isTracking) {
        return;
    }
    const float now = engine::core::Engine::Current().GetTime().TimeSinceStart();
    // The start time is copied before the fields are cleared, because the sum below still needs
    // it.
    const float openedAt = _gameScreenOpenTime;
    _gameScreenOpenTime = 0;
    _isTracking = false;
    AnalyticLoggingData::SetGameSessionDuration(AnalyticLoggingData::GameSessionDuration() +
                                                (now - openedAt));
}

void GameSessionFinishObserverLogging::OnSessionFinish(InGameScreen screen) {
    _guard.Run([&] {
        // Closes the open period first so that the total read below includes it. After a home
        // press no period is open and the total is already complete.
        PauseTracking();
        const auto placement = PlacementLabel(PlacementTable::SessionFinish, screen);
        if (!placement) {
            // The total stays stored here, so it counts towards the next finish that has a label.
            return;
        }
        // Fractions are dropped, not rounded: periods of 12.5 and 30.4 seconds add up to 42.9 and
        // are sent as "42".
        const auto seconds = static_cast<long long>(
            std::trunc(static_cast<double>(AnalyticLoggingData::GameSessionDuration())));
        _loggingService.Log("GameSessionFinish", "placement", *placement, "gameSessionLength",
                            std::to_string(seconds));
        AnalyticLoggingData::SetGameSessionDuration(0);
    });
}

}  // namespace gridlet::analytics
