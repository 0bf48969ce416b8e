/*
 * Queues a turn per drop and works the queue off in a single coroutine: the validators in order,
 * then the save and, a frame later, the status check. OnObjectInserting adds the turn;
 * OnObjectInserted marks it and starts the coroutine if none is running. `stepsDone` records how
 * far a turn has come, so that when the scope ends FinishPendingTurns can run the remaining steps
 * without waits.
 */
#include "gridlet/gameplay/GameStateChangeHandler.h"

#include <utility>

#include "engine/async/Waits.h"
#include "engine/core/Engine.h"

namespace gridlet::gameplay {

GameStateChangeHandler::GameStateChangeHandler(
    GameBoardValidationController& gameBoardValidationController,
    GameStatusConditionNotifier& gameStatusConditionNotifier,
    persistence::GameSessionDataLoadService& gameSessionDataLoadService,
    engine::async::ScopeWork& work)
    : _gameStatusConditionNotifier(gameStatusConditionNotifier),
      _gameBoardValidationController(gameBoardValidationController),
      _gameSessionDataLoadService(gameSessionDataLoadService),
      _work(work),
      _onEnding(work.OnEnding([this] { FinishPendingTurns(); })) {}

void GameStateChangeHandler::OnObjectInserting(interaction::IDropContainer* dropContainer) {
    _turns.push_back({dropContainer, false, 0, true});
}

void GameStateChangeHandler::StartUpPass() {
    // Marked as notified from the start, so no drop announcement can claim it.
    _turns.push_back({nullptr, true, 0, false});
    RunIfIdle();
}

void GameStateChangeHandler::RunIfIdle() {
    if (!_running) {
        _work.Spawn(RunTurns_async());
    }
}

void GameStateChangeHandler::OnObjectInserted(interaction::IDropContainer* dropContainer) {
    bool announced = false;
    // Claims the oldest unmarked turn for this container, so two drops into the same container are
    // matched in order.
    for (Turn& turn : _turns) {
        if (!turn.notified && turn.container == dropContainer) {
            turn.notified = true;
            announced = true;
            break;
        }
    }
    if (!announced) {
        _turns.push_back({dropContainer, true, 0, true});
    }
    RunIfIdle();
}

engine::async::Task<> GameStateChangeHandler::RunTurns_async() {
    _running = true;
    // Also when the scope's work ends and destroys this frame at a wait.
    struct Running {
        bool& flag;
        bool handedOver = false;
        ~Running() {
            // After a hand-over the flag belongs to the next pipeline; clearing it here would let
            // RunIfIdle start a second one beside it.
            if (!handedOver) {
                flag = false;
            }
        }
    } running{_running};
    const std::vector<IValidator*>& validators = _gameBoardValidationController.Validators();
    while (!_turns.empty()) {
        Turn& turn = _turns.front();
        try {
            while (turn.stepsDone < validators.size()) {
                co_await validators[turn.stepsDone]->Validate_async(turn.container);
                // Counted only after the wait, so a step cut off midway is run again by
                // FinishPendingTurns.
                ++turn.stepsDone;
            }
        } catch (const engine::async::OperationCanceled&) {
            // Cancellation keeps the turn and its count in the queue, unlike a failure, which
            // drops the turn.
            throw;
        } catch (...) {
            // That turn ends; the later ones run in a pipeline of their own.
            _turns.pop_front();
            if (!_turns.empty()) {
                running.handedOver = true;
                _work.Spawn(RunTurns_async());
            }
            throw;
        }
        // Copied because pop_front destroys the element that `turn` refers to.
        const bool save = turn.save;
        _turns.pop_front();
        if (!_turns.empty()) {
            continue;  // a later drop changed the board: its turn saves and judges
        }
        if (save) {
            _gameSessionDataLoadService.Save();
        }
        // The save is done by now, so a scope that ends during this wait skips only the status
        // check. If a drop arrives meanwhile, the check is left to its turn.
        co_await engine::async::NextFrame(_work.Token());
        if (_turns.empty()) {
            _gameStatusConditionNotifier.HandleState();
        }
    }
}

void GameStateChangeHandler::FinishPendingTurns() {
    if (_turns.empty()) {
        return;
    }
    const std::vector<IValidator*>& validators = _gameBoardValidationController.Validators();
    try {
        bool save = false;
        // Empties the queue before any validator runs. A turn with one step done out of three
        // resumes at index 1, and one save covers all the turns.
        for (Turn& turn : std::exchange(_turns, {})) {
            for (std::size_t step = turn.stepsDone; step < validators.size(); ++step) {
                validators[step]->Validate(turn.container);
            }
            save = save || turn.save;
        }
        if (save) {
            _gameSessionDataLoadService.Save();
        }
    } catch (const std::exception& e) {
        // The game is being left: say so, and leave the saved game as it was.
        engine::core::Engine::Current().GetLog().Exception(e);
    }
}

}  // namespace gridlet::gameplay
