/*
 * Checks the hint that shows a hand moving from the first shape to the holder and back. Each test
 * raises the notifier's event through Show(), then steps frames and reads the hand's position,
 * since the motion is what the player sees. HandTrip records one leg of the loop and
 * FractionAtHalfTime reduces it to a number that tells one ease from another. Unlike the
 * first-game hint, this one must let presses through, and a pick-up ends both its overlay and its
 * background task. The task count taken in SetUp is the reference for that last check.
 */
#include "gridlet/tutorials/ShapeHolderTutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "gridlet/tutorials/TutorialAssembly.h"

using namespace gridlet;
using tutorials::ShapeHolderTutorial;
using tutorials::TutorialOverlayComponent;

namespace {

class ShapeHolderTutorialTest : public fixtures::TutorialAssembly {
  protected:
    void SetUp() override {
        AssembleTutorials(true);  // the first-game hint stays out of the way
        DealShapes({7, 0, 9});
        Seconds(1);  // past the first-game hint's wait
        // Tasks already running in the idle game are counted here, so a later count equal to this
        // one means that the hint left none behind.
        baseline = ForgottenTasks();
    }
    // Raises the request directly, so no test has to play until only the holder helps.
    void Show() { notifier->OnMoveShapeToHolder.Invoke(); }
    // Needs a showing overlay: it dereferences Overlay(), which is null before Show() and after
    // the close.
    engine::scene::RectTransform& Hand() { return Overlay()->HandRectTransform(); }
    float HandX() { return Position(Hand()).x; }
    float HolderX() { return Position(holder->RectTransform()).x; }
    void PickUp(interaction::ShapeComponent& shape) { Down(World(shape.RectTransform())); }
    /// Steps until the hand leaves `fromX` and then stops at `toX`; returns the hand's x of
    /// every frame in between (both ends included).
    std::vector<float> HandTrip(float fromX, float toX) {
        // Skips any pause at the start, so waiting time does not count as part of the move. Both
        // loops run until the hand gets there, so the hint's loop must be active and toX must be a
        // place it visits.
        while (std::abs(HandX() - fromX) < 1e-4f) {
            Frame();
        }
        std::vector<float> xs{fromX};
        while (std::abs(HandX() - toX) > 1e-4f) {
            xs.push_back(HandX());
            Frame();
        }
        // The exact end is stored in place of the last sampled position, which may differ from it
        // by up to 1e-4.
        xs.push_back(toX);
        return xs;
    }
    /// How far along the move the hand is at the middle of its time.
    static float FractionAtHalfTime(const std::vector<float>& xs) {
        // Frames are equally long, so the middle sample is the middle of the time. Dividing by the
        // signed distance makes the result independent of direction: from 5 to 1 with 2 in the
        // middle gives (2 - 5) / (1 - 5) = 0.75. The two ends must differ.
        return (xs[xs.size() / 2] - xs.front()) / (xs.back() - xs.front());
    }

    std::size_t baseline = 0;
};

TEST_F(ShapeHolderTutorialTest, ATiltedHandOnlyFadesInOverTheFirstShape) {
    // The overlay exists as soon as the event returns, before any frame, with its hand tilted and
    // still invisible.
    Show();
    TutorialOverlayComponent* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(holderShows, 1);
    EXPECT_FLOAT_EQ(overlay->Background().Alpha(), 0.f);
    // The dimming is transparent and must not take presses either, so the game stays playable
    // under the hint.
    EXPECT_FALSE(overlay->Background().RaycastTarget());
    EXPECT_FLOAT_EQ(Hand().LocalRotation().zDegrees, -22.f);
    EXPECT_FLOAT_EQ(overlay->HandImage().Alpha(), 0.f);

    // The hand is placed over the shape by the end of the delay, before the fade-in makes it
    // visible.
    Seconds(ShapeHolderTutorial::START_DELAY);
    EXPECT_NEAR(Position(Hand()).x, Position(SlotShape(0)->RectTransform()).x, 1e-4);
    Seconds(overlay->Duration());
    EXPECT_FLOAT_EQ(overlay->HandImage().Alpha(), 1.f);
    EXPECT_FLOAT_EQ(overlay->Background().Alpha(), 0.f);
}

TEST_F(ShapeHolderTutorialTest, AScreenOpenedOverTheGameCoversTheHand) {
    Show();
    Seconds(1);
    // A dialog: a later screen beside the game screen.
    auto* dialog = content::build::AddImage(*content::build::Fill(*canvas, "PauseDialog"), nullptr,
                                            {1, 1, 1, 1}, true);
    const std::vector<engine::ui::Graphic*> order = engine::ui::CollectDrawOrder(engine.GetScene());
    // Position in the draw order: a higher index is drawn later and therefore on top.
    const auto at = [&](const engine::ui::Graphic* g) {
        return std::find(order.begin(), order.end(), g) - order.begin();
    };
    EXPECT_LT(at(&Overlay()->HandImage()), at(dialog));
    EXPECT_GT(at(&Overlay()->HandImage()),
              at(SlotShape(0)->GetObject().GetComponent<engine::ui::Image>()))
        << "the hand is above the game itself";
}

TEST_F(ShapeHolderTutorialTest, TheHandStartsSlowlyTowardsTheHolderAndComesBackWithTheDefaultEase) {
    Show();
    const float shapeX = Position(SlotShape(0)->RectTransform()).x;
    Seconds(ShapeHolderTutorial::START_DELAY);
    const std::vector<float> out = HandTrip(shapeX, HolderX());
    // The pause at the holder is skipped by HandTrip, so the return leg can be recorded straight
    // after the outward one.
    const std::vector<float> back = HandTrip(HolderX(), shapeX);
    // 0.4 s each; in-quadratic covers a quarter by half time, out-quadratic three quarters.
    EXPECT_NEAR(out.size(), 0.4 * 60, 2);
    // Both curves have slope 1 at half time, so being one frame of 24 off shifts the fraction by
    // about 0.04. The tolerance of 0.06 allows that and still keeps 0.25 and 0.75 well apart.
    EXPECT_NEAR(FractionAtHalfTime(out), engine::tween::Evaluate(engine::tween::Ease::InQuad, 0.5f),
                0.06);
    EXPECT_NEAR(FractionAtHalfTime(back),
                engine::tween::Evaluate(engine::tween::Ease::OutQuad, 0.5f), 0.06);
}

TEST_F(ShapeHolderTutorialTest, TheHandReturnsToTheFirstShapeOfTheMoment) {
    Show();
    const float shapeX = Position(SlotShape(0)->RectTransform()).x;
    Seconds(ShapeHolderTutorial::START_DELAY);
    HandTrip(shapeX, HolderX());
    // While it waits at the holder, the first shape goes: the second one becomes the first.
    engine.GetScene().Destroy(&SlotShape(0)->GetObject());
    Frame();
    const float newFirstX = Position(SlotShape(1)->RectTransform()).x;
    // Makes sure the two slots are far enough apart for the return to tell the new target from the
    // old one.
    ASSERT_GT(std::abs(newFirstX - shapeX), 0.5f);
    // Reaching the second shape shows that the target is looked up for each return and not kept
    // from the start of the loop.
    HandTrip(HolderX(), newFirstX);
    EXPECT_NEAR(HandX(), newFirstX, 1e-4);
}

TEST_F(ShapeHolderTutorialTest, APickUpFadesTheHandOutThenEndsTheLoopAndTheOverlay) {
    Show();
    Seconds(1.2f);
    TutorialOverlayComponent* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    PickUp(*SlotShape(1));  // any shape; the invisible dimming lets the press through
    EXPECT_NE(dragAndDrop->FocussedObject(), nullptr);
    // 12 frames are 0.2 s, half of the 0.4 s fade-out, so the hand is partly visible. With the
    // next 14 it is about 0.43 s, and the overlay must be gone.
    Frames(12);
    EXPECT_GT(overlay->HandImage().Alpha(), 0.f);
    EXPECT_LT(overlay->HandImage().Alpha(), 1.f);
    EXPECT_NE(Overlay(), nullptr);
    Frames(14);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(ForgottenTasks(), baseline) << "the loop is over";
    EXPECT_TRUE(Failures().empty());
}

// The pick-up handler must cope with there being no overlay to close.
TEST_F(ShapeHolderTutorialTest, APickUpWithoutAHintDoesNothing) {
    PickUp(*SlotShape(0));
    Seconds(0.5f);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(holderShows, 0);
    EXPECT_TRUE(Failures().empty());
}

TEST_F(ShapeHolderTutorialTest, TheShapeCanBeParkedThroughTheHint) {
    Show();
    Seconds(1);
    interaction::ShapeComponent* first = SlotShape(0);
    const engine::Vector2 area = World(holder->ShapeArea());
    Down(World(first->RectTransform()));
    Move(area);
    Move(area + engine::Vector2{0.001f, -0.2f});
    Up(area);
    // One drag does two things: its pick-up starts the 0.4 s fade-out and its release parks the
    // shape. Half a second lets both finish.
    Seconds(0.5f);
    EXPECT_EQ(HeldShape(), first);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(ShapeHolderTutorialTest, ASecondHintInTheSameGameAnimatesToo) {
    // The second round catches state left by the first, such as a loop that still counts as ended.
    // The shape is released where it is, so the slot is filled again for the next round.
    for (int hint = 1; hint <= 2; ++hint) {
        SCOPED_TRACE(hint);
        Show();
        const float shapeX = Position(SlotShape(0)->RectTransform()).x;
        Seconds(ShapeHolderTutorial::START_DELAY + Overlay()->Duration());
        EXPECT_FLOAT_EQ(Overlay()->HandImage().Alpha(), 1.f);
        HandTrip(shapeX, HolderX());
        PickUp(*SlotShape(0));
        Up(World(SlotShape(0)->RectTransform()));
        Seconds(0.6f);
        ASSERT_EQ(Overlay(), nullptr);
    }
    EXPECT_EQ(holderShows, 2);
    EXPECT_EQ(ForgottenTasks(), baseline);
}

TEST_F(ShapeHolderTutorialTest, AskedAgainWhileShowingKeepsOneHand) {
    Show();
    Seconds(1);
    // The event is raised again but no second overlay may appear, so the show counter reaches 2
    // while the overlay count stays at 1.
    Show();
    Frame();
    EXPECT_EQ(Overlays().size(), 1u);
    EXPECT_EQ(holderShows, 2);
    Seconds(1);
    EXPECT_FLOAT_EQ(Overlay()->HandImage().Alpha(), 1.f);
}

TEST_F(ShapeHolderTutorialTest, AnEmptyPanelLeavesTheHandWhereItIs) {
    for (interaction::ShapeComponent* shape : panel->GetShapes()) {
        engine.GetScene().Destroy(&shape->GetObject());
    }
    // The destroyed shapes are gone only after a frame; asking for the hint earlier could still
    // find them.
    Frame();
    Show();
    const engine::Vector3 start = Position(Hand());
    Seconds(ShapeHolderTutorial::START_DELAY);
    EXPECT_NEAR(Position(Hand()).x, start.x, 1e-4);
    Seconds(3);  // cycles go on: to the holder, then nowhere
    ASSERT_NE(Overlay(), nullptr);
    // With no shape to return to, the hand stays at the holder after its first trip, and the loop
    // must go on without logging an error.
    EXPECT_NEAR(HandX(), HolderX(), 1e-4);
    EXPECT_TRUE(Failures().empty());
}

}  // namespace
