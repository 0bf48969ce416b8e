#include "gridlet/gameplay/BoardValidator.h"

#include "engine/async/Waits.h"
#include "gridlet/gameplay/BoardPresenter.h"

namespace gridlet::gameplay {

engine::async::Task<> BoardValidator::Validate_async(interaction::IDropContainer* dropContainer) {
    // The board's drop container is the presenter; the cast is made before the wait, while the
    // container is certainly alive.
    const bool ontoBoard = dynamic_cast<BoardPresenter*>(dropContainer) != nullptr;
    co_await engine::async::NextFrame(_lifetime.Token());
    if (ontoBoard) {
        _lineDroppingService.CheckBoard(_gameBoard.CellContainers());
    }
}

}  // namespace gridlet::gameplay
