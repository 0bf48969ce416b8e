/*
 * Tests the search that suggests a move: place a shape, park it in the holder, or nothing. A table
 * of boards fixes its preferences, where completed lines come first and the shape of the remaining
 * space decides otherwise. A second test compares it with the board's own fit check on random
 * boards, so that a hint appears when a move exists and points to a legal place. Both describe the
 * board to the search as picture rows and the shapes as candidates built from masks.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Engine.h"
#include "fixtures/BoardPicture.h"
#include "gridlet/gameplay/BoardStatusCheckerUtil.h"
#include "gridlet/gameplay/HintSearch.h"

using namespace gridlet;
using gameplay::Hint;
using gameplay::HintCandidate;
using gameplay::HintKind;
using gameplay::HintSearch;

namespace {

// Takes only the mask of a table shape, which is what the search works on.
HintCandidate Candidate(int id) {
    return HintCandidate(fixtures::TableShape(id).Mask());
}

const std::vector<std::string> kFull = {"#########", "#########", "#########",
                                        "#########", "#########", "#########",
                                        "#########", "#########", "#########"};

}  // namespace

TEST(HintSearch, ChoosesOnATableOfBoards) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<int> panel;
        int held;  // -1: the holder is empty
        HintKind kind;
        // The candidate is an index into the list handed to the search, not a shape number, and is
        // -1 when there is no hint. Place and lines are compared only for a Place hint whose row
        // is not negative.
        int candidate, row, column, lines;  // row -1: any place
    };
    // Every 2 × 2 square holds a filled cell, and no line is full.
    std::vector<std::string> checkers;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) {
            // Cells whose row and column add up to an even number are filled. A single block still
            // fits in the gaps between them, while anything that needs two neighbouring cells does
            // not.
            row += (r + c) % 2 == 0 ? '#' : '.';
        }
        checkers.push_back(row);
    }
    // In the line case the bar fills columns 0 and 1 of the bottom row and completes it, so it
    // beats the single block listed first. In the two-line case the square at row 0, column 7
    // closes both rows, while the bar could close only one. In the shut-in case the single block
    // goes to row 0, column 1, which has filled cells on its left, right and below.
    const Case cases[] = {
        {"an empty board: the corner leaves it most open",
         {},
         {0},
         -1,
         HintKind::Place,
         0,
         0,
         0,
         0},
        {"a line beats a smoother board",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "..#######"},
         {1, 0},
         -1,
         HintKind::Place,
         1,
         8,
         0,
         1},
        {"two lines beat one",
         {"#######..", "#######..", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         {0, 7},
         -1,
         HintKind::Place,
         1,
         0,
         7,
         2},
        {"a shut-in cell is filled",
         {"#.#......", "###......"},
         {1},
         -1,
         HintKind::Place,
         0,
         0,
         1,
         0},
        {"only the held shape fits", checkers, {7, 18}, 1, HintKind::Place, 2, -1, -1, 0},
        {"nothing fits, park it", checkers, {7}, -1, HintKind::Park, 0, 0, 0, 0},
        {"nothing fits, two shapes: nothing", checkers, {7, 18}, -1, HintKind::None, -1, 0, 0, 0},
        {"nothing fits, holder taken: nothing", checkers, {7}, 18, HintKind::None, -1, 0, 0, 0},
        {"nothing fits at all", kFull, {1}, 1, HintKind::None, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HintCandidate> candidates;
        for (int id : c.panel) {
            candidates.push_back(Candidate(id));
        }
        // The held shape goes after the panel's, so its index equals the panel's size. With panel
        // {7, 18} and shape 1 held, a hint for the held shape is candidate 2.
        if (c.held >= 0) {
            candidates.push_back(Candidate(c.held));
        }
        // The panel's size tells the search where the held shape begins, and the last argument
        // says whether the holder is free to park in.
        const Hint hint = HintSearch::Find(fixtures::PictureRows(c.board), candidates,
                                           static_cast<int>(c.panel.size()), c.held < 0);
        EXPECT_EQ(hint.Kind, c.kind);
        EXPECT_EQ(hint.Candidate, c.candidate);
        if (c.kind == HintKind::Place && c.row >= 0) {
            EXPECT_EQ(hint.OriginRow, c.row);
            EXPECT_EQ(hint.OriginColumn, c.column);
            EXPECT_EQ(hint.LinesCleared, c.lines);
        }
    }
}

// The hint follows the game's own rule: it offers a place exactly when a shape fits somewhere,
// and the place it offers passes the board's fit test.
TEST(HintSearch, AgreesWithTheFitTestOnRandomBoards) {
    engine::core::Engine engine;
    // A fixed seed and plain remainders give the same boards in each run, so a failing round can
    // be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> picture(9, std::string(9, '.'));
        // One density from 0 to 99 percent for the whole board, so the rounds range from nearly
        // empty boards to nearly full ones.
        const int density = static_cast<int>(random() % 100);
        for (auto& row : picture) {
            for (char& cell : row) {
                cell = static_cast<int>(random() % 100) < density ? '#' : '.';
            }
        }
        fixtures::BoardPicture board(engine, picture);
        const int id = static_cast<int>(random() % 19);
        const gameplay::Shape model = fixtures::TableShape(id);
        const Hint hint =
            HintSearch::Find(fixtures::PictureRows(picture), {Candidate(id)}, 1, false);
        const bool fits =
            gameplay::BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, model);
        ASSERT_EQ(hint.Kind == HintKind::Place, fits) << "round " << round;
        if (fits) {
            // The hint names where the mask's origin goes, while the fit test wants the cell of
            // the first block, so the block's offset in the mask is added. A first block at mask
            // row 2, column 1 with the origin at row 2, column 4 is tested at row 4, column 5.
            EXPECT_TRUE(gameplay::BoardStatusCheckerUtil::IsShapeCanPlace(
                board.containers, hint.OriginColumn + model.FirstRelativeColumn(),
                hint.OriginRow + model.FirstRelativeRow(), model));
        }
    }
}
