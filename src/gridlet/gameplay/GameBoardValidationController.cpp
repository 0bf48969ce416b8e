#include "gridlet/gameplay/GameBoardValidationController.h"

namespace gridlet::gameplay {

engine::async::Task<> GameBoardValidationController::ValidateComponents_async(
    interaction::IDropContainer* dropContainer) {
    // The frame keeps its own copy: after a wait it reads nothing of this controller. The
    // validators share its scope; when the scope goes, their waits end the whole chain.
    const std::vector<IValidator*> validators = _validators;
    for (IValidator* validator : validators) {
        co_await validator->Validate_async(dropContainer);
    }
}

}  // namespace gridlet::gameplay
