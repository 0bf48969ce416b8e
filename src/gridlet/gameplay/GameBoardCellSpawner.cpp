/*
 * Creates a cell view from the template under the given container's cell parent, names it and
 * places it there through the cell's own placing animation.
 */
#include "gridlet/gameplay/GameBoardCellSpawner.h"

#include <stdexcept>

#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/interaction/ShapeCell.h"

namespace gridlet::gameplay {

void GameBoardCellSpawner::SpawnTo(BoardCellContainer& cellContainer) {
    engine::scene::SceneObject& parent = cellContainer.CellContainer().GetObject();
    auto* cell = _cellTemplate.Instantiate<interaction::ShapeCell>(GetScene(), &parent);
    // Checked before naming and placing, since both go through the component.
    if (cell == nullptr) {
        throw std::logic_error("The board's cell template '" + _cellTemplate.Name() +
                               "' has no ShapeCell.");
    }
    // "0-0" is a valid cell name of the row-column form.
    cell->GetObject().SetName("0-0");
    cell->PlayPlaceToBoardAnimation(cellContainer.CellContainer(), 0);
}

}  // namespace gridlet::gameplay
