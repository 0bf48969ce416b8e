#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gridlet/gameplay/Shape.h"

namespace gridlet::gameplay {

class BoardCellContainer;

/// The board as nine rows of nine bits (bit c is column c; set: filled).
using BoardRows = std::array<std::uint16_t, 9>;

/// One shape the hint may suggest: its mask, as rows of bits like the board's.
struct HintCandidate {
    explicit HintCandidate(const ShapeMask& mask);

    int Rows = 0;
    int Columns = 0;
    std::array<std::uint16_t, 5> MaskRows{};
};

enum class HintKind {
    None,   // nothing fits and parking would not help: the game is over
    Place,  // candidate `Candidate` with its mask's top-left cell on (OriginRow, OriginColumn)
    Park,   // nothing fits, but parking candidate `Candidate` in the empty holder deals anew
};

/// The move a hint shows.
struct Hint {
    HintKind Kind = HintKind::None;
    int Candidate = -1;
    int OriginRow = 0;
    int OriginColumn = 0;
    int LinesCleared = 0;
    int Score = 0;
};

/// A small search for a move that fits. Every candidate is tried at every place where its mask
/// rectangle lies on the board and its blocks land on empty cells. A place scores 1000 for each
/// row and column it completes; then, on the board as the move leaves it (completed lines
/// cleared), it loses 20 for every empty cell shut in on all four sides (only a single block
/// can ever use it) and 1 for every side where an empty cell meets a filled one or the board's
/// edge (a ragged board has more of them, an open one fewer). The highest score wins; ties go to
/// the earlier candidate, then the earlier place (top to bottom, left to right). When nothing
/// fits, the hint is to park the last panel shape if the holder is empty and that shape is the
/// panel's only one (the move the game itself allows), else there is none.
class HintSearch {
  public:
    static BoardRows RowsOf(const std::vector<BoardCellContainer*>& board);

    /// `panelCount` of the candidates are the panel's shapes (in slot order), any after them the
    /// holder's.
    static Hint Find(const BoardRows& board, const std::vector<HintCandidate>& candidates,
                     int panelCount, bool holderEmpty);

    static bool Fits(const BoardRows& board, const HintCandidate& shape, int originRow,
                     int originColumn);
    /// The first place (top to bottom, left to right) where the shape fits; false when none.
    static bool FirstFit(const BoardRows& board, const HintCandidate& shape, int& originRow,
                         int& originColumn);
    /// The board left by putting the shape there, before clearing; `lines` gets the number of
    /// rows and columns it completes.
    static BoardRows Place(const BoardRows& board, const HintCandidate& shape, int originRow,
                           int originColumn, int& lines);
    /// 20 per shut-in empty cell plus 1 per empty side against a filled cell or the edge.
    static int Raggedness(const BoardRows& board);
};

}  // namespace gridlet::gameplay
