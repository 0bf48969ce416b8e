/*
 * Checks the view side of shapes and cells: numbers parsed from object names, texture turns,
 * sprite lookup by shape id, and the motion of a shape under the pointer. The first three are
 * tested by calling the code directly. The motion tests need the assembled game, so their fixture
 * builds it in SetUp, deals known shapes, sends pointer events and lets time pass before
 * measuring.
 */
#include <gtest/gtest.h>

#include "fixtures/GameplayAssembly.h"
#include "gridlet/gameplay/CellSpriteProvider.h"
#include "gridlet/interaction/ShapeCell.h"

using namespace gridlet;

TEST(ShapeViewNames, IdsAndCellPositionsComeFromObjectNames) {
    EXPECT_EQ(interaction::ShapeComponent::ParseShapeId("Shape-7(Clone)"), 7);
    EXPECT_EQ(interaction::ShapeComponent::ParseShapeId("Big-L-14"), 14);
    EXPECT_THROW(interaction::ShapeComponent::ParseShapeId("Shape-x"), std::invalid_argument);
    EXPECT_THROW(interaction::ShapeComponent::ParseShapeId("Shape-"), std::invalid_argument);

    engine::core::Engine engine;
    struct Case {
        const char* name;
        int row, column;
    };
    // A half that is no number reads as 0, so "2-x" gives row 2, column 0 instead of an error.
    for (const Case& c : {Case{"1-2", 1, 2}, Case{"2-x", 2, 0}, Case{"a-b", 0, 0}}) {
        auto* object = engine.GetScene().CreateObject(c.name);
        auto* cell = object->AddComponent<interaction::ShapeCell>(nullptr, nullptr);
        cell->Init();
        EXPECT_EQ(cell->Row, c.row) << c.name;
        EXPECT_EQ(cell->Column, c.column) << c.name;
    }
    // Without a dash there is nothing to split, and that is refused. Adding the component does not
    // parse the name yet; Init does, so the throw is expected there.
    auto* bad = engine.GetScene().CreateObject("12")->AddComponent<interaction::ShapeCell>(nullptr,
                                                                                           nullptr);
    EXPECT_THROW(bad->Init(), std::invalid_argument);
}

TEST(ShapeViewNames, TextureTurnsRoundHalfToEven) {
    // Halves go to the even neighbour: 45/90 = 0.5 gives 0, but 135/90 = 1.5 gives 2 and 315/90 =
    // 3.5 gives 4. A full turn stays 4 and is not wrapped to 0.
    for (auto [degrees, turns] : std::vector<std::pair<float, int>>{
             {45, 0}, {135, 2}, {44, 0}, {46, 1}, {315, 4}, {360, 4}}) {
        EXPECT_EQ(interaction::ShapeCell::QuarterTurns(degrees), turns) << degrees;
    }
}

TEST(CellSprites, EveryShapeIdHasAColourAndOthersAreRefused) {
    const auto& sprites = content::DefaultCellSprites();
    gameplay::CellSpriteProvider provider(sprites);
    EXPECT_EQ(provider.GetSpriteByShapeId(13), sprites.DarkGreen);
    EXPECT_EQ(provider.GetSpriteByShapeId(18), sprites.DarkBlue);
    // The ids just outside the range, next to the accepted 18. The exception is caught by hand
    // because its text is checked too.
    for (int id : {-1, 19}) {
        try {
            provider.GetSpriteByShapeId(id);
            ADD_FAILURE() << id;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "Shape Id " + std::to_string(id) + " is not correct");
        }
    }
}

namespace {
class ShapeViewMotion : public fixtures::GameplayAssembly {
  protected:
    void SetUp() override { Assemble(); }
};
}  // namespace

TEST_F(ShapeViewMotion, ThePointerHoldsThePivotAboveItTallestShapeHigher) {
    DealShapes({13, 12, 1});
    for (int slot : {0, 1}) {
        interaction::ShapeComponent* shape = SlotShape(slot);
        const engine::Vector2 start = World(shape->RectTransform());
        Down(start);
        Move(start + engine::Vector2{1, 1});
        const engine::Vector2 pivot = World(shape->RectTransform());
        // The pointer is at start.y + 1 after the move, so the difference is the lift alone: 0.3
        // for shape 13 and 0.2 for shape 12.
        EXPECT_NEAR(pivot.y - (start.y + 1), shape->ShapeID == 13 ? 0.3f : 0.2f, 1e-4);
        EXPECT_EQ(shape->RectTransform().AnchoredPosition3D().z, -1);
        Up(start + engine::Vector2{1, 1});
        // Long enough for the released shape to be back in its slot, at x = 0 and with the z of −1
        // it had during the drag reset.
        Seconds(0.35f);
        EXPECT_NEAR(shape->RectTransform().LocalPosition().x, 0, 1e-4);
        EXPECT_EQ(shape->RectTransform().AnchoredPosition3D().z, 0);
    }
}

TEST_F(ShapeViewMotion, APickUpZoomsToFiveBoardCells) {
    DealShapes({1, 1, 1});
    interaction::ShapeComponent* shape = SlotShape(0);
    Down(World(shape->RectTransform()));
    Seconds(0.35f);
    const engine::Vector2 cell = board->GetCellSize();
    // Scale times unscaled width is the width as shown.
    EXPECT_NEAR(shape->RectTransform().LocalScale().x * shape->RectTransform().GetRect().width,
                5 * cell.x, 1e-2);
}
