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

using screens::InGameScreen;

GameScreenPresence GameScreenPresence::Of(screens::ScreenService& screenService,
                                          screens::UniversalGameScreen& screen) {
    engine::scene::Weak<screens::ScreenView> weak(&screen);
    return GameScreenPresence([&screenService, weak] { return screenService.IsOpen(weak.Get()); });
}

void ComboAndScreenObserverLogging::Start() {
    _scoreController.ComboEvent().Subscribe(this, &ComboAndScreenObserverLogging::OnCombo);
}

void ComboAndScreenObserverLogging::Dispose() {
    _scoreController.ComboEvent().Unsubscribe(this, &ComboAndScreenObserverLogging::OnCombo);
}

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
    _gamesEventsHolder.GameOverScreen_NoMoreMoves_Show_Event.Subscribe(
        this, &GameOverScreenObserverLogging::OnNoMoreMoves);
    _gamesEventsHolder.GameOverScreen_Show_Event.Subscribe(
        this, &GameOverScreenObserverLogging::OnGameOverShow);
}

void GameOverScreenObserverLogging::Dispose() {
    _gamesEventsHolder.GameOverScreen_NoMoreMoves_Show_Event.Unsubscribe(
        this, &GameOverScreenObserverLogging::OnNoMoreMoves);
    _gamesEventsHolder.GameOverScreen_Show_Event.Unsubscribe(
        this, &GameOverScreenObserverLogging::OnGameOverShow);
}

void GameOverScreenObserverLogging::OnNoMoreMoves() {
    if (_presence.IsOpen()) {
        _guard.Run([&] { _loggingService.Log("NoMoreMovesToastShow"); });
    }
}

void GameOverScreenObserverLogging::OnGameOverShow(screens::GameOverScreenConfig config) {
    if (!_presence.IsOpen()) {
        return;
    }
    _guard.Run([&] {
        if (config.Score < config.BestScore) {
            AnalyticLoggingData::SetGameOverWithBestScoreTimesInRow(0);
            _loggingService.Log("GameOverDialogShow", "score", ScoreInterval(config.Score),
                                "bestScore", ScoreInterval(config.BestScore));
            return;
        }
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
    _gamesEventsHolder.GameOverScreen_HomeButton_Pressed.Subscribe(
        this, &GameOverButtonsObserverLogging::OnHome);
    _gamesEventsHolder.GameOverScreen_RestartButton_Pressed.Subscribe(
        this, &GameOverButtonsObserverLogging::OnRestart);
}

void GameOverButtonsObserverLogging::Dispose() {
    _gamesEventsHolder.GameOverScreen_HomeButton_Pressed.Unsubscribe(
        this, &GameOverButtonsObserverLogging::OnHome);
    _gamesEventsHolder.GameOverScreen_RestartButton_Pressed.Unsubscribe(
        this, &GameOverButtonsObserverLogging::OnRestart);
}

namespace {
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
    _screenService.CurrentScreen().Subscribe(this,
                                             &NewBestScoreShowObserverLogging::OnScreenChanged);
}

void NewBestScoreShowObserverLogging::Dispose() {
    _screenService.CurrentScreen().Unsubscribe(this,
                                               &NewBestScoreShowObserverLogging::OnScreenChanged);
}

void NewBestScoreShowObserverLogging::OnScreenChanged(screens::ScreenView* screen) {
    if (dynamic_cast<screens::InGameBestScoreScreen*>(screen) != nullptr && _presence.IsOpen()) {
        _guard.Run([&] { _loggingService.Log("GameScreenNewBestShow"); });
    }
}

void ShapeHolderObserverLogging::Start() {
    _shapeHolder.OnShapePlaced().Subscribe(this, &ShapeHolderObserverLogging::OnShapePlaced);
    _screenService.CurrentScreen().Subscribe(this, &ShapeHolderObserverLogging::OnScreenChanged);
}

void ShapeHolderObserverLogging::Dispose() {
    _shapeHolder.OnShapePlaced().Unsubscribe(this, &ShapeHolderObserverLogging::OnShapePlaced);
    _screenService.CurrentScreen().Unsubscribe(this, &ShapeHolderObserverLogging::OnScreenChanged);
}

void ShapeHolderObserverLogging::OnShapePlaced() {
    _guard.Run([&] {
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

void ShapeHolderObserverLogging::PreRestart(InGameScreen screen) {
    // A restart from the game-over screen was counted when that screen appeared.
    if (screen == InGameScreen::ConfirmationRestart) {
        _guard.Run([&] { SendSessionCount(); });
    }
}

void ShapeHolderObserverLogging::SendSessionCount() {
    _loggingService.Log("SafeBoxUsedCountPerSession", "times",
                        std::to_string(AnalyticLoggingData::SafeBoxUsedInSessionCount()));
    AnalyticLoggingData::SetSafeBoxUsedInSessionCount(0);
}

void ShapeHolderTookOutObserverLogging::Start() {
    _dragAndDropEngine.OnShapeLeftContainer.Subscribe(
        this, &ShapeHolderTookOutObserverLogging::OnShapeLeftContainer);
}

void ShapeHolderTookOutObserverLogging::Dispose() {
    _dragAndDropEngine.OnShapeLeftContainer.Unsubscribe(
        this, &ShapeHolderTookOutObserverLogging::OnShapeLeftContainer);
}

void ShapeHolderTookOutObserverLogging::OnShapeLeftContainer(
    interaction::IPickUpContainer* container) {
    if (container != nullptr &&
        dynamic_cast<interaction::IShapeHolder*>(container) == &_shapeHolder) {
        _guard.Run([&] { _loggingService.Log("SafeBoxBlockIsTookOut"); });
    }
}

void ShapeHolderTutorialObserverLogging::Start() {
    _shapeHolderTutorial.OnTutorialShow.Subscribe(
        this, &ShapeHolderTutorialObserverLogging::OnTutorialShow);
}

void ShapeHolderTutorialObserverLogging::Dispose() {
    _shapeHolderTutorial.OnTutorialShow.Unsubscribe(
        this, &ShapeHolderTutorialObserverLogging::OnTutorialShow);
}

void ShapeHolderTutorialObserverLogging::OnTutorialShow() {
    _guard.Run([&] { _loggingService.Log("SafeBoxTutorialShow"); });
}

void IntroductionTutorialObserverLogging::Start() {
    _introductionTutorialService.OnTutorialShow.Subscribe(
        this, &IntroductionTutorialObserverLogging::OnTutorialShow);
}

void IntroductionTutorialObserverLogging::Dispose() {
    _introductionTutorialService.OnTutorialShow.Unsubscribe(
        this, &IntroductionTutorialObserverLogging::OnTutorialShow);
}

void IntroductionTutorialObserverLogging::OnTutorialShow() {
    _guard.Run([&] { _loggingService.Log("InstructionShow"); });
}

}  // namespace gridlet::analytics
