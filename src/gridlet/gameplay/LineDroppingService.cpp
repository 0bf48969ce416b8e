/*
 * Asks the combo handler for full lines, reports their counts to the score controller and then
 * destroys their cells; with no full line it only reports that the move had no combo.
 */
#include "gridlet/gameplay/LineDroppingService.h"

#include "gridlet/gameplay/BoardCellContainer.h"

namespace gridlet::gameplay {

void LineDroppingService::CheckBoard(const std::vector<BoardCellContainer*>& cellContainers) {
    std::vector<BoardLine> rows;
    std::vector<BoardLine> columns;
    if (!_comboHandler.TryPerformCombo(cellContainers, rows, columns)) {
        _scoreController.DoOnNoCombo();
        return;
    }
    // The move is scored before any cell goes.
    _scoreController.DoOnCombo(static_cast<int>(columns.size()), static_cast<int>(rows.size()));
    for (const auto* lines : {&rows, &columns}) {
        for (const BoardLine& line : *lines) {
            // A cell where a full row crosses a full column is reached twice, so DestroyCell has
            // to accept a repeated call.
            for (BoardCellContainer* c : line) {
                c->DestroyCell(_gameBoard.DestroyPool());
            }
        }
    }
}

}  // namespace gridlet::gameplay
