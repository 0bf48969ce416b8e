// A second drop released in every frame after the first, while the first turn still runs.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "fixtures/GameplayAssembly.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"

using namespace gridlet;

namespace {

// Rows 0–7: single holes, never two side by side; row 8 lacks only its last cell. Before row 8
// is cleared, nothing but a single block fits; once it is, the held horizontal domino does.
const std::vector<std::string> kBoard{".##.##.##", "#.##.##.#", "##.##.##.",
                                      ".##.##.##", "#.##.##.#", "##.##.##.",
                                      ".##.##.##", "#.##.##.#", "########."};

class OverlappingTurns : public fixtures::GameplayAssembly,
                         public ::testing::WithParamInterface<std::tuple<int, bool>> {
  protected:
    void SetUp() override {
        Assemble([this](engine::di::ContainerBuilder& b) { RegisterTurnPipeline(b); });
        auto& notifier = Resolve<gameplay::GameStatusConditionNotifier>();
        notifier.OnGameOverStateEvent.Subscribe(
            common::Callback<>::Lambda(this, [this] { ++gameOvers; }));
        notifier.OnMoveShapeToHolder.Subscribe(
            common::Callback<>::Lambda(this, [this] { ++parkHints; }));
        FillCells(kBoard);
        DealShapes({1, 2, 1});  // single, vertical domino, single
        holder->Setup(&ShapeTemplate(0));
        Seconds(0.4f);
    }
    int gameOvers = 0;
    int parkHints = 0;
};

}  // namespace

// The second single goes into row 8's gap (that row clears: the held domino fits again), or
// into another single hole (then no move is left). The last slot's shape goes first, so the
// panel's tidying never moves the shape in the player's hand.
TEST_P(OverlappingTurns, TheGameEndsOnlyWhenNoMoveIsLeftAndThenOnce) {
    const auto [gap, clearsARow] = GetParam();
    const engine::Vector2 first = DragFirstBlockTo(*SlotShape(2), CellCentre(0, 0));
    Up(first);
    ASSERT_TRUE(Cell(0, 0).IsFilled());
    const int released = engine.GetTime().FrameCount();

    const engine::Vector2 target = clearsARow ? CellCentre(8, 8) : CellCentre(0, 3);
    interaction::ShapeComponent* shape = SlotShape(0);
    Down(World(shape->RectTransform()));
    Move(target);
    while (engine.GetTime().FrameCount() < released + gap - 3) {
        Frame();
    }
    // Aim the first block at the cell from where it is now (the shape may still zoom).
    const engine::Vector2 pointer = target + (target - World(*shape->FirstBlock().Block.Get()));
    Move(pointer);
    Move(pointer + engine::Vector2{0.001f, 0});
    Up(pointer);
    ASSERT_EQ(engine.GetTime().FrameCount(), released + gap);
    ASSERT_TRUE(clearsARow || Cell(0, 3).IsFilled());
    Seconds(1.f);

    if (clearsARow) {
        EXPECT_EQ(Picture()[8], ".........");
        EXPECT_EQ(gameOvers, 0) << "the held domino fits in the cleared row";
        EXPECT_EQ(parkHints, 0);
    } else {
        EXPECT_EQ(gameOvers, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, OverlappingTurns,
                         ::testing::Combine(::testing::Range(5, 12), ::testing::Bool()));
