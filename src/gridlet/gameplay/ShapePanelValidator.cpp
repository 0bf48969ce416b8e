/*
 * Deals new shapes when the panel is empty, otherwise reorders those left, and then applies the
 * fit test for the current board.
 */
#include "gridlet/gameplay/ShapePanelValidator.h"

#include "engine/async/Waits.h"

namespace gridlet::gameplay {

engine::async::Task<> ShapePanelValidator::Validate_async(
    interaction::IDropContainer* dropContainer) {
    co_await engine::async::NextFrame(_lifetime.Token());
    Validate(dropContainer);
}

void ShapePanelValidator::Validate(interaction::IDropContainer*) {
    if (_shapePanel.IsAllContainersEmpty()) {
        _shapeGenerationManager.FillRandomShapes();
    } else {
        _shapePanel.ReorderShapes();
    }
    // Comes last so that freshly dealt shapes are covered too.
    _shapePanel.SetIsShapeCanBeInserted(CanBePlacedOn(_gameBoard));
}

}  // namespace gridlet::gameplay
