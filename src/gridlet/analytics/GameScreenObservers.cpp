/*
 * Turns game events into analytics events, with one small observer for each topic. They share a
 * pattern: Start connects a handler, the handler logs inside a guard, and Dispose resets the
 * connection. Observers of events that aren't tied to one game screen first ask a
 * GameScreenPresence whether theirs is open. The record and holder counts live in
 * AnalyticLoggingData, so they carry over between calls and runs.
 */
#include "gridlet/analytics/GameScreenObservers.h"

#include <string>

#include "gridlet/analytics/AnalyticLoggingData.h"
#include "gridlet/analytics/Placements.h"
#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/InGameBestScore.h"
#include "gridlet/screens/UniversalGameScreen.h"
#include "gridlet/tutorials/IntroductionTutorial.h"
#include "gridlet/tutorials/ShapeHolderTutorial.h"

namespace gridlet::analytics {

using common::InGameScreen;

// Answers later, at each IsOpen call, instead of recording the state now. The screen is held
// weakly, so the presence can outlast it; the service is captured by reference and must live
// longer than the presence.
GameScreenPresence GameScreenPresence::Of(screens::ScreenService& screenService,
                                          screens::UniversalGameScreen& screen) {
    engine::scene::Weak<screens::ScreenView> weak(&screen);
    return GameScreenPresence([&screenService, weak] { return screenService.IsOpen(weak.Get()); });
}

void ComboAndScreenObserverLogging::Start() {
    _onCombo = _scoreController.ComboEvent().Connect(this, &ComboAndScreenObserverLogging::OnCombo);
}

void ComboAndScreenObserverLogging::Dispose() {
    _onCombo.Reset();
}

// The popup type picks the event name and the multiplier becomes its parameter: a Streak with
// multiplier 3 logs "StreakDone" with type "3". A new combo type needs its own case, or eventName
// would reach Log as null.
void ComboAndScreenObserverLogging::OnCombo(gameplay::PopupScore popup) {
    const char* eventName = nullptr;
    switch (popup.Type) {
        case gameplay::ComboType::Combo:
            eventName = "ComboDone";
            break;
        case gameplay::ComboType::Streak:
            eventName = "StreakDone";
            break;
        case gameplay::ComboType::None:
            return;
    }
    _guard.Run([&] { _loggingService.Log(eventName, "type", std::to_string(popup.Multiplier)); });
}

void GameOverScreenObserverLogging::Start() {
    _onNoMoreMoves = _gamesEventsHolder.GameOverScreen_NoMoreMoves_Show_Event.Connect(
        this, &GameOverScreenObserverLogging::OnNoMoreMoves);
    _onGameOverShow = _gamesEventsHolder.GameOverScreen_Show_Event.Connect(
        this, &GameOverScreenObserverLogging::OnGameOverShow);
}

void GameOverScreenObserverLogging::Dispose() {
    _onNoMoreMoves.Reset();
    _onGameOverShow.Reset();
}

// The event holder is shared, so the presence check keeps the toast from being logged for a game
// screen that isn't open.
void GameOverScreenObserverLogging::OnNoMoreMoves() {
    if (_presence.IsOpen()) {
        _guard.Run([&] { _loggingService.Log("NoMoreMovesToastShow"); });
    }
}

void GameOverScreenObserverLogging::OnGameOverShow(common::GameOverScreenConfig config) {
    if (!_presence.IsOpen()) {
        return;
    }
    _guard.Run([&] {
        // A score equal to the best takes the record branch, so the best score in the config must
        // already include this game. With a best of 500, a score of 480 ends the streak and a
        // score of 500 extends it.
        if (config.Score < config.BestScore) {
            AnalyticLoggingData::SetGameOverWithBestScoreTimesInRow(0);
            _loggingService.Log("GameOverDialogShow", "score", ScoreInterval(config.Score),
                                "bestScore", ScoreInterval(config.BestScore));
            return;
        }
        // Both counts include the current game over. From a streak of 2 and a total of 7 this
        // stores and logs 3 and 8; a later game without a record sets the streak to 0 and leaves
        // the total at 8.
        const int inRow = AnalyticLoggingData::GameOverWithBestScoreTimesInRow() + 1;
        AnalyticLoggingData::SetGameOverWithBestScoreTimesInRow(inRow);
        const int total = AnalyticLoggingData::GameOverWithBestScoreCount() + 1;
        AnalyticLoggingData::SetGameOverWithBestScoreCount(total);
        _loggingService.Log("GameOverNewRecordDialogShow", "bestScore",
                            ScoreInterval(config.BestScore), "timesInRow", std::to_string(inRow),
                            "times", std::to_string(total));
    });
}

void GameOverButtonsObserverLogging::Start() {
    _onHome = _gamesEventsHolder.GameOverScreen_HomeButton_Pressed.Connect(
        this, &GameOverButtonsObserverLogging::OnHome);
    _onRestart = _gamesEventsHolder.GameOverScreen_RestartButton_Pressed.Connect(
        this, &GameOverButtonsObserverLogging::OnRestart);
}

void GameOverButtonsObserverLogging::Dispose() {
    _onHome.Reset();
    _onRestart.Reset();
}

namespace {
// Home and restart clicks share these labels, so both events name the same dialog in the same way.
const char* GameOverDialogPlacement(bool isBestScore) {
    return isBestScore ? "NewRecordDialog" : "GameOverDialog";
}
}  // namespace

void GameOverButtonsObserverLogging::OnHome(bool isBestScore) {
    if (_presence.IsOpen()) {
        _guard.Run([&] {
            _loggingService.Log("GameOverDialogHomeClick", "placement",
                                GameOverDialogPlacement(isBestScore));
        });
    }
}

void GameOverButtonsObserverLogging::OnRestart(bool isBestScore) {
    if (_presence.IsOpen()) {
        _guard.Run([&] {
            _loggingService.Log("GameOverDialogNewGameClick", "placement",
                                GameOverDialogPlacement(isBestScore));
        });
    }
}

void NewBestScoreShowObserverLogging::Start() {
    _onScreenChanged = _screenService.CurrentScreen().Connect(
        this, &NewBestScoreShowObserverLogging::OnScreenChanged);
}

void NewBestScoreShowObserverLogging::Dispose() {
    _onScreenChanged.Reset();
}

// Recognises the new-best screen by its type. A null screen is harmless, because dynamic_cast of
// null gives null. The presence check then requires the game screen to be open as well.
void NewBestScoreShowObserverLogging::OnScreenChanged(screens::ScreenView* screen) {
    if (dynamic_cast<screens::InGameBestScoreScreen*>(screen) != nullptr && _presence.IsOpen()) {
        _guard.Run([&] { _loggingService.Log("GameScreenNewBestShow"); });
    }
}

// Follows two sources: placed shapes raise the session count, and the appearance of the game-over
// screen sends it. Restarts arrive separately through PreRestart, which isn't connected here.
void ShapeHolderObserverLogging::Start() {
    _onShapePlaced =
        _shapeHolder.OnShapePlaced().Connect(this, &ShapeHolderObserverLogging::OnShapePlaced);
    _onScreenChanged =
        _screenService.CurrentScreen().Connect(this, &ShapeHolderObserverLogging::OnScreenChanged);
}

void ShapeHolderObserverLogging::Dispose() {
    _onShapePlaced.Reset();
    _onScreenChanged.Reset();
}

void ShapeHolderObserverLogging::OnShapePlaced() {
    _guard.Run([&] {
        // The new count is stored before the event is logged, so it survives even if logging
        // throws.
        AnalyticLoggingData::SetSafeBoxUsedInSessionCount(
            AnalyticLoggingData::SafeBoxUsedInSessionCount() + 1);
        _loggingService.Log("SafeBoxBlockIsPut");
    });
}

void ShapeHolderObserverLogging::OnScreenChanged(screens::ScreenView* screen) {
    if (dynamic_cast<screens::GameOverScreen*>(screen) != nullptr && _presence.IsOpen()) {
        _guard.Run([&] { SendSessionCount(); });
    }
}

// Covers sessions ended from the restart confirmation, which never reach the game-over screen.
// Without the screen test, a restart after game over would send a second event with a count of 0.
void ShapeHolderObserverLogging::PreRestart(InGameScreen screen) {
    // A restart from the game-over screen was counted when that screen appeared.
    if (screen == InGameScreen::ConfirmationRestart) {
        _guard.Run([&] { SendSessionCount(); });
    }
}

// Logs first and clears second, since the event reads the stored count. If logging throws, the
// count is kept and goes out with the next session's. A session with no use of the holder still
// sends "0".
void ShapeHolderObserverLogging::SendSessionCount() {
    _loggingService.Log("SafeBoxUsedCountPerSession", "times",
                        std::to_string(AnalyticLoggingData::SafeBoxUsedInSessionCount()));
    AnalyticLoggingData::SetSafeBoxUsedInSessionCount(0);
}

void ShapeHolderTookOutObserverLogging::Start() {
    _onShapeLeftContainer = _dragAndDropEngine.OnShapeLeftContainer.Connect(
        this, &ShapeHolderTookOutObserverLogging::OnShapeLeftContainer);
}

void ShapeHolderTookOutObserverLogging::Dispose() {
    _onShapeLeftContainer.Reset();
}

void ShapeHolderTookOutObserverLogging::OnShapeLeftContainer(
    interaction::IPickUpContainer* container) {
    // Shapes leave other containers too, so this logs only when the container is this very holder.
    // The cast moves from one interface to the other before the addresses are compared, because
    // two interfaces of one object can have different addresses.
    if (container != nullptr &&
        dynamic_cast<interaction::IShapeHolder*>(container) == &_shapeHolder) {
        _guard.Run([&] { _loggingService.Log("SafeBoxBlockIsTookOut"); });
    }
}

void ShapeHolderTutorialObserverLogging::Start() {
    _onTutorialShow = _shapeHolderTutorial.OnTutorialShow.Connect(
        this, &ShapeHolderTutorialObserverLogging::OnTutorialShow);
}

void ShapeHolderTutorialObserverLogging::Dispose() {
    _onTutorialShow.Reset();
}

// Logs on every signal from the tutorial and keeps no record of earlier ones, so showing it once
// or repeatedly is the tutorial's decision.
void ShapeHolderTutorialObserverLogging::OnTutorialShow() {
    _guard.Run([&] { _loggingService.Log("SafeBoxTutorialShow"); });
}

void IntroductionTutorialObserverLogging::Start() {
    _onTutorialShow = _introductionTutorialService.OnTutorialShow.Connect(
        this, &IntroductionTutorialObserverLogging::OnTutorialShow);
}

// After the reset a new Start can connect again; the tutorial service itself is left untouched.
void IntroductionTutorialObserverLogging::Dispose() {
    _onTutorialShow.Reset();
}

void IntroductionTutorialObserverLogging::OnTutorialShow() {
    _guard.Run([&] { _loggingService.Log("InstructionShow"); });
}

}  // namespace gridlet::analytics
