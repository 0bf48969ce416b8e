/*
 * Checks how sequences place tweens, intervals and callbacks on one timeline and how they end: by
 * completing, by being killed or by losing a target. Tests build a sequence by chaining, then
 * drive it by stepping a real engine, usually in frames of 0.1 s, and compare the animated values
 * and recorded events. Nothing moves between steps, so each expected list can be worked out from
 * the durations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using namespace engine::tween;

namespace {

// Being Trackable lets a tween notice that its target has been destroyed.
struct Box : scene::Trackable {
    float value = 0;
};

class SequenceFixture : public ::testing::Test {
  protected:
    SequenceFixture() { engine.GetLog().SetEchoToStderr(false); }

    // The box is both the tween's target and what its getter and setter reach by pointer. Linear
    // easing keeps the numbers easy to follow: 0 to 10 in 0.2 s is 5 after one frame.
    Tween Value(Box& target, float end, float duration) {
        Box* b = &target;
        return To<float>(
                   b, [b] { return b->value; }, [b](float v) { b->value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    /// Steps `frames` frames of 0.1 s and records watched.value after each.
    std::vector<float> Run(const Box& watched, int frames) {
        std::vector<float> values;
        for (int i = 0; i < frames; ++i) {
            engine.Step(0.1f);
            // Rounding to three decimals removes the error of adding up 0.1 s steps, so whole
            // lists can be compared exactly.
            values.push_back(std::round(watched.value * 1000) / 1000);
        }
        return values;
    }

    core::Engine engine;
    Box box;
};

TEST_F(SequenceFixture, AppendedStepsRunInTurnEachFromWhereThePreviousEnded) {
    // The overshoot-and-settle pattern: an interval, then to -12, then back to 0.
    std::vector<std::string> events;
    // The timeline is a wait until 0.2, down until 0.4, the callback at 0.4, and up until 0.6. The
    // callback takes no time, so the duration is 0.6.
    Sequence s =
        NewSequence()
            .AppendInterval(0.2f)
            .Append(Value(box, -12, 0.2f).OnStart([&] { events.push_back("down"); }))
            .AppendCallback([&] { events.push_back("callback " + std::to_string(int(box.value))); })
            .Append(Value(box, 0, 0.2f))
            .OnComplete([&] { events.push_back("complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.6f);

    // The seventh frame lies past the end and shows that the value stays put.
    EXPECT_EQ(Run(box, 7), (std::vector<float>{0, 0, -6, -12, -6, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "callback -12", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, JoinAndInsertPlaceTweensAlongside) {
    Box joined, inserted;
    std::vector<std::string> events;
    // Join starts with the tween appended before it, so `box` runs from 0 to 0.2 and `joined` from
    // 0 to 0.4. Insert takes an absolute time, putting `inserted` at 0.3 to 0.4.
    NewSequence()
        .Append(Value(box, 10, 0.2f))
        .Join(Value(joined, 10, 0.4f))
        .Insert(0.3f, Value(inserted, 10, 0.1f))
        .InsertCallback(0.1f, [&] { events.push_back("at 0.1"); });
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(box.value, 5);
    EXPECT_FLOAT_EQ(joined.value, 2.5f);
    EXPECT_FLOAT_EQ(inserted.value, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"at 0.1"}));
    // Now at 0.3 s: `joined` is three quarters through, at 7.5, and `inserted` is just about to
    // move.
    engine.Step(0.2f);
    EXPECT_FLOAT_EQ(box.value, 10);
    EXPECT_FLOAT_EQ(joined.value, 7.5f);
    EXPECT_FLOAT_EQ(inserted.value, 0) << "starts at 0.3";
    // This step reaches 0.5 s, past the end at 0.4, and the values stop at their ends.
    engine.Step(0.2f);
    EXPECT_FLOAT_EQ(joined.value, 10);
    EXPECT_FLOAT_EQ(inserted.value, 10);
}

TEST_F(SequenceFixture, KillStopsEveryStepWhereItIs) {
    bool completed = false;
    Box second;
    Sequence s = NewSequence()
                     .Append(Value(box, 10, 0.2f))
                     .Append(Value(second, 10, 0.2f))
                     .AppendCallback([&] { completed = true; })
                     .OnComplete([&] { completed = true; });
    // At 0.3 s the first tween is done and the second is halfway, at 5. The kill must freeze both
    // there, and the frames after it must change nothing.
    Run(box, 3);
    s.Kill();
    EXPECT_FALSE(s.IsActive());
    Run(box, 3);
    EXPECT_FLOAT_EQ(box.value, 10);
    EXPECT_FLOAT_EQ(second.value, 5);
    EXPECT_FALSE(completed);
}

TEST_F(SequenceFixture, CompletingAtOnceSetsEveryStepToItsEndWithoutInnerCallbacks) {
    std::vector<std::string> events;
    Box second;
    Sequence s = NewSequence()
                     .Append(Value(box, 10, 0.2f).OnComplete([&] { events.push_back("inner"); }))
                     .AppendCallback([&] { events.push_back("callback"); })
                     .Append(Value(second, 4, 0.2f))
                     .OnComplete([&] { events.push_back("complete"); });
    // No frame has run yet, so the end values come from the kill itself. Of the three callbacks,
    // the sequence's own OnComplete is the one that fires.
    s.Kill(true);
    EXPECT_FLOAT_EQ(box.value, 10);
    EXPECT_FLOAT_EQ(second.value, 4);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
}

TEST_F(SequenceFixture, EndlessRestartLoopsReplayFromTheFirstStartValues) {
    // The pointing-hand loop: press, move, release, wait, move back.
    int cycles = 0;
    // One cycle lasts 0.2 + 0.1 + 0.1 = 0.4 s, or four frames, so eight frames give two cycles.
    // The callback sits at the cycle's end and must run once in each.
    Sequence s = NewSequence()
                     .Append(Value(box, 10, 0.2f))
                     .AppendInterval(0.1f)
                     .Append(Value(box, 0, 0.1f))
                     .AppendCallback([&] { ++cycles; })
                     .SetLoops(-1);
    EXPECT_EQ(Run(box, 8), (std::vector<float>{5, 10, 10, 0, 5, 10, 10, 0}));
    EXPECT_EQ(cycles, 2);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceFixture, ADestroyedTargetOfAnyStepKillsTheWholeSequenceSilently) {
    auto doomed = std::make_unique<Box>();
    // Set by both the callback step and OnKill, so a single flag proves that neither ran.
    bool called = false;
    Sequence s = NewSequence()
                     .Append(Value(box, 10, 0.2f))
                     .Append(Value(*doomed, 10, 0.2f))
                     .AppendCallback([&] { called = true; })
                     .OnKill([&] { called = true; });
    Run(box, 1);
    doomed.reset();  // a later step's target dies before that step ran
    Run(box, 4);
    EXPECT_FALSE(s.IsActive());
    // The first step's own target is alive, but it stays at the 5 reached in the first frame
    // because the whole sequence has ended.
    EXPECT_FLOAT_EQ(box.value, 5);
    EXPECT_FALSE(called);
}

TEST_F(SequenceFixture, CallbackMayKillItsOwnSequence) {
    // Declared before it is assigned because the callback captures the handle by reference and
    // needs it filled by the time it runs.
    Sequence s;
    s = NewSequence().AppendCallback([&] { s.Kill(); }).Append(Value(box, 10, 0.2f));
    Run(box, 3);
    EXPECT_FALSE(s.IsActive());
    // The tween after the callback must not start, though it was due at the same moment.
    EXPECT_FLOAT_EQ(box.value, 0);
}

TEST_F(SequenceFixture, SequenceCanBeAwaitedAsOneTween) {
    Sequence inner = NewSequence().Append(Value(box, 10, 0.2f));
    // The outer timeline is 0.1 s of waiting plus the inner 0.2 s, so `box` reaches 5 in the
    // second frame and 10 in the third.
    Sequence outer = NewSequence().AppendInterval(0.1f).Append(inner);
    std::vector<EndReason> ends;
    Tween asTween = outer;
    asTween.AddEndListener([&](EndReason r) { ends.push_back(r); });
    EXPECT_EQ(Run(box, 4), (std::vector<float>{0, 5, 10, 10}));
    EXPECT_EQ(ends, (std::vector<EndReason>{EndReason::Completed}));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceFixture, BuildingMistakesFailWithAClearMessage) {
    // `s` has not run yet, so the first two errors come from the arguments: an endless tween has
    // no end for later steps to follow, and Yoyo is refused for sequences.
    Sequence s = NewSequence().Append(Value(box, 1, 1));
    Tween started = Value(box, 1, 1);
    Tween endless = Value(box, 1, 1).SetLoops(-1);
    EXPECT_THROW(s.Append(endless), std::logic_error);
    EXPECT_THROW(s.SetLoops(2, LoopType::Yoyo), std::invalid_argument);
    // This step sets `s` and `started` running, which the next two checks depend on.
    engine.Step(0.1f);
    EXPECT_THROW(NewSequence().Append(started), std::logic_error) << "already running";
    EXPECT_THROW(s.AppendInterval(1), std::logic_error) << "sequence already running";

    Tween child = Value(box, 1, 1);
    // Once appended, `child` belongs to `other`: it can't join a second sequence, and killing or
    // delaying it through its own handle throws.
    Sequence other = NewSequence().Append(child);
    EXPECT_THROW(NewSequence().Append(child), std::logic_error) << "already in a sequence";
    EXPECT_THROW(child.Kill(), std::logic_error);
    EXPECT_THROW(child.SetDelay(1), std::logic_error);
}

TEST_F(SequenceFixture, EmptySequenceCompletesAtTheFirstUpdate) {
    bool completed = false;
    // Even with nothing to play, completion waits for an update, so a callback attached while
    // chaining is not missed.
    Sequence s = NewSequence().OnComplete([&] { completed = true; });
    EXPECT_TRUE(s.IsActive());
    engine.Step(0.1f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, DelayedCallRunsAfterItsDelay) {
    int calls = 0;
    // Two frames reach 0.2 s, short of the delay; the third passes 0.25. The fourth shows that the
    // call is not repeated.
    DelayedCall(0.25f, [&] { ++calls; });
    Run(box, 2);
    EXPECT_EQ(calls, 0);
    Run(box, 2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
