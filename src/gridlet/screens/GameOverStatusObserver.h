#pragma once

#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/gameplay/RestartService.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/screens/GameOverFlow.h"
#include "gridlet/screens/ScreenService.h"

namespace gridlet::screens {

/// Ends the game when no move is left, once per game: runs the alert and the game-over screen,
/// and stores the best score and clears the saved game when the game-over screen opens. A game
/// left during the alert is still saved, so the next Play ends it again.
class GameOverStatusObserver final : public engine::di::IStartable, public engine::di::IDisposable {
  public:
    GameOverStatusObserver(gameplay::GameStatusConditionNotifier& gameStatusConditionNotifier,
                           GameOverFlow& gameOverFlow, gameplay::IScoreController& scoreController,
                           ScreenService& screenService,
                           gameplay::GameRestartService& gameRestartService,
                           persistence::GameSessionDataLoadService& gameSessionDataLoadService,
                           engine::async::ScopeWork& work)
        : _gameStatusConditionNotifier(gameStatusConditionNotifier),
          _gameOverFlow(gameOverFlow),
          _scoreController(scoreController),
          _screenService(screenService),
          _gameRestartService(gameRestartService),
          _gameSessionDataLoadService(gameSessionDataLoadService),
          _work(work),
          _onEnding(work.OnEnding([this] { CloseGameOverScreen(); })) {}

    void Start() override {
        _onGameOver = _gameStatusConditionNotifier.OnGameOverStateEvent.Connect(
            this, &GameOverStatusObserver::OnGameOver);
    }
    void Dispose() override { _onGameOver.Reset(); }
    void OnGameOver();

  private:
    engine::async::Task<> EndGame_async(GameOverFlowConfig config);
    /// Leaving the game takes its game-over screen with it.
    void CloseGameOverScreen();

    gameplay::GameStatusConditionNotifier& _gameStatusConditionNotifier;
    GameOverFlow& _gameOverFlow;
    gameplay::IScoreController& _scoreController;
    ScreenService& _screenService;
    gameplay::GameRestartService& _gameRestartService;
    persistence::GameSessionDataLoadService& _gameSessionDataLoadService;
    engine::async::ScopeWork& _work;
    bool _gameOver = false;  // until the restart that starts the next game
    engine::scene::Weak<ScreenView> _gameOverScreen;
    engine::async::CancellationRegistration _onEnding;
    engine::core::Subscription _onGameOver;
};

}  // namespace gridlet::screens
