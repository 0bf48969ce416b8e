/*
 * Puts the search for full lines behind an interface, so callers need not know the concrete class;
 * lines are handed back as lists of pointers to the board's own cells.
 */
#pragma once

#include <vector>

namespace gridlet::gameplay {

class BoardCellContainer;

using BoardLine = std::vector<BoardCellContainer*>;

class IComboHandler {
  public:
    virtual ~IComboHandler() = default;
    /// Full rows by increasing row, full columns by increasing column; true when any.
    virtual bool TryPerformCombo(const std::vector<BoardCellContainer*>& board,
                                 std::vector<BoardLine>& rowsComboLines,
                                 std::vector<BoardLine>& columnsComboLines) = 0;
};

class ComboHandler final : public IComboHandler {
  public:
    bool TryPerformCombo(const std::vector<BoardCellContainer*>& board,
                         std::vector<BoardLine>& rowsComboLines,
                         std::vector<BoardLine>& columnsComboLines) override;
    // An empty line counts as full, since no cell in it is unfilled.
    static bool IsComboLine(const BoardLine& line);
};

}  // namespace gridlet::gameplay
