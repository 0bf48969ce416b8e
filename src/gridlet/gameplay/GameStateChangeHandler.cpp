#include "gridlet/gameplay/GameStateChangeHandler.h"

namespace gridlet::gameplay {

void GameStateChangeHandler::OnObjectInserted(interaction::IDropContainer* dropContainer) {
    engine::async::Forget(OnObjectInserted_async(dropContainer));
}

engine::async::Task<> GameStateChangeHandler::OnObjectInserted_async(
    interaction::IDropContainer* dropContainer) {
    // Copied into the frame: the token says whether this handler (and its scope) still exists
    // after each wait; the collaborators share that scope.
    const engine::async::CancellationToken alive = _lifetime.Token();
    GameStatusConditionNotifier* notifier = &_gameStatusConditionNotifier;
    persistence::GameSessionDataLoadService* session = &_gameSessionDataLoadService;

    co_await _gameBoardValidationController.ValidateComponents_async(dropContainer);
    alive.ThrowIfCancellationRequested();
    session->Save();
    co_await notifier->HandleState_async();
}

}  // namespace gridlet::gameplay
