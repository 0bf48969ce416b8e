/*
 * Finds the full rows and columns of the board in one pass, leaving the cells unchanged. Both
 * directions are judged on the same board state, so a cell where a full row and a full column
 * cross is listed in both.
 */
#include "gridlet/gameplay/ComboHandler.h"

#include <algorithm>

#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/gameplay/BoardInterfaces.h"

namespace gridlet::gameplay {

bool ComboHandler::TryPerformCombo(const std::vector<BoardCellContainer*>& board,
                                   std::vector<BoardLine>& rowsComboLines,
                                   std::vector<BoardLine>& columnsComboLines) {
    rowsComboLines.clear();
    columnsComboLines.clear();
    for (int i = 0; i < TOTAL_ROWS; ++i) {
        BoardLine row;
        BoardLine column;
        for (int k = 0; k < TOTAL_COLUMNS; ++k) {
            // One index serves as row number and column number, which needs a square board: with i
            // = 2 and k = 5 the row takes the cell at row 2, column 5, and the column takes the
            // one at row 5, column 2.
            row.push_back(board[i * TOTAL_COLUMNS + k]);
            column.push_back(board[k * TOTAL_COLUMNS + i]);
        }
        if (IsComboLine(row)) {
            rowsComboLines.push_back(std::move(row));
        }
        if (IsComboLine(column)) {
            columnsComboLines.push_back(std::move(column));
        }
    }
    return !rowsComboLines.empty() || !columnsComboLines.empty();
}

bool ComboHandler::IsComboLine(const BoardLine& line) {
    return std::all_of(line.begin(), line.end(),
                       [](const BoardCellContainer* c) { return c->IsFilled(); });
}

}  // namespace gridlet::gameplay
