/*
 * Plays whole drags with pointer events on an assembled game and checks what the player would see:
 * filled cells, score, previews, slides and draw order. Shapes are dealt into the panel's slots,
 * dragged to the board, the holder or empty space, and then looked up again in slot, holder or
 * board. Slides take time, so tests step frames before checking a resting place, or deliberately
 * grab a shape before it arrives. The plain fixture has no turn pipeline, so a slot that is
 * emptied stays empty; one fixture adds it to make the panel close gaps, and another adds a drag
 * layer for draw order.
 */
#include <gtest/gtest.h>

#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "fixtures/GameplayAssembly.h"
#include "gridlet/content/Build.h"
#include "gridlet/interaction/DragLayer.h"

using namespace gridlet;
using fixtures::GameplayAssembly;

namespace {

class DragAndDropFlow : public GameplayAssembly {
  protected:
    void SetUp() override { Assemble(); }
};

}  // namespace

TEST_F(DragAndDropFlow, DroppingAShapeOnTheBoardFillsItsCellsScoresAndDestroysTheView) {
    DealShapes({7, 1, 8});  // 2 × 2 square, single, bar of three
    int placed = 0;
    int placedId = -1;
    presenter->OnShapePlaced.Subscribe(common::Callback<int, engine::Vector2>::Lambda(
        this, [&](int id, engine::Vector2) { ++placed, placedId = id; }));
    std::vector<interaction::IPickUpContainer*> left;
    dragAndDrop->OnShapeLeftContainer.Subscribe(
        common::Callback<interaction::IPickUpContainer*>::Lambda(
            this, [&](auto* c) { left.push_back(c); }));

    interaction::ShapeComponent* square = SlotShape(0);
    // The drop destroys the view, so a weak handle is used to ask about it afterwards; `square`
    // dangles by then.
    engine::scene::Weak<interaction::ShapeComponent> handle(square);
    const engine::Vector2 pointer = DragFirstBlockTo(*square, CellCentre(4, 5));
    Events().PointerUp(Pixels(pointer));
    engine.Step(1.f / 60.f);

    EXPECT_EQ(placed, 1);
    EXPECT_EQ(placedId, 7);
    // One point for each of the square's four cells, as no line is completed.
    EXPECT_EQ(score->Score().Value(), 4);
    EXPECT_FALSE(handle) << "the shape view is destroyed at the end of the drop's frame";
    ASSERT_EQ(left.size(), 1u);
    // The container reported as left is the slot the shape came from, not the board that took it.
    EXPECT_EQ(left[0], panel->Containers()[0]);
    EXPECT_EQ(Picture(), (std::vector<std::string>{".........", ".........", ".........",
                                                   ".........", ".....##..", ".....##..",
                                                   ".........", ".........", "........."}));
}

TEST_F(DragAndDropFlow, ADropWhereTheShapeDoesNotFitSlidesBackAndChangesNothing) {
    // The square would cover (4, 5), (4, 6), (5, 5) and (5, 6); the block on (4, 6) alone is
    // enough to refuse it.
    FillCells({".........", ".........", ".........", ".........", "......#.."});
    DealShapes({7, 1, 8});
    interaction::ShapeComponent* square = SlotShape(0);
    const engine::Vector2 pointer = DragFirstBlockTo(*square, CellCentre(4, 5));
    Up(pointer);
    Seconds(0.4f);
    EXPECT_EQ(SlotShape(0), square);
    EXPECT_NEAR(square->RectTransform().LocalPosition().x, 0, 1e-3);
    // In its slot a shape rests at a reduced scale, so both place and size have to come back.
    EXPECT_NEAR(square->RectTransform().LocalScale().x, content::kShapeRestScale, 1e-3);
    EXPECT_EQ(score->Score().Value(), 0);
    EXPECT_EQ(Picture()[4], "......#..");
}

TEST_F(DragAndDropFlow, TheHolderTakesOneShapeAndRefusesASecond) {
    DealShapes({1, 0, 2});
    int holderPlaced = 0;
    holder->OnShapePlaced().Subscribe(common::Callback<>::Lambda(this, [&] { ++holderPlaced; }));
    const engine::Vector2 area = World(holder->ShapeArea());

    interaction::ShapeComponent* first = SlotShape(0);
    Down(World(first->RectTransform()));
    Move(area);
    // The shape hangs 0.2 above the pointer, so moving 0.2 lower brings its pivot level with the
    // centre of the area.
    Move(area + engine::Vector2{0.001f, -0.2f});
    Up(area);
    Seconds(0.4f);
    EXPECT_EQ(HeldShape(), first);
    EXPECT_EQ(holderPlaced, 1);
    // The slot gives the shape up when the holder takes it; a shape has one home at a time.
    EXPECT_EQ(SlotShape(0), nullptr);

    // Slot 0 stays empty here, so the second shape is still found in slot 1.
    interaction::ShapeComponent* second = SlotShape(1);
    Down(World(second->RectTransform()));
    Move(area);
    Move(area + engine::Vector2{0.001f, -0.2f});
    Up(area);
    Seconds(0.4f);
    EXPECT_EQ(HeldShape(), first);
    EXPECT_EQ(SlotShape(1), second) << "refused: it slides back to its slot";
    // Still 1: a refused shape must not raise the placed event again.
    EXPECT_EQ(holderPlaced, 1);
}

TEST_F(DragAndDropFlow, AShapeTakenOutOfTheHolderLeavesTheHolder) {
    DealShapes({1, 0, 2});
    // Fills the holder directly rather than by a drag, then waits so that the shape is at rest
    // before it is picked up.
    holder->Setup(&ShapeTemplate(1));
    Seconds(0.4f);
    std::vector<interaction::IPickUpContainer*> left;
    dragAndDrop->OnShapeLeftContainer.Subscribe(
        common::Callback<interaction::IPickUpContainer*>::Lambda(
            this, [&](auto* c) { left.push_back(c); }));
    const engine::Vector2 pointer = DragFirstBlockTo(*HeldShape(), CellCentre(0, 0));
    Up(pointer);
    ASSERT_EQ(left.size(), 1u);
    // The cast makes both sides the same interface pointer before they are compared.
    EXPECT_EQ(left[0], static_cast<interaction::IPickUpContainer*>(holder));
    EXPECT_TRUE(Cell(0, 0).IsFilled());
    EXPECT_FALSE(holder->IsShapeExists());
}

TEST_F(DragAndDropFlow, HoveringPreviewsLandingCellsAndCompletedLinesAndClearsOnRelease) {
    FillCells({".........", ".........", ".........", ".........", ".........", "######..."});
    DealShapes({8, 1, 0});  // a bar of three completes row 5
    interaction::ShapeComponent* bar = SlotShape(0);
    const auto landed = [&] {
        int n = 0;
        for (auto* c : board->CellContainers()) {
            // A bool adds 0 or 1, so the sum is the number of lit cells.
            n += c->IsLandingHighlighted();
        }
        return n;
    };
    const auto glowing = [&] {
        int n = 0;
        for (auto* c : board->CellContainers()) {
            n += c->IsBlockHighlighted();
        }
        return n;
    };
    engine::Vector2 pointer = DragFirstBlockTo(*bar, CellCentre(5, 6));
    EXPECT_EQ(landed(), 3);
    // The whole finished row lights up: six blocks already there plus the three landing cells. The
    // loop below shows that all nine are in row 5, so no other cell glows.
    EXPECT_EQ(glowing(), 9);
    for (int c = 0; c < 9; ++c) {
        EXPECT_TRUE(Cell(5, c).IsBlockHighlighted());
    }

    // Over filled cells it does not fit: no preview at all.
    const engine::Vector2 delta = CellCentre(5, 0) - CellCentre(5, 6);
    // Six columns to the left the bar would lie on columns 0 to 2, which are filled.
    Move(pointer + delta);
    Move(pointer + delta + engine::Vector2{0.001f, 0});
    EXPECT_EQ(landed(), 0);
    EXPECT_EQ(glowing(), 0);

    // Back where it fits, then released elsewhere (off the board): nothing stays lit.
    Move(pointer);
    Move(pointer + engine::Vector2{0.001f, 0});
    // The preview has to be lit again here, or the check after the release would prove nothing.
    EXPECT_EQ(landed(), 3);
    Move({0, -9});
    Up({0, -9});
    EXPECT_EQ(landed(), 0);
    EXPECT_EQ(glowing(), 0);
}

namespace {
// One long jump onto a target (a slow frame, a quick flick, a touch screen): the release takes
// effect where the shape is drawn, and the preview already shows what that release does.
TEST_F(DragAndDropFlow, AReleaseRightAfterOneJumpOntoATargetTakesEffectThere) {
    // Both rounds share one assembled game. The first leaves its single in the holder, which does
    // no harm because the second round only uses the board.
    for (const bool ontoBoard : {false, true}) {
        SCOPED_TRACE(ontoBoard ? "board" : "holder");
        DealShapes({1, 1, 1});
        interaction::ShapeComponent* single = SlotShape(0);
        // A single block's first block is its pivot at any scale, 0.2 above the pointer.
        const engine::Vector2 pointer =
            ontoBoard ? CellCentre(4, 4) - engine::Vector2{0, 0.2f} : World(holder->ShapeArea());
        Down(World(single->RectTransform()));
        // A single move, with no nudge after it: preview and drop must both work from this one
        // event.
        Move(pointer);
        if (ontoBoard) {
            EXPECT_TRUE(Cell(4, 4).IsLandingHighlighted()) << "the preview matches the drop";
        }
        Up(pointer);
        if (ontoBoard) {
            EXPECT_TRUE(Cell(4, 4).IsFilled());
        } else {
            EXPECT_EQ(HeldShape(), single);
        }
        Seconds(0.5f);
        // The two shapes not used are still in their slots, so the panel is emptied before the
        // next deal.
        panel->ClearContainers();
        Frame();
    }
}

// A shape in the player's hand follows the pointer at once, also when it was picked up again
// while it still slid back after a refused drop or into the holder.
TEST_F(DragAndDropFlow, AShapeGrabbedAgainMidSlideFollowsThePointerAtOnce) {
    for (const bool intoHolder : {false, true}) {
        SCOPED_TRACE(intoHolder ? "holder slide" : "return slide");
        DealShapes({1, 1, 1});
        interaction::ShapeComponent* shape = SlotShape(0);
        Down(World(shape->RectTransform()));
        const engine::Vector2 away =
            intoHolder ? World(holder->ShapeArea()) : engine::Vector2{0, -4.7f};
        Move(away);
        Up(away);  // over nothing: refused; over the empty holder: parked
        // Confirms that each round took its intended path: parked in the holder in one, refused in
        // the other.
        ASSERT_EQ(HeldShape() == shape, intoHolder);
        // One frame starts the slide without finishing it, so the next press catches the shape on
        // its way.
        Frame();
        Down(World(shape->RectTransform()));
        const engine::Vector2 target{1, 1.5f};
        Move(target);
        // Read without stepping a frame, so a shape that only eases towards the pointer fails. For
        // the target (1, 1.5) the pivot must be at (1, 1.7).
        const engine::Vector2 pivot = World(shape->RectTransform());
        EXPECT_NEAR(pivot.x, target.x, 1e-3);
        EXPECT_NEAR(pivot.y, target.y + 0.2f, 1e-3);
        Up(target);
        Seconds(0.5f);
        panel->ClearContainers();
        // The shape may or may not end up in the holder, so null is checked before its object is
        // destroyed.
        if (HeldShape() != nullptr) {
            engine.GetScene().Destroy(&HeldShape()->GetObject());
        }
        Frame();
    }
}

// Adds the turn pipeline, which is what moves the remaining shapes up after a drop.
class DragAndDropWithPipeline : public GameplayAssembly {
  protected:
    void SetUp() override {
        Assemble([this](engine::di::ContainerBuilder& b) { RegisterTurnPipeline(b); });
    }
};
}  // namespace

TEST_F(DragAndDropWithPipeline, AShapePickedUpWhileItSlidesIntoItsSlotStaysUnderThePointer) {
    DealShapes({1, 1, 1});
    const engine::Vector2 pointer = DragFirstBlockTo(*SlotShape(0), CellCentre(0, 0));
    Up(pointer);
    Frames(3);  // the panel closes the gap: the other shapes start sliding left
    // This is the shape dealt into slot 1: it already belongs to slot 0 while its view is still on
    // the way there.
    interaction::ShapeComponent* sliding = SlotShape(0);
    ASSERT_NE(sliding, nullptr);
    const engine::Vector2 start = World(sliding->RectTransform());
    Down(start);
    const engine::Vector2 target{1, 0.5f};
    Move(target);
    // Frames run on purpose: a slide left active after the grab would pull the shape away from the
    // pointer. The pivot has to stay at (1, 0.7).
    Frames(5);
    const engine::Vector2 pivot = World(sliding->RectTransform());
    EXPECT_NEAR(pivot.x, target.x, 1e-3);
    EXPECT_NEAR(pivot.y, target.y + 0.2f, 1e-3);
}

namespace {
// Climbs the parents starting with the object itself, so an object counts as under itself. Null
// gives false.
bool Under(const engine::scene::SceneObject* o, const engine::scene::SceneObject& root) {
    for (; o != nullptr; o = o->Parent()) {
        if (o == &root) {
            return true;
        }
    }
    return false;
}

// Compares places in the collected draw order, where a higher index is drawn later and so on top.
class DragAndDropOnTop : public GameplayAssembly {
  protected:
    void SetUp() override {
        Assemble();
        // As the game screen has it: the last child of the screen.
        content::build::Fill(*screen, "DragLayer")->AddComponent<interaction::DragLayer>();
    }
    /// Where the shape's first graphic comes in the draw order, and the last one of `other`.
    int FirstOf(const engine::scene::SceneObject& object) {
        // The order is collected afresh on each call, since a drag can change it. An object
        // without graphics gives -1, which cannot pass as being above anything.
        const auto order = engine::ui::CollectDrawOrder(engine.GetScene());
        for (int i = 0; i < static_cast<int>(order.size()); ++i) {
            if (Under(&order[i]->GetObject(), object)) {
                return i;
            }
        }
        return -1;
    }
    // Has to scan the whole list, as the last match is the topmost graphic of the object. It gives
    // -1 when there is none.
    int LastOf(const engine::scene::SceneObject& object) {
        const auto order = engine::ui::CollectDrawOrder(engine.GetScene());
        int last = -1;
        for (int i = 0; i < static_cast<int>(order.size()); ++i) {
            if (Under(&order[i]->GetObject(), object)) {
                last = i;
            }
        }
        return last;
    }
};
}  // namespace

// A shape in the player's hand is drawn above the later slots and the holder, and still
// belongs to its slot for every check; released over nothing it goes back into the slot.
TEST_F(DragAndDropOnTop, TheShapeInHandIsDrawnAboveThePanelAndTheHolderAndStaysItsSlots) {
    DealShapes({1, 7, 8});
    interaction::ShapeComponent* shape = SlotShape(0);
    Down(World(shape->RectTransform()));
    Move(World(holder->ShapeArea()));
    // The shape's lowest graphic must beat the topmost one of the last slot, so no part of the
    // shape is hidden.
    EXPECT_GT(FirstOf(shape->GetObject()),
              LastOf(panel->Containers()[2]->RectTransform().GetObject()));
    // Takes the parent of the area when there is one, so that graphics beside the area in the
    // holder count too.
    EXPECT_GT(FirstOf(shape->GetObject()),
              LastOf(holder->ShapeArea().GetObject().Parent() != nullptr
                         ? *holder->ShapeArea().GetObject().Parent()
                         : holder->ShapeArea().GetObject()));
    EXPECT_EQ(SlotShape(0), shape);
    // The shape in hand is still counted; otherwise the panel could pass for emptied in the middle
    // of a drag.
    EXPECT_EQ(panel->GetShapes().size(), 3u);
    EXPECT_FALSE(panel->IsAllContainersEmpty());
    Move(engine::Vector2{0, -4.7f});  // over nothing
    Up(engine::Vector2{0, -4.7f});
    Seconds(0.4f);
    // Checks the parent as well as the position: the shape must hang on its slot again, not just
    // be drawn there.
    EXPECT_EQ(shape->RectTransform().Parent(), &panel->Containers()[0]->RectTransform());
    EXPECT_NEAR(shape->RectTransform().LocalPosition().x, 0, 1e-3);
}
