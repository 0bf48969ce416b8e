/*
 * Gives the holder a fit test for the current board and then refreshes its background, either
 * after one frame or at once.
 */
#include "gridlet/gameplay/ShapeHolderValidator.h"

#include "engine/async/Waits.h"

namespace gridlet::gameplay {

engine::async::Task<> ShapeHolderValidator::Validate_async(
    interaction::IDropContainer* dropContainer) {
    co_await engine::async::NextFrame(_lifetime.Token());
    Validate(dropContainer);
}

void ShapeHolderValidator::Validate(interaction::IDropContainer*) {
    // Set before the refresh, so that the background can reflect it.
    _shapeHolder.SetIsShapeCanBeInserted(CanBePlacedOn(_gameBoard));
    _shapeHolder.InvalidateBackground();
}

}  // namespace gridlet::gameplay
