/*
 * Previews where a dragged shape would land and which rows and columns it would complete.
 * Highlight runs both steps on the same landing containers. Landing marks are cleared over the
 * whole board, while line marks are cleared from the list in _boardCellContainers, which keeps
 * growing until RemoveBlockContainerHighlighting empties it.
 */
#include "gridlet/gameplay/BoardHighlightingManager.h"

#include <algorithm>
#include <set>

#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/interaction/ShapeCell.h"

namespace gridlet::gameplay {

void BoardHighlightingManager::HighlightCells(
    const std::vector<BoardCellContainer*>& containersToReceiveShape,
    const std::vector<interaction::ShapeCell*>& shapeCells) {
    // Containers and shape cells are matched by index, so both must be in the same order. The loop
    // stops at the shorter vector: four containers and three cells mark three containers.
    for (std::size_t k = 0; k < containersToReceiveShape.size() && k < shapeCells.size(); ++k) {
        containersToReceiveShape[k]->SetHighlightEmptyContainer(shapeCells[k]->TextureRotation());
    }
}

void BoardHighlightingManager::TryHighlightLineAsPreComboState(
    const std::vector<BoardCellContainer*>& containersToReceiveShape) {
    const auto& board = _boardCellContainersProvider.CellContainers();
    for (BoardCellContainer* c : board) {
        c->RemoveHighlightBlock();
    }
    // Sets, so that each line is tested once: a shape on row 2, columns 4 to 6, gives one row and
    // three columns.
    std::set<int> rows;
    std::set<int> columns;
    for (const BoardCellContainer* c : containersToReceiveShape) {
        rows.insert(c->Row);
        columns.insert(c->Column);
    }
    const auto isLanding = [&](const BoardCellContainer* c) {
        return std::find(containersToReceiveShape.begin(), containersToReceiveShape.end(), c) !=
               containersToReceiveShape.end();
    };
    // indexOf turns a step along the line into a board index: row 2 gives 18 to 26, column 4 gives
    // 4, 13 and so on to 76. One length serves both directions because the board is 9 by 9.
    const auto collectIfComplete = [&](auto indexOf) {
        std::vector<BoardCellContainer*> line;
        for (int k = 0; k < TOTAL_COLUMNS; ++k) {
            line.push_back(board[indexOf(k)]);
        }
        // The shape is not on the board yet, so its landing containers have to count as filled.
        if (std::all_of(line.begin(), line.end(),
                        [&](auto* c) { return isLanding(c) || c->IsFilled(); })) {
            _boardCellContainers.insert(_boardCellContainers.end(), line.begin(), line.end());
        }
    };
    for (int row : rows) {
        collectIfComplete([row](int k) { return row * TOTAL_COLUMNS + k; });
    }
    for (int column : columns) {
        collectIfComplete([column](int k) { return k * TOTAL_COLUMNS + column; });
    }
    for (BoardCellContainer* c : _boardCellContainers) {
        c->HighlightBlock();
    }
}

void BoardHighlightingManager::Highlight(
    const std::vector<BoardCellContainer*>& containersToReceiveShape,
    const std::vector<interaction::ShapeCell*>& shapeCells) {
    HighlightCells(containersToReceiveShape, shapeCells);
    TryHighlightLineAsPreComboState(containersToReceiveShape);
}

void BoardHighlightingManager::RemoveEmptyContainerHighlighting() {
    for (BoardCellContainer* c : _boardCellContainersProvider.CellContainers()) {
        c->RemoveEmptyContainerHighlight();
    }
}

void BoardHighlightingManager::RemoveBlockContainerHighlighting() {
    for (BoardCellContainer* c : _boardCellContainers) {
        c->RemoveHighlightBlock();
    }
    _boardCellContainers.clear();
}

}  // namespace gridlet::gameplay
