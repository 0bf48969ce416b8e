#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "gridlet/gameplay/GameBoardValidationController.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/interaction/DragAndDropInterfaces.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"

namespace gridlet::gameplay {

/// Starts the turn pipeline after every successful drop: validators, save, status check.
class GameStateChangeHandler final : public interaction::IObjectInsertedListener {
  public:
    GameStateChangeHandler(GameBoardValidationController& gameBoardValidationController,
                           GameStatusConditionNotifier& gameStatusConditionNotifier,
                           persistence::GameSessionDataLoadService& gameSessionDataLoadService)
        : _gameStatusConditionNotifier(gameStatusConditionNotifier),
          _gameBoardValidationController(gameBoardValidationController),
          _gameSessionDataLoadService(gameSessionDataLoadService) {}
    ~GameStateChangeHandler() override { _lifetime.Cancel(); }
    GameStateChangeHandler(const GameStateChangeHandler&) = delete;
    GameStateChangeHandler& operator=(const GameStateChangeHandler&) = delete;

    /// Fire and forget: each drop runs its own pipeline, and a failure in one of its steps ends
    /// that pipeline and goes to the handler of unobserved failures.
    void OnObjectInserted(interaction::IDropContainer* dropContainer) override;
    engine::async::Task<> OnObjectInserted_async(interaction::IDropContainer* dropContainer);

  private:
    GameStatusConditionNotifier& _gameStatusConditionNotifier;
    GameBoardValidationController& _gameBoardValidationController;
    persistence::GameSessionDataLoadService& _gameSessionDataLoadService;
    engine::async::CancellationSource _lifetime;  // cancelled on destruction
};

}  // namespace gridlet::gameplay
