/*
 * Checks single tweens from creation to end: delay, start value, loops, easing, callbacks, and the
 * ways of being killed. Tweens are made through To or the DO shortcuts and move when the engine is
 * stepped, so each test creates, steps a known time and compares. The handle a tween returns stays
 * usable after the end, and tests use it to ask what became of the tween. The last tests cover the
 * easing curves alone and the manager's query about endless loops.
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

/// Something to animate whose lifetime the tweens watch.
struct Box : scene::Trackable {
    // The getter and setter built in the fixture's Value reach this field through a pointer to the
    // box.
    float value = 0;
};

class TweenFixture : public ::testing::Test {
  protected:
    TweenFixture() { engine.GetLog().SetEchoToStderr(false); }

    /// Linear float tween of `box.value`.
    Tween Value(Box& target, float end, float duration) {
        Box* b = &target;
        // Linear easing makes the value proportional to time, so 0 to 10 in 1 s gains 2.5 in a
        // default frame.
        return To<float>(
                   b, [b] { return b->value; }, [b](float v) { b->value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // 0.25 is exact in binary, so delays and durations of whole quarter seconds end on a frame
    // without rounding error.
    void Frame(float dt = 0.25f) { engine.Step(dt); }

    core::Engine engine;
    Box box;
};

TEST_F(TweenFixture, StartsAtTheFirstUpdateAfterTheDelayAndReadsTheStartValueThen) {
    std::vector<std::string> events;
    // The delay takes two frames. The tween then starts from 2 and has 8 to cover in four frames,
    // passing 4, 6 and 8 before 10.
    Tween t = Value(box, 10, 1)
                  .SetDelay(0.5f)
                  .OnStart([&] { events.push_back("start " + std::to_string(int(box.value))); })
                  .OnComplete([&] { events.push_back("complete"); });
    EXPECT_TRUE(events.empty()) << "no callback inside the creating call";
    box.value = 2;  // changed before the tween starts: it starts from here

    Frame();
    EXPECT_TRUE(events.empty());
    Frame();  // the delay has passed
    EXPECT_EQ(events, (std::vector<std::string>{"start 2"}));
    // The frame that uses up the delay starts the tween but has no time left to move it.
    EXPECT_FLOAT_EQ(box.value, 2);

    Frame();
    EXPECT_FLOAT_EQ(box.value, 4);
    Frame();
    Frame();
    EXPECT_TRUE(t.IsActive());
    Frame();
    EXPECT_FLOAT_EQ(box.value, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"start 2", "complete"}));
    EXPECT_FALSE(t.IsActive());
    // The handle still tells how the tween ended, although it is no longer active.
    EXPECT_TRUE(t.IsComplete());

    Frame();
    EXPECT_EQ(events.size(), 2u) << "completes once";
}

TEST_F(TweenFixture, KillStopsWhereItIsAndKillTrueCompletes) {
    struct Case {
        bool complete;
        float value;
        std::vector<std::string> events;
    };
    // One frame of a 1 s tween reaches 2.5. A plain kill stays there and reports "kill"; a
    // completing kill jumps to 10 and reports "complete" before "kill".
    for (const Case& c : {Case{false, 2.5f, {"kill"}}, Case{true, 10.f, {"complete", "kill"}}}) {
        box.value = 0;
        std::vector<std::string> events;
        Tween t = Value(box, 10, 1).OnComplete([&] { events.push_back("complete"); }).OnKill([&] {
            events.push_back("kill");
        });
        Frame();
        t.Kill(c.complete);
        EXPECT_FLOAT_EQ(box.value, c.value) << "complete=" << c.complete;
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(t.IsActive());
        Frame();
        EXPECT_FLOAT_EQ(box.value, c.value) << "no step after the kill";
        t.Kill(true);  // safe and without effect once ended
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(TweenFixture, KillBeforeTheFirstUpdateNeverStartsIt) {
    bool started = false;
    // The kill comes after 0.25 s, inside the 1 s delay. The 2 s frame that follows would have
    // covered the rest of the delay and the whole tween, had it survived.
    Tween t = Value(box, 10, 1).SetDelay(1).OnStart([&] { started = true; });
    Frame();
    t.Kill();
    Frame(2);
    EXPECT_FALSE(started);
    EXPECT_FLOAT_EQ(box.value, 0);
}

TEST_F(TweenFixture, KillAllEndsEveryTweenOfTheTargetAndSequencesThatAnimateIt) {
    Box other;
    Tween a = Value(box, 10, 1);
    Tween b = Value(box, 5, 1);
    // `box` is animated by a step inside the sequence, which is enough to tie the whole sequence
    // to it.
    Sequence s = NewSequence().AppendInterval(0.5f).Append(Value(box, 1, 1));
    Tween c = Value(other, 10, 1);
    EXPECT_TRUE(IsTweening(&box));

    // The three are `a`, `b` and the sequence, which counts once; its inner tween is not counted
    // on its own.
    EXPECT_EQ(KillAll(&box), 3);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(IsTweening(&box));
    EXPECT_TRUE(IsTweening(&other));
    Frame();
    // None of the killed tweens had been stepped, so the box is still at 0.
    EXPECT_FLOAT_EQ(box.value, 0);
    EXPECT_FLOAT_EQ(other.value, 2.5f);

    // Passing true completes instead of stopping, so `other` jumps from 2.5 to its end value.
    EXPECT_EQ(KillAll(&other, true), 1);
    EXPECT_FLOAT_EQ(other.value, 10);
}

TEST_F(TweenFixture, KillByIdEndsOnlyThatId) {
    // Both tweens share a target, so only the id can tell them apart.
    Tween a = Value(box, 10, 1).SetId("fade");
    Tween b = Value(box, 10, 1);
    EXPECT_EQ(KillById("fade"), 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
}

TEST_F(TweenFixture, DestroyedTargetKillsTheTweenSilently) {
    scene::SceneObject* object = engine.GetScene().CreateObject("o");
    std::vector<std::string> events;
    std::vector<EndReason> ends;
    Tween t = DOScale(object->Transform(), 2.f, 1)
                  .OnUpdate([&] { events.push_back("update"); })
                  .OnComplete([&] { events.push_back("complete"); })
                  .OnKill([&] { events.push_back("kill"); });
    // The end listener is the one way to hear of this ending: OnComplete and OnKill stay silent
    // when the target dies.
    t.AddEndListener([&](EndReason r) { ends.push_back(r); });
    Frame();
    engine.GetScene().Destroy(object);
    Frame();  // still alive through this frame's tween update; freed at its end
    EXPECT_EQ(events.size(), 2u);
    Frame();  // the tween must not touch the freed transform (ASan)
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"update", "update"}));
    EXPECT_EQ(ends, (std::vector<EndReason>{EndReason::TargetDestroyed}));
    // A completing kill would normally write the end value, but this tween has ended and its
    // transform is freed, so the call must do nothing.
    t.Kill(true);
}

TEST_F(TweenFixture, LinkedObjectDestructionKillsTheTween) {
    auto link = std::make_unique<Box>();
    // The link is a different object from the target: `box` stays alive, and the tween must still
    // end when the linked box goes.
    Tween t = Value(box, 10, 1).SetLink(link.get());
    Frame();
    link.reset();
    Frame();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(box.value, 2.5f);
}

TEST_F(TweenFixture, LoopTypesShapeTheValueOverTime) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> values;  // after each 0.5 s frame of a 1 s tween 0 -> 10
        bool activeAtEnd;
    };
    // At 1 s the first loop ends and the second begins. Restart shows the new loop's 0, Yoyo is at
    // its turning point 10, and Incremental goes on from 10 towards 20. A last loop rests on its
    // own end, which for Yoyo is back at 0. The fifth frame checks that a finished tween holds its
    // value, while the endless one keeps running.
    const std::vector<Case> cases = {
        {LoopType::Restart, 2, {5, 0, 5, 10, 10}, false},
        {LoopType::Yoyo, 2, {5, 10, 5, 0, 0}, false},
        {LoopType::Incremental, 2, {5, 10, 15, 20, 20}, false},
        {LoopType::Restart, -1, {5, 0, 5, 0, 5}, true},
    };
    for (const Case& c : cases) {
        box.value = 0;
        Tween t = Value(box, 10, 1).SetLoops(c.loops, c.type);
        std::vector<float> values;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            Frame(0.5f);
            values.push_back(box.value);
        }
        EXPECT_EQ(values, c.values) << "loop type " << int(c.type) << " loops " << c.loops;
        EXPECT_EQ(t.IsActive(), c.activeAtEnd);
        // Ends the endless case, which would otherwise keep writing to the box during any case
        // added after it.
        t.Kill();
    }
}

TEST_F(TweenFixture, RelativeFullTurnLoopsSpinContinuously) {
    scene::RectTransform& rt = engine.GetScene().CreateObject("sun")->Transform();
    rt.SetLocalRotation(Quaternion::Euler(30));
    // SetRelative makes 360 an amount to add to the current 30, and FastBeyond360 keeps the full
    // turn, which the shortest way would reduce to nothing. The speed is 360 / 20 = 18 degrees a
    // second, or 90 per frame here.
    Tween spin = DOLocalRotate(rt, 360, 20, RotateMode::FastBeyond360)
                     .SetRelative()
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Restart);
    std::vector<float> angles;
    for (int i = 0; i < 6; ++i) {
        Frame(5);
        angles.push_back(rt.LocalRotation().zDegrees);
    }
    // A quarter turn every 5 s; every loop restarts at 30, which looks the same as 390.
    EXPECT_EQ(angles, (std::vector<float>{120, 210, 300, 30, 120, 210}));
    EXPECT_TRUE(spin.IsActive());
}

TEST_F(TweenFixture, FastRotationTakesTheShortWayToAnAbsoluteAngle) {
    scene::RectTransform& rt = engine.GetScene().CreateObject("hand")->Transform();
    // From 0, the short way to 350 is 10 degrees backwards, so the angle passes -5 and ends at
    // -10. It is not brought back into the range 0 to 360.
    DOLocalRotate(rt, 350, 1).SetEase(Ease::Linear);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(rt.LocalRotation().zDegrees, -5);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(rt.LocalRotation().zDegrees, -10);
}

TEST_F(TweenFixture, ShortcutsAnimateTheirPropertyToTheEndValue) {
    scene::SceneObject* parent = engine.GetScene().CreateObject("parent");
    parent->Transform().Place({0.5f, 0.5f}, {200, 200});
    scene::RectTransform& rt = parent->CreateChild("child")->Transform();
    // Nonzero y and z reveal a shortcut that writes the whole position instead of x alone.
    rt.SetLocalPosition({0, 7, 3});
    // Four tweens share one target and run side by side; each writes its own property, so none
    // disturbs another.
    DOLocalMoveX(rt, 40, 1);
    DOSizeDelta(rt, {50, 60}, 1);
    DOPivotX(rt, 0.15f, 1);
    DOScale(rt, Vector3{2, 3, 1}, 1);
    Frame(1);
    EXPECT_EQ(rt.LocalPosition(), (Vector3{40, 7, 3})) << "only x moves";
    EXPECT_EQ(rt.SizeDelta(), (Vector2{50, 60}));
    EXPECT_FLOAT_EQ(rt.Pivot().x, 0.15f);
    EXPECT_EQ(rt.LocalScale(), (Vector3{2, 3, 1}));

    // The target here is a world position, unlike the local move above, so the checks read
    // WorldPosition.
    DOMove(rt, {1, 2, 0}, 1);
    Frame(1);
    EXPECT_NEAR(rt.WorldPosition().x, 1, 1e-4);
    EXPECT_NEAR(rt.WorldPosition().y, 2, 1e-4);
}

TEST_F(TweenFixture, ColorTweenAndDOFloatInterpolateEveryComponent) {
    Color color{0, 0, 0, 0};
    // With no target there is no lifetime to watch, so the captured locals must outlive the tween.
    // Both tweens here end with the second frame, before the locals go.
    To<Color>(
        nullptr, [&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0.2f, 1}, 1)
        .SetEase(Ease::Linear);
    std::vector<float> levels;
    DOFloat(nullptr, 1, 0.56f, 1, [&](float x) { levels.push_back(x); }).SetEase(Ease::Linear);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(color.g, 0.25f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    Frame(0.5f);
    EXPECT_EQ(color, (Color{1, 0.5f, 0.2f, 1}));
    // One call for each frame and none at creation. It is an ASSERT because the next lines index
    // the list.
    ASSERT_EQ(levels.size(), 2u);
    // Halfway from 1 to 0.56 is 1 - 0.22 = 0.78.
    EXPECT_FLOAT_EQ(levels[0], 0.78f);
    EXPECT_FLOAT_EQ(levels[1], 0.56f);
}

TEST_F(TweenFixture, TweenMadeDuringATweenUpdateFirstRunsInTheNextOne) {
    std::vector<std::string> events;
    // Declared outside the callback so that the handle assigned there lives on after it returns.
    Tween second;
    Value(box, 1, 0.25f).OnComplete([&] {
        events.push_back("first complete");
        Box* b = &box;
        second = To<float>(
                     b, [b] { return b->value; }, [b](float v) { b->value = v; }, 5, 0.25f)
                     .OnStart([&] { events.push_back("second start"); });
    });
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"first complete"}));
    // The second tween also lasts 0.25 s, so this one frame both starts it and takes the box to 5.
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"first complete", "second start"}));
    EXPECT_FLOAT_EQ(box.value, 5);
}

TEST_F(TweenFixture, UnscaledTweensIgnoreTheTimeScale) {
    Box other;
    Value(box, 10, 1);
    // SetUpdate(true) puts this tween on unscaled time, so with a time scale of 0 it still gains
    // 2.5 while the other stands still.
    Value(other, 10, 1).SetUpdate(true);
    engine.GetTime().SetTimeScale(0);
    Frame();
    EXPECT_FLOAT_EQ(box.value, 0);
    EXPECT_FLOAT_EQ(other.value, 2.5f);
}

TEST_F(TweenFixture, ZeroDurationCompletesAtTheFirstUpdate) {
    bool completed = false;
    // A zero duration does not finish inside the creating call, which leaves time to attach
    // OnComplete.
    Value(box, 3, 0).OnComplete([&] { completed = true; });
    EXPECT_FALSE(completed);
    Frame();
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(box.value, 3);
}

TEST_F(TweenFixture, FailingCallbackIsLoggedAndOtherTweensGoOn) {
    Box other;
    // The exception must not escape engine.Step, or Frame would throw and the test would fail at
    // that point.
    Value(box, 10, 1).OnUpdate([] { throw std::runtime_error("callback broke"); });
    Value(other, 10, 1);
    Frame();
    EXPECT_FLOAT_EQ(other.value, 2.5f);
    // An ASSERT, because back() on an empty log would be undefined.
    ASSERT_FALSE(engine.GetLog().Recent().empty());
    EXPECT_EQ(engine.GetLog().Recent().back().type, core::LogType::Exception);
    EXPECT_EQ(engine.GetLog().Recent().back().message, "callback broke");
}

TEST_F(TweenFixture, MisuseFailsWithAClearMessage) {
    EXPECT_THROW(Value(box, 1, -1), std::invalid_argument);
    EXPECT_THROW(To<float>(
                     &box, nullptr, [](float) {}, 1, 1),
                 std::invalid_argument);
    // A default handle refers to no tween. Configuring it throws, while killing it is allowed, so
    // owners can kill a handle without checking it first.
    EXPECT_THROW(Tween().SetDelay(1), std::logic_error);
    // -1 asks for endless loops; -2 is refused.
    EXPECT_THROW(Value(box, 1, 1).SetLoops(-2), std::invalid_argument);
    EXPECT_NO_THROW(Tween().Kill());
}

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    // Walks the enum by number, so it relies on Linear being first, InOutBounce last and no gaps
    // between. A curve added after InOutBounce would not be tested until the bound changes.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(Evaluate(Ease(e), 0), 0) << e;
        EXPECT_FLOAT_EQ(Evaluate(Ease(e), 1), 1) << e;
    }
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The expected values follow from the formulas: InQuad at 0.5 is 0.5 squared, 0.25; OutQuad
    // mirrors it as 1 - 0.25; OutCubic is 1 - 0.125 = 0.875; InOutQuad at 0.25 is 2 * 0.0625 =
    // 0.125.
    for (const Case& c :
         {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::InQuad, 0.5f, 0.25f},
          Case{Ease::OutQuad, 0.5f, 0.75f}, Case{Ease::InOutQuad, 0.25f, 0.125f},
          Case{Ease::InSine, 0.5f, 0.29289322f}, Case{Ease::InOutSine, 0.5f, 0.5f},
          Case{Ease::OutCubic, 0.5f, 0.875f}, Case{Ease::OutBounce, 0.5f, 0.765625f}}) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << int(c.ease);
    }
    // The Back curves leave the range 0 to 1 on purpose, so a setter can receive values beyond the
    // start and end.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1) << "overshoots";
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0) << "pulls back first";
}

}  // namespace

TEST_F(TweenFixture, TellsWhenOnlyEndlessLoopsRun) {
    // The answer is false with no tweens at all, true while the endless one runs alone, and false
    // again once a finite tween joins it. Creating and killing tweens changes it at once, without
    // a frame in between.
    auto& manager = engine.System<TweenManager>();
    EXPECT_FALSE(manager.OnlyEndlessActive());
    Box other;
    Value(box, 1, 1).SetLoops(-1);
    EXPECT_TRUE(manager.OnlyEndlessActive());
    Tween finite = Value(other, 1, 1);
    EXPECT_FALSE(manager.OnlyEndlessActive());
    finite.Kill();
    EXPECT_TRUE(manager.OnlyEndlessActive());
}
