/*
 * Covers waiting for a tween from a coroutine: how the wait ends when the tween completes, when
 * its target is destroyed, when the token is cancelled, or when the waiting frame itself goes
 * away. Tweens advance after the phase in which coroutines resume, so a task continues one frame
 * after its tween has completed. The fixture counts reports to the unobserved handler, so a test
 * can show that an ending was not treated as a failure.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/async/TweenWaits.h"
#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "engine/tween/Shortcuts.h"

using namespace engine;
using namespace engine::async;

namespace {

class TweenWaitFixture : public ::testing::Test {
  protected:
    TweenWaitFixture() {
        engine.GetLog().SetEchoToStderr(false);
        SetUnobservedHandler([this](std::exception_ptr) { ++unobserved; });
    }
    void Frame() { engine.Step(0.1f); }

    // Declared before the engine so that it is destroyed later; the handler registered above
    // writes to it.
    int unobserved = 0;
    core::Engine engine;
};

TEST_F(TweenWaitFixture, WaitEndsInTheUpdateAfterTheTweenCompletes) {
    scene::RectTransform& rt = engine.GetScene().CreateObject("o")->Transform();
    int resumedAt = 0;
    auto body = [&]() -> Task<> {
        // At 0.1 s a frame the 0.2 s tween is done in frame 2, after that frame's resumptions, so
        // the task goes on in frame 3.
        co_await WaitForTween(tween::DOScale(rt, 2.f, 0.2f));
        resumedAt = engine.GetTime().FrameCount();
    };
    Task<> task = body();
    Frame();
    Frame();  // completes in this frame's tween update
    EXPECT_EQ(resumedAt, 0);
    Frame();
    EXPECT_EQ(resumedAt, 3);
    EXPECT_TRUE(task.IsCompletedSuccessfully());

    auto ended = [&]() -> Task<> { co_await WaitForTween(tween::Tween()); };
    EXPECT_TRUE(ended().IsCompletedSuccessfully()) << "an empty or ended tween does not suspend";
}

TEST_F(TweenWaitFixture, WaitForATweenWhoseTargetIsDestroyedEndsWithoutFailure) {
    scene::SceneObject* object = engine.GetScene().CreateObject("screen");
    tween::Sequence content =
        tween::NewSequence().Append(tween::DOLocalMoveX(object->Transform(), 500, 1));
    // A plain tween and one inside a sequence both lose the same target. They last 1 s and four
    // frames make 0.4 s, so neither can have ended by completing.
    tween::Tween leaf = tween::DOScale(object->Transform(), 0.f, 1);
    bool after = false;
    auto both = [&]() -> Task<> {
        co_await WhenAll(WaitForTween(leaf), WaitForTween(content));
        after = true;
    };
    Task<> task = both();
    Frame();
    engine.GetScene().Destroy(object);
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(after);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(unobserved, 0);
}

TEST_F(TweenWaitFixture, CancelledTokenKillsTheTweenOrLeavesItRunning) {
    struct Case {
        TweenCancelBehaviour behaviour;
        bool tweenActiveAfter;
    };
    for (const Case& c : {Case{TweenCancelBehaviour::Kill, false},
                          Case{TweenCancelBehaviour::LeaveRunning, true}}) {
        scene::RectTransform& rt = engine.GetScene().CreateObject("hand")->Transform();
        CancellationSource source;
        // With 1 s to run and two frames stepped, the tween is still active unless the
        // cancellation kills it.
        tween::Tween fade = tween::DOScale(rt, 2.f, 1);
        auto body = [&](CancellationToken token) -> Task<> {
            co_await WaitForTween(fade, token, c.behaviour);
        };
        Task<> task = body(source.Token());
        Frame();
        source.Cancel();
        EXPECT_EQ(fade.IsActive(), c.tweenActiveAfter) << "decided inside Cancel";
        Frame();
        EXPECT_TRUE(task.IsCanceled());
        EXPECT_EQ(unobserved, 0);
        // Ends the tween that LeaveRunning kept alive; in the Kill pass it is over already.
        fade.Kill();
    }
}

TEST_F(TweenWaitFixture, WaitWithdrawnWithItsFrameLeavesTheTweenAlone) {
    scene::RectTransform& rt = engine.GetScene().CreateObject("o")->Transform();
    tween::Tween t = tween::DOScale(rt, 2.f, 0.2f);
    auto body = [&]() -> Task<> { co_await WaitForTween(t); };
    { Task<> task = body(); }
    // The tween runs on with nobody waiting: it completes in frame 2, and frame 3 is where the
    // task would have resumed.
    Frame();
    Frame();
    Frame();  // the tween's end must not touch the freed wait (ASan)
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
}

}  // namespace
