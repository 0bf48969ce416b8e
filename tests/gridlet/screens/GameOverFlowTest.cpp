/*
 * Tests the flow that shows the no-more-moves alert for a while and then opens the game-over
 * screen. The derived fixture adds hub and screen-service events to the shared log, so one
 * comparison covers both what happened and in which order. Each test starts a flow on its own
 * scope work, then either lets the wait run out or ends the work early. The flow's configuration
 * is tested separately, without an engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/async/ScopeWork.h"
#include "gridlet/screens/GameOverFixture.h"
#include "gridlet/screens/GameOverFlow.h"
#include "gridlet/screens/NoMoreMovesAlert.h"

using namespace gridlet::screens;
using gridlet::common::Callback;
using gridlet::common::GameOverScreenConfig;
using gridlet::common::InGameScreen;
using gridlet::fixtures::GameOverFixture;

namespace {

class GameOverFlowTest : public GameOverFixture {
  protected:
    // Runs after the base constructor, so the hub and the service are already resolved.
    GameOverFlowTest() {
        events->GameOverScreen_NoMoreMoves_Show_Event.Subscribe(
            Callback<>::Lambda(this, [this] { log.push_back("alert shown"); }));
        events->GameSessionFinish_Event.Subscribe(
            Callback<InGameScreen>::Lambda(this, [this](InGameScreen placement) {
                // Asked while the event is being handled, to catch the order: the expected entry
                // has no suffix, so the alert must have left the opened screens before the session
                // is announced as finished.
                const bool alertOpen = screens->GetScreenFromOpened<NoMoreMovesAlert>() != nullptr;
                log.push_back("session finished " + Name(placement) +
                              (alertOpen ? " over the alert" : ""));
            }));
        events->GameOverScreen_Show_Event.Subscribe(
            Callback<GameOverScreenConfig>::Lambda(this, [this](GameOverScreenConfig config) {
                log.push_back("game over shown " + std::to_string(config.Score) + "/" +
                              std::to_string(config.BestScore));
            }));
        screens->CurrentScreen().Subscribe(
            Callback<ScreenView*>::Lambda(this, [this](ScreenView* screen) {
                // Anything that is not the alert is logged as "game over", a null screen included,
                // since the cast gives null for both.
                log.push_back(std::string("current ") +
                              (dynamic_cast<NoMoreMovesAlert*>(screen) ? "alert" : "game over"));
            }));
    }
};

}  // namespace

TEST_F(GameOverFlowTest, AlertStaysOneSecondOfScaledTimeThenTheGameOverScreenOpensInitialised) {
    struct Case {
        int score, best;
        std::string placement;
    };
    // The second case has a score equal to the best, which already counts as a new record.
    const Case cases[] = {{120, 300, "GameOver"}, {300, 300, "NewRecord"}};
    engine.GetTime().SetTimeScale(0.5f);  // one second of game time takes two
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // Drops what the previous case logged, so each comparison starts from an empty list.
        log.clear();
        // Declared outside the flow object because it has to live on after the flow is reset; the
        // pending wait belongs to it.
        engine::async::ScopeWork work;
        auto flow = std::make_unique<GameOverFlow>(*screens, *events, work);
        flow->StartFlow(GameOverFlowConfig(1, GameOverScreenConfig(c.score, c.best, {}, {})));
        flow.reset();  // the flow's own object may go; the flow is work of the scope

        EXPECT_EQ(log, (Log{"alert shown", "current alert"}));
        // A weak reference, because the alert is destroyed during the test and is asked about
        // afterwards.
        engine::scene::Weak<NoMoreMovesAlert> alert =
            screens->GetScreenFromOpened<NoMoreMovesAlert>();
        ASSERT_TRUE(alert);
        // Seven frames of 0.25 s at half speed make 0.875 s of game time, just short of the one
        // second configured. The eighth, below, reaches exactly 1 s. Waiting in unscaled time
        // would have ended after four.
        for (int frame = 0; frame < 7; ++frame) {
            engine.Step(0.25f);
        }
        EXPECT_EQ(log.size(), 2u) << "0.875 s of game time";
        EXPECT_EQ(screens->GetScreenFromOpened<GameOverScreen>(), nullptr);
        engine.Step(0.25f);

        const std::string shown = std::to_string(c.score) + "/" + std::to_string(c.best);
        EXPECT_EQ(log, (Log{"alert shown", "current alert", "session finished " + c.placement,
                            "game over shown " + shown, "current game over"}));
        auto* screen = screens->GetScreenFromOpened<GameOverScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->IsBestScore(), c.score >= c.best);
        EXPECT_NE(screen->GetObject().GetComponentInChildren<GameOverScoreContent>(), nullptr);
        // One more real second, half a second of game time, for the alert's fade-out.
        for (int frame = 0; frame < 4; ++frame) {
            engine.Step(0.25f);
        }
        EXPECT_FALSE(alert) << "faded out and destroyed";

        // The next case expects no open game-over screen during its alert, so this one is removed
        // and given a frame to go.
        screens->RemoveScreen<GameOverScreen>();
        engine.Step(0.25f);
    }
    EXPECT_FALSE(LoggedException());
}

// The game screen's scope ends during the alert (Home, quitting): the flow ends there, its
// alert goes, and nothing of the left game opens later.
TEST_F(GameOverFlowTest, EndingTheScopesWorkDuringTheAlertRemovesItAndOpensNoGameOverScreen) {
    // The work ends before any frame, after one, and after 19 frames, which is 0.95 s and the last
    // frame before the one-second wait is over.
    for (const int frames : {0, 1, 19}) {
        SCOPED_TRACE(frames);
        log.clear();
        engine::async::ScopeWork work;
        GameOverFlow flow(*screens, *events, work);
        flow.StartFlow(GameOverFlowConfig(1, GameOverScreenConfig(10, 20, {}, {})));
        Seconds(frames * 0.05f);
        ASSERT_NE(screens->GetScreenFromOpened<NoMoreMovesAlert>(), nullptr);
        work.End();
        // Checked without a step in between: ending the work takes the alert off the opened
        // screens at once, though its object stays until the fade is done.
        EXPECT_EQ(screens->GetScreenFromOpened<NoMoreMovesAlert>(), nullptr);
        // Long enough for both the fade and the rest of the wait, so a game-over screen opened
        // late would be seen.
        Seconds(2);
        EXPECT_EQ(screens->GetScreenFromOpened<GameOverScreen>(), nullptr);
        EXPECT_EQ(log, (Log{"alert shown", "current alert"}));
        EXPECT_EQ(container->ChildCount(), 0) << "the alert faded out and was destroyed";
    }
    EXPECT_FALSE(LoggedException());
}

// The duration is checked when the configuration is built, so a negative one is refused before a
// flow can start with it.
TEST(GameOverFlowConfigTest, RejectsADurationThatCannotBeWaited) {
    EXPECT_THROW(GameOverFlowConfig(-1, GameOverScreenConfig(0, 0, {}, {})), std::invalid_argument);
}
