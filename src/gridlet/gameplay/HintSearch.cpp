/*
 * Searches for the best placement on a board held as one bit mask per row, bit c standing for
 * column c, so that fit, placement and line tests become shifts and ands. Find tries each
 * candidate at each origin, places it on a copy, clears the full lines and scores the result.
 * Shape masks use the same bit order, which lets a shift by the origin column line them up.
 */
#include "gridlet/gameplay/HintSearch.h"

#include <bit>

#include "gridlet/gameplay/BoardCellContainer.h"

namespace gridlet::gameplay {

namespace {

constexpr std::uint16_t kFullRow = 0x1FF;
// Outweighs any raggedness: a shut-in cell costs 4 + 20 = 24, and at most 41 such cells fit on the
// board, giving 984. A placement with one more line therefore always scores higher.
constexpr int kLineScore = 1000;
constexpr int kShutInCost = 20;

}  // namespace

HintCandidate::HintCandidate(const ShapeMask& mask) : Rows(mask.Rows()), Columns(mask.Columns()) {
    for (int r = 0; r < Rows && r < static_cast<int>(MaskRows.size()); ++r) {
        for (int c = 0; c < Columns; ++c) {
            if (mask.At(r, c) != 0) {
                MaskRows[r] |= static_cast<std::uint16_t>(1u << c);
            }
        }
    }
}

BoardRows HintSearch::RowsOf(const std::vector<BoardCellContainer*>& board) {
    BoardRows rows{};
    for (const BoardCellContainer* cell : board) {
        if (cell->IsFilled()) {
            rows[cell->Row] |= static_cast<std::uint16_t>(1u << cell->Column);
        }
    }
    return rows;
}

bool HintSearch::Fits(const BoardRows& board, const HintCandidate& shape, int originRow,
                      int originColumn) {
    // Checked first, so that the row index below stays in range and the shifted bits stay within
    // the nine columns.
    if (originRow < 0 || originColumn < 0 || originRow + shape.Rows > 9 ||
        originColumn + shape.Columns > 9) {
        return false;
    }
    for (int r = 0; r < shape.Rows; ++r) {
        // A two-block row 0b11 at origin column 7 becomes 0x180; a board row of 0x100 shares a bit
        // with it, so the shape doesn't fit.
        if ((board[originRow + r] & (shape.MaskRows[r] << originColumn)) != 0) {
            return false;
        }
    }
    return true;
}

// Tries origins row by row from the top; both outputs stay untouched when nothing fits.
bool HintSearch::FirstFit(const BoardRows& board, const HintCandidate& shape, int& originRow,
                          int& originColumn) {
    for (int r = 0; r + shape.Rows <= 9; ++r) {
        for (int c = 0; c + shape.Columns <= 9; ++c) {
            if (Fits(board, shape, r, c)) {
                originRow = r;
                originColumn = c;
                return true;
            }
        }
    }
    return false;
}

// Expects an origin that Fits has accepted. Full lines are counted but stay filled in the result;
// Find clears them itself.
BoardRows HintSearch::Place(const BoardRows& board, const HintCandidate& shape, int originRow,
                            int originColumn, int& lines) {
    BoardRows after = board;
    for (int r = 0; r < shape.Rows; ++r) {
        after[originRow + r] |= static_cast<std::uint16_t>(shape.MaskRows[r] << originColumn);
    }
    std::uint16_t fullColumns = kFullRow;
    std::uint16_t fullRows = 0;
    for (int r = 0; r < 9; ++r) {
        fullColumns &= after[r];
        if (after[r] == kFullRow) {
            fullRows |= static_cast<std::uint16_t>(1u << r);
        }
    }
    lines = std::popcount(fullRows) + std::popcount(fullColumns);
    return after;
}

// Counts, for each empty cell, the sides closed by a filled cell or the edge, plus an extra cost
// when all four are. An empty board costs 36, from its edges alone; a single hole in a full board
// costs 24.
int HintSearch::Raggedness(const BoardRows& board) {
    int cost = 0;
    for (int r = 0; r < 9; ++r) {
        const unsigned row = board[r];
        const unsigned empty = ~row & kFullRow;
        // A neighbour that is filled, or off the board.
        const unsigned leftShut = ((row << 1) | 1u) & kFullRow;
        const unsigned rightShut = (row >> 1) | 0x100u;
        const unsigned upShut = r == 0 ? kFullRow : board[r - 1];
        const unsigned downShut = r == 8 ? kFullRow : board[r + 1];
        cost += std::popcount(empty & leftShut) + std::popcount(empty & rightShut) +
                std::popcount(empty & upShut) + std::popcount(empty & downShut);
        cost += kShutInCost * std::popcount(empty & leftShut & rightShut & upShut & downShut);
    }
    return cost;
}

Hint HintSearch::Find(const BoardRows& board, const std::vector<HintCandidate>& candidates,
                      int panelCount, bool holderEmpty) {
    Hint best;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        const HintCandidate& shape = candidates[i];
        for (int r = 0; r + shape.Rows <= 9; ++r) {
            for (int c = 0; c + shape.Columns <= 9; ++c) {
                if (!Fits(board, shape, r, c)) {
                    continue;
                }
                int lines = 0;
                BoardRows after = Place(board, shape, r, c, lines);
                if (lines > 0) {
                    // Full columns are worked out before any row is cleared, since a row set to 0
                    // would take every column out of the result.
                    std::uint16_t fullColumns = kFullRow;
                    for (std::uint16_t row : after) {
                        fullColumns &= row;
                    }
                    for (std::uint16_t& row : after) {
                        row = row == kFullRow ? 0 : static_cast<std::uint16_t>(row & ~fullColumns);
                    }
                }
                const int score = kLineScore * lines - Raggedness(after);
                // The first fit is taken whatever its score, which can be negative. Ties keep the
                // earlier candidate, then the lower row index, then the lower column index.
                if (best.Kind == HintKind::None || score > best.Score) {
                    best = Hint{HintKind::Place, i, r, c, lines, score};
                }
            }
        }
    }
    // Nothing fits: parking is suggested only for a single remaining shape with an empty holder,
    // and the hint's position and score keep their defaults.
    if (best.Kind == HintKind::None && holderEmpty && panelCount == 1 &&
        static_cast<int>(candidates.size()) == 1) {
        best.Kind = HintKind::Park;
        best.Candidate = 0;
    }
    return best;
}

}  // namespace gridlet::gameplay
