/*
 * Checks what GameRestartService::Restart does at once and what it leaves to later frames. The
 * start event, the score reset and the emptied holder are visible as soon as the call returns; the
 * board cells leave one frame later, the panel gets new shapes at 0.4 s and the old held shape
 * lasts until 0.5 s. A second restart inside that delay must not deal twice into a slot.
 */
#include <gtest/gtest.h>

#include "fixtures/GameplayAssembly.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/gameplay/RestartService.h"
#include "gridlet/screens/GameScreenScope.h"

using namespace gridlet;

namespace {

class Restart : public fixtures::GameplayAssembly {
  protected:
    void SetUp() override {
        Assemble([this](engine::di::ContainerBuilder& b) {
            // The test registers its own events object, so it subscribes to the same one that the
            // service raises.
            b.RegisterInstance(&events).AsSelf();
            screens::BuildRestartService(b);
        });
    }
    common::GamesEventsHolder events;
};

}  // namespace

TEST_F(Restart, ClearsTheBoardHolderAndPanelOnTheirOwnTimelineAndKeepsTheBest) {
    FillCells({"#########", "#........"});
    DealShapes({1, 7, 8});
    holder->Setup(&ShapeTemplate(2));
    score->Install(30, 50, true);
    Seconds(0.4f);
    std::vector<std::pair<int, bool>> starts;
    events.GameSessionStart_Event.Subscribe(common::Callback<common::InGameScreen, bool>::Lambda(
        this, [&](common::InGameScreen s, bool isNew) {
            starts.emplace_back(static_cast<int>(s), isNew);
        }));
    // Weak references let the test watch when each shape is destroyed without keeping it alive.
    const engine::scene::Weak<interaction::ShapeComponent> held(HeldShape());
    const engine::scene::Weak<interaction::ShapeComponent> oldShape(SlotShape(0));

    Resolve<gameplay::GameRestartService>().Restart(common::InGameScreen::GameOver);
    EXPECT_EQ(starts, (std::vector<std::pair<int, bool>>{
                          {static_cast<int>(common::InGameScreen::GameOver), true}}));
    EXPECT_EQ(score->Score().Value(), 0);
    EXPECT_EQ(score->BestScore().Value(), 50);
    EXPECT_TRUE(Cell(0, 0).IsFilled()) << "cells leave when their shrink starts";
    EXPECT_TRUE(held);
    EXPECT_FALSE(holder->IsShapeExists())
        << "the shrinking shape leaves the holder at once, which shows its empty look";

    Frame();
    EXPECT_EQ(Picture(), std::vector<std::string>(9, "........."));
    Seconds(0.3f);
    EXPECT_TRUE(oldShape) << "panel shapes go when their own 0.4 s shrink ends";
    Seconds(0.1f);
    EXPECT_FALSE(oldShape);
    EXPECT_TRUE(held) << "the held shape shrinks for 0.5 s";
    EXPECT_EQ(panel->GetShapes().size(), 3u) << "new shapes are dealt at 0.4 s";
    Seconds(0.1f);
    EXPECT_FALSE(held);
    EXPECT_FALSE(holder->IsShapeExists());
}

// A slot holds one shape: a second restart before the first one's refill (the confirmation
// dialog makes it reachable) still leaves one shape per slot.
TEST_F(Restart, TwoRestartsWithinTheRefillDelayLeaveOneShapePerSlot) {
    DealShapes({1, 7, 8});
    auto& restart = Resolve<gameplay::GameRestartService>();
    restart.Restart(common::InGameScreen::GameOver);
    // Shorter than the 0.4 s refill delay, so the second restart comes while the first refill is
    // still pending.
    Seconds(0.2f);
    restart.Restart(common::InGameScreen::ConfirmationRestart);
    Seconds(1.f);
    EXPECT_EQ(panel->GetShapes().size(), 3u);
    int shapes = 0;
    // Counts the shapes in the whole screen, so a surplus one is found even if the panel does not
    // list it.
    for (auto* shape : screen->GetComponentsInChildren<interaction::ShapeComponent>()) {
        shapes += shape != nullptr;
    }
    EXPECT_EQ(shapes, 3);
}
