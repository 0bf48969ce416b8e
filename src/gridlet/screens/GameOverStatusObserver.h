#pragma once

#include "engine/di/EntryPoints.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/gameplay/RestartService.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/screens/GameOverFlow.h"
#include "gridlet/screens/ScreenService.h"

namespace gridlet::screens {

/// Ends the game when no move is left: stores the best score, clears the saved game and runs
/// the alert and the game-over screen.
class GameOverStatusObserver final : public engine::di::IStartable, public engine::di::IDisposable {
  public:
    GameOverStatusObserver(gameplay::GameStatusConditionNotifier& gameStatusConditionNotifier,
                           GameOverFlow& gameOverFlow, gameplay::IScoreController& scoreController,
                           ScreenService& screenService,
                           gameplay::GameRestartService& gameRestartService,
                           persistence::GameSessionDataLoadService& gameSessionDataLoadService)
        : _gameStatusConditionNotifier(gameStatusConditionNotifier),
          _gameOverFlow(gameOverFlow),
          _scoreController(scoreController),
          _screenService(screenService),
          _gameRestartService(gameRestartService),
          _gameSessionDataLoadService(gameSessionDataLoadService) {}

    void Start() override {
        _gameStatusConditionNotifier.OnGameOverStateEvent.Subscribe(
            this, &GameOverStatusObserver::OnGameOver);
    }
    void Dispose() override {
        _gameStatusConditionNotifier.OnGameOverStateEvent.Unsubscribe(
            this, &GameOverStatusObserver::OnGameOver);
    }
    void OnGameOver();

  private:
    gameplay::GameStatusConditionNotifier& _gameStatusConditionNotifier;
    GameOverFlow& _gameOverFlow;
    gameplay::IScoreController& _scoreController;
    ScreenService& _screenService;
    gameplay::GameRestartService& _gameRestartService;
    persistence::GameSessionDataLoadService& _gameSessionDataLoadService;
};

}  // namespace gridlet::screens
