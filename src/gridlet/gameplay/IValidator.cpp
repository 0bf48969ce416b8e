/*
 * Turns the board into a fit test for single shapes.
 */
#include "gridlet/gameplay/IValidator.h"

#include "gridlet/gameplay/BoardStatusCheckerUtil.h"

namespace gridlet::gameplay {

interaction::ShapePredicate CanBePlacedOn(IGameBoard& gameBoard) {
    // Captured by reference, so the board must outlive every copy of the predicate.
    return [&gameBoard](const Shape& shapeModel) {
        return BoardStatusCheckerUtil::IsShapeCanBePlace(gameBoard.CellContainers(), shapeModel);
    };
}

}  // namespace gridlet::gameplay
