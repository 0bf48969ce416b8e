/*
 * Decides whether a shape fits by working back from the first block's cell to the mask's top-left
 * corner, then walking the mask over the board. The public checks share that one walk and differ
 * in what they do with the landing cells and in how many anchors they try. The board must be a
 * full row-major list, because cells are found by index.
 */
#include "gridlet/gameplay/BoardStatusCheckerUtil.h"

#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/gameplay/BoardInterfaces.h"

namespace gridlet::gameplay {

namespace {

template <class OnBlock>
bool Fits(const BoardStatusCheckerUtil::Board& board, int firstColumn, int firstRow,
          const Shape& shape, OnBlock&& onBlock) {
    // The given cell lies under the first block, not under the mask's corner: with the first block
    // at relative column 1, board column 4 puts the corner at column 3, and board column 0 gives
    // -1, which is refused below.
    const int originRow = firstRow - shape.FirstRelativeRow();
    const int originColumn = firstColumn - shape.FirstRelativeColumn();
    // Serves rows and columns alike, so it relies on a square board.
    const int last = TOTAL_ROWS - 1;
    if (originRow > last || originColumn > last || originRow < 0 || originColumn < 0) {
        return false;
    }
    const ShapeMask& mask = shape.Mask();
    for (int i = 0; i < mask.Rows(); ++i) {
        for (int j = 0; j < mask.Columns(); ++j) {
            // Zeros count too: the whole mask rectangle must lie on the board.
            if (originColumn + j > last || originRow + i > last) {
                return false;
            }
            if (mask.At(i, j) != 0) {
                BoardCellContainer* container =
                    board[(originRow + i) * TOTAL_COLUMNS + originColumn + j];
                if (container->IsFilled()) {
                    return false;
                }
                // Runs before the rest of the mask is checked, so the callback may see some cells
                // of a shape that fails later.
                onBlock(container);
            }
        }
    }
    return true;
}

}  // namespace

bool BoardStatusCheckerUtil::IsShapeCanPlace(const Board& board, int onBoardFirstColumn,
                                             int onBoardFirstRow, const Shape& shapeModel) {
    return Fits(board, onBoardFirstColumn, onBoardFirstRow, shapeModel, [](BoardCellContainer*) {});
}

bool BoardStatusCheckerUtil::IsShapeCanPlace(const Board& board, int onBoardFirstColumn,
                                             int onBoardFirstRow, const Shape& shapeModel,
                                             std::vector<BoardCellContainer*>& cells) {
    cells.clear();
    const bool fits = Fits(board, onBoardFirstColumn, onBoardFirstRow, shapeModel,
                           [&cells](BoardCellContainer* c) { cells.push_back(c); });
    if (!fits) {
        cells.clear();
    }
    return fits;
}

bool BoardStatusCheckerUtil::IsShapeCanBePlace(const Board& cellContainers,
                                               const Shape& shapeModel) {
    // Stops at the first cell that works; an empty list gives false.
    for (BoardCellContainer* container : cellContainers) {
        if (IsShapeCanPlace(cellContainers, container->Column, container->Row, shapeModel)) {
            return true;
        }
    }
    return false;
}

}  // namespace gridlet::gameplay
