/*
 * Steps the first-game hint through simulated frames and pointer presses, and checks when it
 * appears, what it raises above its dimming, how its hand loops and what closes it. Open assembles
 * the game and deals the shapes, which uses 0.4 s of the hint's 1 s wait. ToHint steps the
 * remaining 0.6 s, so the two belong together in that order, and Overlay() is null before they are
 * done. While the hint shows, the board and the first shape carry a sorting Canvas, and CanvasOf
 * lets the tests see it come and go. The parameterised suites repeat the close with other starting
 * canvases and other ways of letting go.
 */
#include "gridlet/tutorials/IntroductionTutorial.h"

#include <gtest/gtest.h>

#include "gridlet/tutorials/TutorialAssembly.h"

using namespace gridlet;
using engine::ui::Canvas;
using tutorials::IntroductionTutorialService;
using tutorials::TutorialOverlayComponent;

namespace {

class IntroductionTutorialTest : public fixtures::TutorialAssembly {
  protected:
    // The scope started in the assembly's frame; the panel takes 0.4 s of the first second.
    void Open(bool shown = false) {
        // The flag goes in with the assembly because the hint depends on what is stored before the
        // game screen opens.
        AssembleTutorials(shown);
        // Three slots are filled. The 0 is a shape like its neighbours and not an empty slot,
        // since tests dereference SlotShape(1).
        DealShapes({7, 0, 9});
    }
    // Right only straight after Open: 0.4 s + 0.6 s reaches the 1 s at which the hint appears.
    // Frames stepped in between make the hint older by the same amount.
    void ToHint() { Seconds(0.6f); }
    // Dereferences the slot, so a shape must have been dealt and must still be there.
    interaction::ShapeComponent& First() { return *SlotShape(0); }
    // Presses without releasing, so the shape stays held until the test calls Up.
    void PickUp(interaction::ShapeComponent& shape) { Down(World(shape.RectTransform())); }
};

TEST_F(IntroductionTutorialTest, ShowsOneSecondInStoresTheFlagAndRaisesBoardAndFirstShape) {
    Open();
    // 30 frames at 60 per second are 0.5 s, on top of the 0.4 s spent in Open. The flag must still
    // be unset here: it is stored when the hint shows and not when the wait begins.
    Frames(30);  // 0.9 s since the scope started
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(persistence::GlobalGameSettings::IsInitialTutorialShow());

    Seconds(0.1f);
    TutorialOverlayComponent* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(introShows, 1);
    EXPECT_TRUE(persistence::GlobalGameSettings::IsInitialTutorialShow());
    // The board must join the overlay's own sorting layer, because sorting orders are only
    // comparable within one layer.
    const int layer = CanvasOf(*overlay)->SortingLayerID();
    Canvas* boardCanvas = CanvasOf(board->RectTransform());
    Canvas* shapeCanvas = CanvasOf(First());
    ASSERT_NE(boardCanvas, nullptr);
    ASSERT_NE(shapeCanvas, nullptr);
    EXPECT_TRUE(boardCanvas->OverrideSorting());
    EXPECT_EQ(boardCanvas->SortingLayerID(), layer);
    EXPECT_EQ(boardCanvas->SortingOrder(), IntroductionTutorialService::BOARD_SORTING_ORDER);
    EXPECT_TRUE(shapeCanvas->OverrideSorting());
    EXPECT_EQ(shapeCanvas->SortingOrder(), IntroductionTutorialService::SHAPE_SORTING_ORDER);
    EXPECT_EQ(CanvasOf(*SlotShape(1)), nullptr);  // only the first shape

    // Duration() is the length of the fade-in. After it the dimming and the hand are at full
    // strength and the hand's loop is active.
    Seconds(overlay->Duration());
    EXPECT_FLOAT_EQ(overlay->Background().Alpha(), TutorialOverlayComponent::BACKGROUND_ALPHA);
    EXPECT_FLOAT_EQ(overlay->HandImage().Alpha(), 1.f);
    EXPECT_TRUE(overlay->Hand().IsActive());
}

// A stored flag must suppress the whole hint: no overlay, no event and no Canvas left on the
// board, even after three times the normal wait.
TEST_F(IntroductionTutorialTest, WithTheFlagAlreadyStoredNothingShows) {
    Open(true);
    Seconds(3);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(introShows, 0);
    EXPECT_EQ(CanvasOf(board->RectTransform()), nullptr);
}

TEST_F(IntroductionTutorialTest, HandLoopPressesMovesToTheBoardAndBackIn1825Milliseconds) {
    Open();
    ToHint();
    TutorialOverlayComponent& overlay = *Overlay();
    engine::scene::RectTransform& hand = overlay.HandRectTransform();
    const engine::Vector3 shape = Position(First().RectTransform());
    const engine::Vector3 target = Position(board->RectTransform());
    EXPECT_NEAR(Position(hand).y, shape.y, 1e-4);
    Seconds(overlay.Duration());  // faded in: the loop runs
    // Taken after the fade-in, because the timings below are measured on the running loop through
    // its own Elapsed().
    const engine::tween::Sequence loop = overlay.Hand();
    ASSERT_TRUE(loop.IsActive());
    EXPECT_NEAR(loop.Duration(), 1.825f, 1e-4);
    // Steps whole frames until the loop's clock reaches t, so a check may run up to a frame late.
    // Times must be passed in rising order, as the clock does not go back.
    const auto at = [&](float t) {
        while (loop.Elapsed() < t) {
            Frame();
        }
    };
    at(0.25f);
    EXPECT_NEAR(hand.LocalScale().x, 0.8f, 1e-4);  // pressed
    at(0.25f + 0.8f);
    EXPECT_NEAR(Position(hand).y, target.y, 1e-3);
    // The steps so far add up to 1.425 s, which leaves 0.4 s of the 1.825 s cycle for the way back
    // to the shape.
    at(0.25f + 0.8f + 0.125f + 0.25f);
    EXPECT_NEAR(hand.LocalScale().x, 1.f, 1e-4);  // released
    at(1.825f + 0.02f);                           // the next cycle starts from the shape
    EXPECT_NEAR(Position(hand).y, shape.y, 1e-3);
    // Just after the restart the hand is already shrinking again, which tells a new cycle from a
    // hand that has merely stopped at the shape.
    EXPECT_LT(hand.LocalScale().x, 1.f);
}

struct CloseCase {
    const char* name;
    bool existingCanvases;  // else the hint adds its own
    bool viaSecondShape;    // picked up by the engine: the dimming covers it for the pointer
};

class IntroductionCloseTest : public IntroductionTutorialTest,
                              public ::testing::WithParamInterface<CloseCase> {};

TEST_P(IntroductionCloseTest, AnyPickUpClosesAndGivesTheDrawingOrderBack) {
    const CloseCase& c = GetParam();
    Open();
    // These canvases must exist before the hint shows, so that it has settings to remember. The
    // values differ between board and shape, so a mix-up on restoring would be noticed.
    if (c.existingCanvases) {
        auto* boardCanvas = board->RectTransform().GetObject().AddComponent<Canvas>();
        boardCanvas->SetSortingLayerID(4);
        boardCanvas->SetSortingOrder(-3);
        boardCanvas->SetOverrideSorting(false);
        auto* shapeCanvas = First().GetObject().AddComponent<Canvas>();
        shapeCanvas->SetOverrideSorting(true);
        shapeCanvas->SetSortingOrder(9);
    }
    ToHint();
    ASSERT_NE(Overlay(), nullptr);
    if (c.viaSecondShape) {
        // Raises the selection event directly, which shows that the close depends on the event and
        // not on which shape was pressed.
        dragAndDrop->OnObjectSelectedEvent.Invoke(SlotShape(1));
    } else {
        PickUp(First());
    }
    // 11 frames are about 0.18 s, just short of the fade's end; two more make about 0.22 s, just
    // past it.
    Frames(11);  // the 0.2 s fade
    EXPECT_NE(Overlay(), nullptr);
    Frames(2);
    EXPECT_EQ(Overlay(), nullptr);
    Canvas* boardCanvas = CanvasOf(board->RectTransform());
    Canvas* shapeCanvas = CanvasOf(First());
    if (c.existingCanvases) {
        ASSERT_NE(boardCanvas, nullptr);
        EXPECT_EQ(boardCanvas->SortingLayerID(), 4);
        EXPECT_EQ(boardCanvas->SortingOrder(), -3);
        EXPECT_FALSE(boardCanvas->OverrideSorting());
        ASSERT_NE(shapeCanvas, nullptr);
        // The layer was never set on this Canvas, so restoring must bring back the default and not
        // leave it on the overlay's layer.
        EXPECT_EQ(shapeCanvas->SortingLayerID(), Canvas::kDefaultSortingLayer);
        EXPECT_EQ(shapeCanvas->SortingOrder(), 9);
        EXPECT_TRUE(shapeCanvas->OverrideSorting());
    } else {
        // Canvases added by the hint must be removed and not just reset.
        EXPECT_EQ(boardCanvas, nullptr);
        EXPECT_EQ(shapeCanvas, nullptr);
    }
    EXPECT_TRUE(Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, IntroductionCloseTest,
                         ::testing::Values(CloseCase{"FirstShapeAddedCanvases", false, false},
                                           CloseCase{"SecondShapeExistingCanvases", true, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& test) {
                             // The case name becomes part of the test name, so it must be unique
                             // and made of letters, digits or underscores.
                             return test.param.name;
                         });

// A pick-up closes a hint that is showing; one that is over before the hint appears must not use
// the hint up.
TEST_F(IntroductionTutorialTest, APickUpInTheFirstSecondDoesNotPreventTheHint) {
    Open();
    PickUp(First());
    Up(World(First().RectTransform()));
    ToHint();
    EXPECT_NE(Overlay(), nullptr);
    EXPECT_EQ(introShows, 1);
}

// A shape picked up just before the hint appears is let go while it shows: the hint must close
// then, or its dimming keeps every other shape out of reach for good.
class HeldWhenTheHintAppears : public IntroductionTutorialTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(HeldWhenTheHintAppears, ClosesTheHintWhenLetGo) {
    Open();
    // 0.4 s + 0.55 s is 0.95 s, so the press lands about three frames before the hint and the
    // shape is still held when it appears.
    Seconds(0.55f);
    interaction::ShapeComponent& held = First();
    PickUp(held);
    ToHint();
    ASSERT_NE(Overlay(), nullptr);
    // Covers both ends of a drag: a release over the board and a release where the shape is
    // refused. Either must close the hint.
    const bool dropOnBoard = GetParam();
    const engine::Vector2 target =
        dropOnBoard ? engine::Vector2{0, 1.2f} : World(held.RectTransform());
    Move(target);
    Up(target);
    Seconds(0.5f);
    EXPECT_EQ(Overlay(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LetGo, HeldWhenTheHintAppears, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& test) {
                             return test.param ? "DroppedOnTheBoard" : "RefusedWhereItWas";
                         });

TEST_F(IntroductionTutorialTest, ASecondPickUpAfterTheCloseDoesNothing) {
    Open();
    ToHint();
    PickUp(First());
    Up(World(First().RectTransform()));
    Seconds(0.5f);
    ASSERT_EQ(Overlay(), nullptr);
    // The number of transforms under the screen is used as a leak check: a second pick-up must
    // neither add objects nor bring the hint back.
    const std::size_t objects =
        screen->GetComponentsInChildren<engine::scene::RectTransform>(true).size();
    PickUp(First());
    Seconds(0.5f);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(CanvasOf(First()), nullptr);
    EXPECT_EQ(screen->GetComponentsInChildren<engine::scene::RectTransform>(true).size(), objects);
    EXPECT_EQ(introShows, 1);
}

TEST_F(IntroductionTutorialTest, TheDimmingTakesPressesBesideTheRaisedBoardAndShape) {
    Open();
    ClickHome();
    EXPECT_EQ(homeClicks, 1);  // the stand-in works
    ToHint();
    ClickHome();
    EXPECT_EQ(homeClicks, 1);
    Down(World(SlotShape(1)->RectTransform()));
    // A blocked press selects nothing, so the hint is not told of a pick-up and must still be
    // there after the release.
    EXPECT_EQ(dragAndDrop->FocussedObject(), nullptr);
    Up(World(SlotShape(1)->RectTransform()));
    EXPECT_NE(Overlay(), nullptr);
    // The raised first shape still picks up, under the hand.
    PickUp(First());
    EXPECT_EQ(dragAndDrop->FocussedObject(), &First());
    // Let go, the hint fades out; a shape beside it is reached during the fade.
    Up(World(First().RectTransform()));
    // The overlay still exists during its fade, so the next press proves that the dimming stops
    // taking input when the close begins and not when the overlay is destroyed.
    ASSERT_NE(Overlay(), nullptr);
    Down(World(SlotShape(1)->RectTransform()));
    EXPECT_EQ(dragAndDrop->FocussedObject(), SlotShape(1));
}

TEST_F(IntroductionTutorialTest, AnEmptyPanelShowsTheHintWithoutAShape) {
    AssembleTutorials(false);  // nothing dealt
    // No time was spent on dealing, so the full 1 s wait lies ahead; 1.5 s covers it and leaves
    // 0.5 s for the fade-in.
    Seconds(1.5f);
    TutorialOverlayComponent* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(introduction->FirstShape(), nullptr);
    EXPECT_TRUE(overlay->Hand().IsActive());
    EXPECT_TRUE(Failures().empty());
}

}  // namespace
