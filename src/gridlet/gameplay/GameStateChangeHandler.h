#pragma once

#include <cstddef>
#include <deque>

#include "engine/async/Cancellation.h"
#include "engine/async/ScopeWork.h"
#include "engine/async/Task.h"
#include "gridlet/gameplay/GameBoardValidationController.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/interaction/DragAndDropInterfaces.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"

namespace gridlet::gameplay {

/// Runs the turn pipeline after every successful drop: validators, save, status check.
///
/// One turn at a time: a drop made while an earlier turn still runs waits for it, and only the
/// last turn of such a run saves and judges the board (an earlier one would see the later
/// drop's full lines still on the board). Leaving the game (the scope's work ends: Home,
/// quitting) finishes the pending turns at once and saves, without the status check.
class GameStateChangeHandler final : public interaction::IObjectInsertedListener {
  public:
    GameStateChangeHandler(GameBoardValidationController& gameBoardValidationController,
                           GameStatusConditionNotifier& gameStatusConditionNotifier,
                           persistence::GameSessionDataLoadService& gameSessionDataLoadService,
                           engine::async::ScopeWork& work);
    GameStateChangeHandler(const GameStateChangeHandler&) = delete;
    GameStateChangeHandler& operator=(const GameStateChangeHandler&) = delete;

    void OnObjectInserting(interaction::IDropContainer* dropContainer) override;
    /// Starts the pipeline when none runs. A failure in one of its steps ends that drop's turn
    /// and goes to the handler of unobserved failures; the turns after it still run.
    void OnObjectInserted(interaction::IDropContainer* dropContainer) override;

    /// The pass when a game screen starts, as a turn of the queue: the validators without a
    /// drop, then the status check; it saves nothing. A drop made meanwhile waits for it.
    void StartUpPass();

    /// A turn (a drop's or the start-up pass) has not finished yet.
    bool HasPendingTurn() const { return !_turns.empty(); }

  private:
    struct Turn {
        interaction::IDropContainer* container;
        bool notified;
        std::size_t stepsDone;
        bool save;  // false for the start-up pass
    };
    void RunIfIdle();

    engine::async::Task<> RunTurns_async();
    void FinishPendingTurns();

    GameStatusConditionNotifier& _gameStatusConditionNotifier;
    GameBoardValidationController& _gameBoardValidationController;
    persistence::GameSessionDataLoadService& _gameSessionDataLoadService;
    engine::async::ScopeWork& _work;
    std::deque<Turn> _turns;  // oldest first; references stay valid while turns are added
    bool _running = false;
    engine::async::CancellationRegistration _onEnding;
};

}  // namespace gridlet::gameplay
