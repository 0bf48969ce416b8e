/*
 * Tests when the game has run out of moves and what it announces then. The first test asks the
 * board check directly with shapes from the table. The parameterised one sets up board, panel and
 * holder, lets the notifier count the panel's shapes, then runs its delayed check and compares the
 * events raised with the one expected. A case expects at most one event, and an empty outcome
 * means the player can still move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/BoardPicture.h"
#include "fixtures/GameplayAssembly.h"
#include "gridlet/gameplay/BoardStatusCheckerUtil.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"

using namespace gridlet;
using gameplay::BoardStatusCheckerUtil;

using fixtures::TableShape;

TEST(MoveAvailability, OnlyShapesThatFitTheLastTwoByTwoCornerCanBePlaced) {
    engine::core::Engine engine;
    std::vector<std::string> rows(9, "#########");
    // Rows 7 and 8 leave columns 7 and 8 free, which makes a 2 × 2 hole and nothing else.
    rows[7] = rows[8] = "#######..";
    fixtures::BoardPicture board(engine, rows);
    EXPECT_TRUE(BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, TableShape(7)))
        << "2 × 2 square";
    EXPECT_TRUE(BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, TableShape(0)))
        << "1 × 2 bar";
    EXPECT_TRUE(BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, TableShape(2)))
        << "2 × 1 bar";
    EXPECT_FALSE(BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, TableShape(8)))
        << "1 × 3 bar";
    EXPECT_FALSE(BoardStatusCheckerUtil::IsShapeCanBePlace(board.containers, TableShape(18)))
        << "3 × 3 square";
}

namespace {

// The two counts concern the panel only. A held shape never enters them, though it can still
// decide the outcome.
struct StatusCase {
    const char* name;
    bool fullButOneCell;  // else an empty board
    int held;             // −1: empty holder
    std::vector<int> panel;
    int insertable, notInsertable;
    const char* outcome;  // "", "move to holder" or "game over"
};
// GoogleTest finds this function by its name and the argument's namespace, and prints the case
// name in messages instead of the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class GameStatus : public fixtures::GameplayAssembly,
                   public ::testing::WithParamInterface<StatusCase> {};

}  // namespace

// The board of the first cases has a single free cell: only the single block (1) fits there;
// dominoes (0) and the square (7) do not.
TEST_P(GameStatus, RaisesWhatTheRemainingMovesCallFor) {
    Assemble();
    const StatusCase& c = GetParam();
    if (c.fullButOneCell) {
        std::vector<std::string> rows(9, "#########");
        rows[8] = "########.";
        FillCells(rows);
    }
    if (!c.panel.empty()) {
        DealShapes(c.panel);
    }
    // A negative number leaves the holder empty, while 0 is a real shape, so the test must be for
    // at least 0.
    if (c.held >= 0) {
        holder->Setup(&ShapeTemplate(c.held));
        Seconds(0.4f);
    }
    gameplay::GameStatusConditionNotifier notifier(*board, *holder, *panel);
    std::vector<std::string> raised;
    notifier.OnMoveShapeToHolder.Subscribe(
        common::Callback<>::Lambda(this, [&] { raised.push_back("move to holder"); }));
    notifier.OnGameOverStateEvent.Subscribe(
        common::Callback<>::Lambda(this, [&] { raised.push_back("game over"); }));

    // Checked before the asynchronous part, since the count is available at once and needs no
    // frame.
    EXPECT_EQ(notifier.GetPanelInsertableShapesNumber(),
              std::make_pair(c.insertable, c.notInsertable));
    // Starts running right away but stops at a one-frame wait. The task is kept so that its
    // completion can be checked after that frame.
    engine::async::Task<> check = notifier.HandleState_async();
    EXPECT_TRUE(raised.empty()) << "the check waits one frame first";
    Frame();
    EXPECT_TRUE(check.IsCompletedSuccessfully());
    // An empty outcome must compare with an empty list, not with a list holding one empty string.
    EXPECT_EQ(raised, std::string(c.outcome).empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.outcome});
}

// With one free cell, a held single block (1) is enough to go on although neither panel shape
// fits. Parking is announced only when a single shape is left and the holder is free: with {0} it
// is a move to the holder, with {0, 7} the game is over. An empty panel with an empty holder also
// counts as game over.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, GameStatus,
    ::testing::Values(
        StatusCase{"HeldShapeFits", true, 1, {0, 7}, 0, 2, ""},
        StatusCase{"HeldShapeDoesNotFitNorThePanel", true, 0, {7}, 0, 1, "game over"},
        StatusCase{
            "OnlyTheLastPanelShapeIsLeftAndTheHolderIsFree", true, -1, {0}, 0, 1, "move to holder"},
        StatusCase{"TwoPanelShapesFitNowhere", true, -1, {0, 7}, 0, 2, "game over"},
        StatusCase{"ThreePanelShapesFitNowhere", true, -1, {0, 7, 2}, 0, 3, "game over"},
        StatusCase{"EmptyPanelAndHolder", true, -1, {}, 0, 0, "game over"},
        StatusCase{"APanelShapeFitsWhateverIsHeld", true, 0, {7, 1}, 1, 1, ""},
        StatusCase{"EmptyBoard", false, -1, {18, 12, 13}, 3, 0, ""}),
    [](const ::testing::TestParamInfo<StatusCase>& test) { return std::string(test.param.name); });
