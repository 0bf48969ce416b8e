/*
 * Checks the placement rule at three levels: whether a shape fits at one cell, which cells it
 * would land on, and whether it fits anywhere at all. Boards come from pictures and shapes from
 * coordinate lists, so each case can be worked out by hand. The fixture holds only the engine in
 * whose scene the boards are built.
 */
#include <gtest/gtest.h>

#include "fixtures/BoardPicture.h"
#include "gridlet/gameplay/BoardStatusCheckerUtil.h"

using namespace gridlet;
using fixtures::BoardPicture;
using fixtures::ShapeFromNames;
using gameplay::BoardStatusCheckerUtil;

namespace {

const std::vector<std::pair<int, int>> kSingle{{0, 0}};
const std::vector<std::pair<int, int>> kBarOfFive{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
const std::vector<std::pair<int, int>> kSquare{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
const std::vector<std::pair<int, int>> kDomino{{0, 0}, {0, 1}};
const std::vector<std::pair<int, int>> kBarOfThree{{0, 0}, {0, 1}, {0, 2}};

class PlacementRule : public ::testing::Test {
  protected:
    engine::core::Engine engine;
};

}  // namespace

TEST_F(PlacementRule, FitTestAtAGivenCell) {
    BoardPicture board(engine, {"#........"});
    struct Case {
        std::vector<std::pair<int, int>> shape;
        // Column comes before row, matching the argument order of IsShapeCanPlace.
        int column, row;
        bool fits;
    };
    // The bar of five shows the right edge: from column 4 it ends on column 8, from column 5 it
    // would need column 9. The square shows the corner in the same way, fitting at 7, 7 but not at
    // 8, 8. From column 0, row 0 the bar is refused by the filled cell.
    const Case cases[] = {
        {kSingle, 1, 0, true},
        {kSingle, 0, 0, false},
        {kBarOfFive, 5, 3, false},
        {kBarOfFive, 4, 3, true},
        {kBarOfFive, 0, 0, false},
        {kSquare, 8, 8, false},
        {kSquare, 7, 7, true},
        // Blocks named from row 1 on: the empty mask row 0 must still lie on the board.
        {{{1, 0}}, 3, 0, false},
        {{{1, 0}}, 3, 1, true},
    };
    for (const Case& c : cases) {
        const auto shape = ShapeFromNames(c.shape);
        EXPECT_EQ(BoardStatusCheckerUtil::IsShapeCanPlace(board.containers, c.column, c.row, shape),
                  c.fits)
            << "column " << c.column << " row " << c.row;
    }
}

TEST_F(PlacementRule, CollectingFitTestListsLandingCellsInMaskOrder) {
    BoardPicture board(engine);
    // An L whose first block is the bottom-right one: the origin moves up and left of it.
    const auto shape = ShapeFromNames({{2, 1}, {0, 0}, {1, 0}, {2, 0}});
    std::vector<gameplay::BoardCellContainer*> cells;
    // The first block has mask position row 2, column 1 and goes to row 4, column 5, which puts
    // the mask's origin at row 2, column 4. The cells are listed by mask row and column, not in
    // the order the blocks were given.
    ASSERT_TRUE(BoardStatusCheckerUtil::IsShapeCanPlace(board.containers, 5, 4, shape, cells));
    std::vector<int> indices;
    for (auto* c : cells) {
        indices.push_back(c->Row * 9 + c->Column);
    }
    EXPECT_EQ(indices, (std::vector<int>{2 * 9 + 4, 3 * 9 + 4, 4 * 9 + 4, 4 * 9 + 5}));

    // Row 3, column 4 is the second of the four landing cells. The failed check must also empty
    // the list, which still holds the cells of the successful one.
    board.Fill(3, 4);
    EXPECT_FALSE(BoardStatusCheckerUtil::IsShapeCanPlace(board.containers, 5, 4, shape, cells));
    EXPECT_TRUE(cells.empty());
}

TEST_F(PlacementRule, AnywhereCheckFindsTheOnlyFreeCorner) {
    std::vector<std::string> rows(9, "#########");
    rows[7] = "#######..";
    rows[8] = "#######..";
    BoardPicture board(engine, rows);
    EXPECT_TRUE(
        BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, ShapeFromNames(kSquare)));
    EXPECT_TRUE(
        BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, ShapeFromNames(kDomino)));
    // The free corner is two cells wide, so the square and the domino fit but a third cell in a
    // row has no room.
    EXPECT_FALSE(
        BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, ShapeFromNames(kBarOfThree)));
}
