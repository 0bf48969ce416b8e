#include "gridlet/gameplay/BoardValidator.h"

#include "engine/async/Waits.h"
#include "gridlet/gameplay/BoardPresenter.h"

namespace gridlet::gameplay {

engine::async::Task<> BoardValidator::Validate_async(interaction::IDropContainer* dropContainer) {
    co_await engine::async::NextFrame(_lifetime.Token());
    Validate(dropContainer);
}

void BoardValidator::Validate(interaction::IDropContainer* dropContainer) {
    // The board's drop container is the presenter; the containers live in this scope.
    if (dynamic_cast<BoardPresenter*>(dropContainer) != nullptr) {
        _lineDroppingService.CheckBoard(_gameBoard.CellContainers());
    }
}

}  // namespace gridlet::gameplay
