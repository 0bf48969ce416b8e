/*
 * Tests the game-over screen by itself: which content it picks, how it opens and closes, and when
 * the two buttons announce and act. Most checks depend on time, so they step the engine by known
 * amounts and read positions, scales and alphas between the steps. Restart animates before its
 * action while Home acts before its animation, and the tests hold that difference in place.
 * Screens that are destroyed along the way are held through weak references, and the tween count
 * shows whether anything kept running after them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Weak.h"
#include "engine/tween/TweenManager.h"
#include "gridlet/screens/GameOverFixture.h"

using namespace gridlet::screens;
using engine::scene::RectTransform;
using engine::scene::Weak;
using gridlet::common::GameOverScreenConfig;
using gridlet::fixtures::GameOverFixture;

namespace {

using GameOverScreenTest = GameOverFixture;

std::string Text(const ScreenView* screen, const std::string& name) {
    auto* label = GameOverFixture::Part<engine::ui::TextLabel>(screen, name);
    return label == nullptr ? "<none>" : label->Text();
}

}  // namespace

// The cases lie above, at and one below the best score. Reaching it is enough, so 2450 of 2450 is
// a record and 2449 is not.
TEST_F(GameOverScreenTest, ContentAndPlacementsFollowWhetherTheScoreReachedTheBest) {
    struct Case {
        int score, best;
        bool isBest;
        std::string shownScore, shownBest;  // "Score" and "BestScore" labels of the content
        std::string flag, placement;
    };
    const Case cases[] = {
        // The best-score content shows the best score, not the score.
        {2890, 2450, true, "2450", "<none>", "true", "NewRecord"},
        {2450, 2450, true, "2450", "<none>", "true", "NewRecord"},
        {2449, 2450, false, "2449", "2450", "false", "GameOver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " of " + std::to_string(c.best));
        log.clear();
        Weak<GameOverScreen> screen = Open(c.score, c.best);

        EXPECT_EQ(screen->IsBestScore(), c.isBest);
        // Together with the next check this proves that just one of the two contents was added.
        EXPECT_EQ(
            screen->GetObject().GetComponentInChildren<GameOverBestScoreComponent>() != nullptr,
            c.isBest);
        EXPECT_EQ(
            screen->GetObject().GetComponentInChildren<GameOverDefaultScoreComponent>() != nullptr,
            !c.isBest);
        EXPECT_EQ(Text(screen.Get(), "Score"), c.shownScore);
        EXPECT_EQ(Text(screen.Get(), "BestScore"), c.shownBest);
        EXPECT_EQ(Text(screen.Get(), "Title"), "Game Over");

        // Empty actions: the presses are still announced.
        Press(screen.Get(), "RestartButton");
        // No frame passes between the presses, so both sets of announcements are made inside the
        // clicks and don't wait for an animation.
        Press(screen.Get(), "HomeButton");
        EXPECT_EQ(log,
                  (Log{"restart pressed " + c.flag, "game screen shown " + c.placement + " true",
                       "home pressed " + c.flag, "main screen shown " + c.placement}));

        screens->RemoveScreen<GameOverScreen>();
        Seconds(0.05f);
        // Removal takes effect within one frame, after which the weak reference is empty.
        EXPECT_FALSE(screen);
    }
    EXPECT_FALSE(LoggedException());
}

TEST_F(GameOverScreenTest, OpenAnimationBringsThePartsFromTheirOffsetsWithADeskOvershoot) {
    auto* screen = Open(10, 20);
    // Read before the first frame: opening has already moved the parts to their offsets, and these
    // values are the starting points compared with the resting places later.
    const float leaf0 = LocalY(screen, "TopLeaf");
    const float desk0 = LocalY(screen, "Desk");
    const float buttons0 = LocalY(screen, "Buttons");
    auto* background = Part<engine::ui::Image>(screen, "Background");
    EXPECT_EQ(background->Alpha(), 0);

    Seconds(0.3f);  // the leaf waits 0.4 s, the buttons 0.3 s, the desk 0.36 s
    EXPECT_EQ(LocalY(screen, "TopLeaf"), leaf0);
    EXPECT_EQ(LocalY(screen, "Desk"), desk0);
    EXPECT_GT(background->Alpha(), 0);
    Seconds(1.05f);  // 1.35 s: the desk is at its overshoot, 12 below where it rests
    const float overshoot = LocalY(screen, "Desk");
    // Now 2.45 s in all, when every part checked below has come to rest.
    Seconds(1.1f);

    const float deskRest = LocalY(screen, "Desk");
    // The desk drops from above, passes its resting place by 12 and comes back up.
    EXPECT_NEAR(overshoot, deskRest - 12, 0.5f);
    EXPECT_FLOAT_EQ(leaf0 - LocalY(screen, "TopLeaf"), GameOverScreenAnimation::LEAF_OFFSET_TOP);
    EXPECT_FLOAT_EQ(LocalY(screen, "TopLeaf"), 0) << "the leaf rests at local y 0";
    EXPECT_FLOAT_EQ(desk0 - deskRest, GameOverScreenAnimation::DESK_OFFSET_TOP);
    // Leaf and desk subtract rest from start; here start is subtracted from rest, as the buttons
    // come from the opposite side.
    EXPECT_FLOAT_EQ(LocalY(screen, "Buttons") - buttons0,
                    GameOverScreenAnimation::BUTTONS_OFFSET_BOTTOM);
    EXPECT_GT(background->Alpha(), 0.3f) << "back to the template's dim";
}

// The content stays at scale 0 for 0.2 s, is at 1.2 after 0.5 s and settles at 1 after 0.7 s.
TEST_F(GameOverScreenTest, ContentGrowsPastFullSizeFromAFifthOfASecondAndTheSunKeepsTurning) {
    Weak<GameOverScreen> screen = Open(2890, 2450);
    auto* content = Part(screen.Get(), "Content");
    auto* sun = Part(screen.Get(), "SunImage");
    auto scale = [&] { return content->LocalScale().x; };

    EXPECT_EQ(scale(), 0);
    Seconds(0.2f);
    EXPECT_NEAR(scale(), 0, 1e-3f);
    Seconds(0.3f);
    EXPECT_NEAR(scale(), 1.2f, 1e-3f);
    Seconds(0.2f);
    EXPECT_NEAR(scale(), 1.0f, 1e-3f);

    // One turn each 16 s, continuing past the loop: 4 s and 20 s show the same quarter turn.
    Seconds(3.3f);
    const float atFour = sun->LocalRotation().zDegrees;
    // Adding 360 before the remainder makes the check independent of how the angle is stored:
    // -270, 90 and 450 all give 90.
    EXPECT_NEAR(std::fmod(atFour + 360, 360.f), 90, 1);
    Seconds(16);
    // 20 s is one and a quarter turns, so a sun that stopped after its first turn would show 0
    // here.
    EXPECT_NEAR(std::fmod(sun->LocalRotation().zDegrees + 360, 360.f), 90, 1);

    screens->RemoveScreen<GameOverScreen>();
    Seconds(0.05f);
    EXPECT_FALSE(screen);
    // An endless tween that outlived its target would still be counted.
    EXPECT_EQ(engine::tween::Manager().ActiveCount(), 0u) << "the sun stopped with its screen";
}

// Home and restart share the same end positions except for the leaf, and fade the leaf at
// different times. Each case checks the leaf just before its fade, when it is gone, and then every
// part at 1.05 s after the press.
TEST_F(GameOverScreenTest, CloseAnimationsMoveEveryPartToItsEndEvenWithEmptyActions) {
    struct Case {
        std::string button;
        float leafY;
        float leafVisibleUntil;  // the leaf image's fade has not begun yet
        float leafGoneAt;
    };
    const Case cases[] = {
        {"HomeButton", 15, 0.35f, 0.6f},
        {"RestartButton", 30, 0.85f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* screen = Open(100, 50);
        Seconds(3);
        Press(screen, c.button);
        auto* leafImage = Part<engine::ui::Image>(screen, "TopLeaf");

        Seconds(c.leafVisibleUntil);
        EXPECT_EQ(leafImage->Alpha(), 1);
        // The table holds times since the press, so each wait is the difference from the one
        // before: 0.35, 0.25 and 0.45 s for Home, which is 7, 5 and 9 frames.
        Seconds(c.leafGoneAt - c.leafVisibleUntil);
        EXPECT_NEAR(leafImage->Alpha(), 0, 0.02f);
        Seconds(1.05f - c.leafGoneAt);

        EXPECT_NEAR(LocalY(screen, "TopLeaf"), c.leafY, 0.01f);
        EXPECT_NEAR(LocalY(screen, "Desk"), 900, 0.01f);
        EXPECT_NEAR(LocalY(screen, "Buttons"), -500, 0.01f);
        EXPECT_EQ(Part<engine::ui::Image>(screen, "Background")->Alpha(), 0);
        EXPECT_EQ(Part(screen, "Content")->LocalScale().x, 0);
        EXPECT_EQ(Part<engine::ui::CanvasGroup>(screen, "Content")->Alpha(), 0);

        screens->RemoveScreen<GameOverScreen>();
        Seconds(0.05f);
    }
}

TEST_F(GameOverScreenTest, RestartAnnouncesThenAnimatesThenActs) {
    // Starts at a value the desk doesn't have at the end, so the last check also fails if the
    // action does not run.
    float deskWhenActing = 0;
    // Declared before the call because the action reads it when it runs, long after Open has
    // returned.
    GameOverScreen* screen = nullptr;
    screen = Open(10, 20, {}, [&] {
        log.push_back("restart action");
        deskWhenActing = LocalY(screen, "Desk");
    });
    Seconds(3);

    Press(screen, "RestartButton");
    EXPECT_EQ(log, (Log{"restart pressed false", "game screen shown GameOver true"}));
    Seconds(0.95f);
    EXPECT_EQ(log.size(), 2u) << "the action waits for the animation";
    // The action falls between 0.95 and 1.1 s after the press, once the desk has reached its end
    // at 900.
    Seconds(0.15f);

    EXPECT_EQ(log.back(), "restart action");
    EXPECT_FLOAT_EQ(deskWhenActing, 900);
}

TEST_F(GameOverScreenTest, HomeAnnouncesThenActsThenAnimates) {
    GameOverScreen* screen = nullptr;
    // Starts as true so that an action that didn't run would fail the test.
    bool deskMovingWhenActing = true;
    screen = Open(10, 20, [&] {
        log.push_back("home action");
        deskMovingWhenActing = engine::tween::IsTweening(Part(screen, "Desk"));
    });
    Seconds(3);

    Press(screen, "HomeButton");

    // No step since the press, so the action ran inside the click, before the desk began to move.
    EXPECT_EQ(log, (Log{"home pressed false", "main screen shown GameOver", "home action"}));
    EXPECT_FALSE(deskMovingWhenActing);
    EXPECT_TRUE(engine::tween::IsTweening(Part(screen, "Desk")));
}

TEST_F(GameOverScreenTest, ScreenRemovedByItsActionOrMidAnimationEndsTheWaitsQuietly) {
    // Home as the game plays it: the action removes the screen before the animation starts.
    Weak<GameOverScreen> home = Open(10, 20, [this] { screens->RemoveScreen<GameOverScreen>(); });
    Seconds(3);
    Press(home.Get(), "HomeButton");
    Seconds(0.05f);
    EXPECT_FALSE(home);

    // Removed by someone else during the restart animation: the action has nothing left to act
    // on and does not run.
    bool restarted = false;
    Weak<GameOverScreen> restart = Open(10, 20, {}, [&] { restarted = true; });
    Seconds(3);
    Press(restart.Get(), "RestartButton");
    // About halfway, with the restart action still waiting for the animation.
    Seconds(0.5f);
    screens->RemoveScreen<GameOverScreen>();
    // Goes on to 1.5 s after the press, well past the moment the action would have run.
    Seconds(1);

    EXPECT_FALSE(restart);
    EXPECT_FALSE(restarted);
    // The removed screens must leave no tweens behind, and the ended waits no logged exception.
    EXPECT_EQ(engine::tween::Manager().ActiveCount(), 0u);
    EXPECT_FALSE(LoggedException());
}

TEST_F(GameOverScreenTest, InitRunsOnceAndOnlyOnAnInjectedScreen) {
    GameOverScreen* screen = Open(1, 2);
    // Open has already initialised the screen, so this is the second call. It must throw before
    // adding anything, which the single content component confirms.
    EXPECT_THROW(screen->Init(GameOverScreenConfig(1, 2, {}, {})), std::logic_error);
    EXPECT_EQ(screen->GetObject().GetComponentsInChildren<GameOverDefaultScoreComponent>().size(),
              1u);

    // Copied without the resolver: no hub to announce to.
    auto* plain = gridlet::content::GameOverScreenTemplate().Instantiate<GameOverScreen>(
        engine.GetScene(), container);
    // This is the first call on the copy, so it is the absent hub that makes it throw, not a
    // repeated Init.
    EXPECT_THROW(plain->Init(GameOverScreenConfig(1, 2, {}, {})), std::logic_error);
}
