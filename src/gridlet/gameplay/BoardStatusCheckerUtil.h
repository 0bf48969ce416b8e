#pragma once

#include <optional>
#include <vector>

#include "gridlet/gameplay/Shape.h"

namespace gridlet::gameplay {

class BoardCellContainer;

/// The placement rule: a shape fits when its whole mask rectangle lies on the board and every
/// block lands on an empty cell. Board coordinates are those of the cell under the first block.
class BoardStatusCheckerUtil {
  public:
    using Board = std::vector<BoardCellContainer*>;

    static bool IsShapeCanPlace(const Board& board, int onBoardFirstColumn, int onBoardFirstRow,
                                const Shape& shapeModel);
    /// On success `cells` holds the landing containers in the mask's row-major order; on failure
    /// it is empty.
    static bool IsShapeCanPlace(const Board& board, int onBoardFirstColumn, int onBoardFirstRow,
                                const Shape& shapeModel, std::vector<BoardCellContainer*>& cells);
    /// Tries every cell of the board as the first block's cell.
    static bool IsShapeCanBePlace(const Board& cellContainers, const Shape& shapeModel);
};

}  // namespace gridlet::gameplay
