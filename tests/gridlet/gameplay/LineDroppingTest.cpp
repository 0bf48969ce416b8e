/*
 * Runs LineDroppingService::CheckBoard on an assembled board and checks two things: the combo it
 * reports to the score controller at once, and the clearing that follows over the next frames. The
 * cells stay in their containers until the next frame, when they move under the destroy pool and
 * shrink there, and within 0.4 s they are gone. The score controller is a recorder, so the tests
 * see the bare column and row counts and no points.
 */
#include <gtest/gtest.h>

#include "fixtures/GameplayAssembly.h"
#include "gridlet/gameplay/ComboHandler.h"
#include "gridlet/gameplay/LineDroppingService.h"

using namespace gridlet;

namespace {

// Notes the combo calls only: each combo becomes a (columns, rows) pair in call order, and nothing
// here changes score or best.
struct RecordingScore : gameplay::IScoreController {
    std::vector<std::pair<int, int>> combos;
    int noCombos = 0;
    common::Variable<int> score{0}, best{0};
    common::Event<gameplay::PopupScore> combo;
    common::Event<> newBest;
    common::IVariable<int>& Score() override { return score; }
    common::IVariable<int>& BestScore() override { return best; }
    common::IEvent<gameplay::PopupScore>& ComboEvent() override { return combo; }
    common::IEvent<>& NewBesEvent() override { return newBest; }
    void Install(int, int, bool) override {}
    void DoOnCombo(int columns, int rows) override { combos.emplace_back(columns, rows); }
    void DoOnNoCombo() override { ++noCombos; }
    void DoOnShapePlaced(int) override {}
};

class LineDropping : public fixtures::GameplayAssembly {
  protected:
    void SetUp() override { Assemble(); }
    int Filled() {
        int n = 0;
        for (auto* c : board->CellContainers()) {
            n += c->IsFilled();
        }
        return n;
    }
    RecordingScore recorder;
    gameplay::ComboHandler combos;
};

}  // namespace

TEST_F(LineDropping, ScoresColumnsThenRowsAndClearsEachCellOnceAfterTheShrinkStarts) {
    std::vector<std::string> picture(9, ".....#...");
    picture[3] = "#########";
    picture[0] = "#....#...";
    FillCells(picture);
    // Column 5 and row 3 have nine cells each and share one, which makes 17; the extra cell at row
    // 0, column 0 is the 18th and the only one to stay.
    ASSERT_EQ(Filled(), 18);
    gameplay::LineDroppingService service(combos, recorder, *board);
    service.CheckBoard(board->CellContainers());
    EXPECT_EQ(recorder.combos, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(Filled(), 18) << "cells leave their containers when their shrink starts";
    Frame();
    EXPECT_EQ(Filled(), 1);
    EXPECT_EQ(board->DestroyPool().GetObject().ChildCount(), 17);
    Seconds(0.4f);
    EXPECT_EQ(board->DestroyPool().GetObject().ChildCount(), 0);
}

TEST_F(LineDropping, CountsForTwoRowsAFullBoardAndNoLine) {
    struct Case {
        std::vector<std::string> picture;
        std::pair<int, int> combo;
        int left;
    };
    std::vector<std::string> full(9, "#########");
    std::vector<std::string> edges(9, ".........");
    edges[0] = edges[8] = "#########";
    const Case cases[] = {{edges, {0, 2}, 0}, {full, {9, 9}, 0}};
    for (const Case& c : cases) {
        FillCells(c.picture);
        RecordingScore recorded;
        // The service is a temporary that ends with this statement, so the shrinking must go on
        // without it for the cells to be gone 0.4 s later.
        gameplay::LineDroppingService(combos, recorded, *board).CheckBoard(board->CellContainers());
        EXPECT_EQ(recorded.combos, (std::vector<std::pair<int, int>>{c.combo}));
        Seconds(0.4f);
        EXPECT_EQ(Filled(), c.left);
    }
    // Eight of nine cells: row 0 counts as no line.
    FillCells({"####.####"});
    RecordingScore recorded;
    gameplay::LineDroppingService(combos, recorded, *board).CheckBoard(board->CellContainers());
    EXPECT_TRUE(recorded.combos.empty());
    EXPECT_EQ(recorded.noCombos, 1);
}

// A dropped block that completes a line shrinks where it is: its placing motion (towards local
// zero) must not go on under the destroy pool, whose zero is the board's centre.
TEST_F(LineDropping, ADroppedCellShrinksWhereItIsAndDoesNotDriftToTheBoardsCentre) {
    FillCells({"########."});
    DealShapes({1, 1, 1});
    const engine::Vector2 pointer = DragFirstBlockTo(*SlotShape(0), CellCentre(0, 8));
    Up(pointer);
    ASSERT_TRUE(Cell(0, 8).IsFilled());
    auto* dropped = Cell(0, 8).GetObject().GetComponentInChildren<interaction::ShapeCell>();
    ASSERT_NE(dropped, nullptr);
    // A weak reference, so that the check after ten frames can tell whether the cell still exists
    // before its position is read.
    const engine::scene::Weak<interaction::ShapeCell> cell(dropped);
    gameplay::LineDroppingService service(combos, recorder, *board);
    service.CheckBoard(board->CellContainers());
    Frame();  // the shrink starts: the cell is under the pool now
    ASSERT_EQ(cell->Transform().Parent(), &board->DestroyPool());
    const engine::Vector2 atShrink = World(cell->Transform());
    Frames(10);
    ASSERT_TRUE(cell);
    const engine::Vector2 later = World(cell->Transform());
    EXPECT_NEAR(later.x, atShrink.x, 1e-4f);
    EXPECT_NEAR(later.y, atShrink.y, 1e-4f);
}
