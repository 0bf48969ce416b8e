#include "gridlet/screens/GameOverStatusObserver.h"

#include <memory>

#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::screens {

void GameOverStatusObserver::OnGameOver() {
    if (_gameOver) {
        return;
    }
    _gameOver = true;
    const int score = _scoreController.Score().Value();
    const int best = _scoreController.BestScore().Value();
    // The callbacks live in the game-over screen, which is not of this scope: they reach the
    // scope's services only while its work has not ended (the game screen is still there).
    const engine::async::CancellationToken alive = _work.Token();
    ScreenService* screens = &_screenService;
    gameplay::IScoreController* scoreController = &_scoreController;
    gameplay::GameRestartService* restart = &_gameRestartService;
    bool* gameOver = &_gameOver;
    auto goHome = [screens] {
        screens->RemoveScreen<GameOverScreen>();
        if (screens->GetScreenFromOpened<MainScreen>() == nullptr) {
            screens->CreateScreen<MainScreen>(true);
        }
    };
    auto onHome = [screens, alive, goHome] {
        if (!alive.IsCancellationRequested()) {
            screens->RemoveScreen<UniversalGameScreen>();
        }
        goHome();
    };
    auto onRestart = [screens, alive, scoreController, restart, gameOver, goHome] {
        if (alive.IsCancellationRequested()) {
            goHome();
            return;
        }
        screens->RemoveScreen<GameOverScreen>();
        const bool below = scoreController->Score().Value() < scoreController->BestScore().Value();
        *gameOver = false;
        restart->Restart(below ? common::InGameScreen::GameOver
                               : common::InGameScreen::GameOverNewRecord);
    };
    common::GameOverScreenConfig screenConfig(score, best, onHome, onRestart);
    _work.Spawn(EndGame_async(GameOverFlowConfig(1.f, screenConfig)));
}

engine::async::Task<> GameOverStatusObserver::EndGame_async(GameOverFlowConfig config) {
    // Spawned into the scope's work: if the game is left during the alert, this ends at its
    // wait and the saved game stays.
    co_await _gameOverFlow.Flow_async(std::move(config));
    _gameOverScreen = _screenService.GetScreenFromOpened<GameOverScreen>();
    _gameSessionDataLoadService.OnGameSessionFinished();
}

void GameOverStatusObserver::CloseGameOverScreen() {
    if (ScreenView* screen = _gameOverScreen.Get();
        screen != nullptr && _screenService.IsOpen(screen)) {
        engine::async::Forget(_screenService.DestroyScreen(screen));
    }
}

}  // namespace gridlet::screens
