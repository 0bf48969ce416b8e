#include "gridlet/screens/GameOverStatusObserver.h"

#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::screens {

void GameOverStatusObserver::OnGameOver() {
    const int score = _scoreController.Score().Value();
    const int best = _scoreController.BestScore().Value();
    ScreenService* screens = &_screenService;
    gameplay::IScoreController* scoreController = &_scoreController;
    gameplay::GameRestartService* restart = &_gameRestartService;
    auto onHome = [screens] {
        screens->RemoveScreen<UniversalGameScreen>();
        screens->RemoveScreen<GameOverScreen>();
        screens->CreateScreen<MainScreen>(true);
    };
    auto onRestart = [screens, scoreController, restart] {
        screens->RemoveScreen<GameOverScreen>();
        const bool below = scoreController->Score().Value() < scoreController->BestScore().Value();
        restart->Restart(below ? InGameScreen::GameOver : InGameScreen::GameOverNewRecord);
    };
    GameOverScreenConfig screenConfig(score, best, onHome, onRestart);
    _gameOverFlow.StartFlow(GameOverFlowConfig(1.f, screenConfig));
    _gameSessionDataLoadService.OnGameSessionFinished();
}

}  // namespace gridlet::screens
