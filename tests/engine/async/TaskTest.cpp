/*
 * Exercises coroutine tasks and their waits against a real engine stepped by hand. A task runs as
 * soon as it is called, up to its first wait; the scheduler then resumes it in the update phase of
 * a later Step, ahead of components and tweens. Values, failures and cancellations are kept in the
 * Task and come out through co_await or Result, and a failure nobody looks at goes to the
 * unobserved handler. The waits take no engine argument, so an engine has to exist before a
 * coroutine reaches one. Destroying a Task destroys its frame and withdraws the wait.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using namespace engine::async;

namespace {

/// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    // Points at a flag outside the frame, which must still exist when the frame goes.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

/// Runs a function in its component update.
struct Updater : scene::Component {
    explicit Updater(std::function<void()> update) : f(std::move(update)) {}
    std::function<void()> f;
    void Update() override { f(); }
};

struct Box : scene::Trackable {
    float value = 0;
};

Task<> FailAtOnce(std::string message) {
    throw std::runtime_error(message);
    // Not reached, but its presence makes the function a coroutine; without it the throw would go
    // straight to the caller instead of into the Task.
    co_return;
}

class TaskFixture : public ::testing::Test {
  protected:
    TaskFixture() { engine.GetLog().SetEchoToStderr(false); }
    void Frame(float dt = 0.1f) { engine.Step(dt); }
    std::string Phase() const {
        switch (engine.CurrentPhase()) {
            case core::Phase::Update:
                return "update";
            case core::Phase::TweenUpdate:
                return "tween";
            default:
                return "other";
        }
    }

    // Declared before the engine, so it outlives the engine and the callbacks still held there
    // that write to it.
    std::vector<std::string> log;
    core::Engine engine;
};

TEST_F(TaskFixture, StartsAtOnceAndResumesInTheNextFramesUpdateBeforeComponentsAndTweens) {
    engine.GetScene().CreateObject("o")->AddComponent<Updater>([&] { log.push_back("component"); });
    Box box;
    tween::To<float>(
        &box, [&] { return box.value; },
        [&](float v) {
            box.value = v;
            log.push_back("tween " + std::to_string(engine.GetTime().FrameCount()));
        },
        1, 10);
    // The lambda is kept in a named variable because the coroutine reaches its captures through
    // the lambda object; called as a temporary, it would use a dead object after the wait.
    auto body = [&]() -> Task<> {
        log.push_back("before wait");
        co_await NextFrame();
        log.push_back("resumed " + Phase() + " " + std::to_string(engine.GetTime().FrameCount()));
    };
    Task<> task = body();
    EXPECT_EQ(log, (std::vector<std::string>{"before wait"})) << "ran up to its first wait";
    EXPECT_FALSE(task.IsDone());

    // A single step shows the order within a frame: the scheduler, then components, then tweens,
    // with the frame count already at 1.
    Frame();
    EXPECT_EQ(
        log, (std::vector<std::string>{"before wait", "resumed update 1", "component", "tween 1"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TaskFixture, WaitBegunInAnUpdateResumesInTheFollowingFrame) {
    int resumedAt = 0;
    auto body = [&]() -> Task<> {
        co_await NextFrame();
        resumedAt = engine.GetTime().FrameCount();
    };
    Task<> task;
    engine.GetScene().CreateObject("o")->AddComponent<Updater>([&] {
        // The guard lets the first update start the task and keeps later updates from replacing
        // it.
        if (!task.IsValid()) {
            task = body();
        }
    });
    Frame();  // the component starts the wait in this frame's update
    EXPECT_EQ(resumedAt, 0);
    // The resumptions of frame 1 had already run when the component updated, so the wait falls due
    // in frame 2.
    Frame();
    EXPECT_EQ(resumedAt, 2);
}

TEST_F(TaskFixture, TimedWaitsCountTheirOwnClock) {
    struct Case {
        bool unscaled;
        float timeScale;
        int frames;  // of 0.1 s until a 0.5 s wait ends
    };
    // At 0.1 s a frame, a scale of 0.5 yields 0.05 s of game time and needs 10 frames; a scale of
    // 2 yields 0.2 s and passes 0.5 s in the third frame. The unscaled wait ignores its scale of
    // 0.5 and takes 5.
    for (const Case& c :
         {Case{false, 1, 5}, Case{false, 0.5f, 10}, Case{true, 0.5f, 5}, Case{false, 2, 3}}) {
        engine.GetTime().SetTimeScale(c.timeScale);
        int frames = 0;
        bool done = false;
        auto body = [&]() -> Task<> {
            if (c.unscaled) {
                co_await DelayUnscaled(0.5);
            } else {
                co_await Delay(0.5);
            }
            done = true;
        };
        Task<> task = body();
        // The bound of 100 turns a wait that does not end into a wrong count instead of a hang.
        while (!done && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << "unscaled=" << c.unscaled << " scale=" << c.timeScale;
    }
}

TEST_F(TaskFixture, IdleLoopLearnsWhenTheNextWaitIsDue) {
    Scheduler& scheduler = CurrentScheduler();
    EXPECT_EQ(scheduler.SecondsUntilDue(), std::numeric_limits<double>::infinity());
    engine.GetTime().SetTimeScale(0.5f);
    auto delay = [](double seconds) -> Task<> { co_await Delay(seconds); };
    Task<> slow = delay(0.5);
    EXPECT_DOUBLE_EQ(scheduler.SecondsUntilDue(), 1.0) << "0.5 s of game time at half speed";
    Frame();
    // The step took 0.1 s of real time off the 1.0 s, although only 0.05 s of game time went by.
    EXPECT_NEAR(scheduler.SecondsUntilDue(), 0.9, 1e-6);
    auto frame = []() -> Task<> { co_await NextFrame(); };
    Task<> next = frame();
    // The soonest wait decides: the next frame is due now even though the delay still has 0.9 s to
    // run.
    EXPECT_EQ(scheduler.SecondsUntilDue(), 0);
}

TEST_F(TaskFixture, WaitUntilChecksOncePerFrameAndFailsWithItsPredicate) {
    int checks = 0;
    int goal = 3;
    auto untilBody = [&]() -> Task<> { co_await WaitUntil([&] { return ++checks >= goal; }); };
    Task<> until = untilBody();
    // The first check is made as the wait begins, so a goal of 3 is met after two frames, with
    // checks 1, 2 and 3.
    EXPECT_EQ(checks, 1) << "checked at once";
    Frame();
    EXPECT_FALSE(until.IsDone());
    Frame();
    EXPECT_TRUE(until.IsCompletedSuccessfully());
    EXPECT_EQ(checks, 3);

    auto brokenBody = [&]() -> Task<> {
        co_await WaitUntil([&]() -> bool {
            // Two frames have passed by now, so the check at the start returns false and the one
            // in frame 3 throws. That happens inside the engine's step, and the error has to land
            // in the task, not with the caller of Step.
            if (engine.GetTime().FrameCount() > 2) {
                throw std::runtime_error("predicate broke");
            }
            return false;
        });
    };
    Task<> broken = brokenBody();
    Frame();
    EXPECT_TRUE(broken.IsFaulted());
    EXPECT_THROW(broken.Result(), std::runtime_error);
}

TEST_F(TaskFixture, AwaitingATaskGivesItsValueOrRethrowsItsFailure) {
    auto value = [&]() -> Task<int> {
        co_await NextFrame();
        co_return 42;
    };
    auto failing = [&]() -> Task<int> {
        co_await NextFrame();
        throw std::runtime_error("inner failed");
    };
    std::string seen;
    auto outerBody = [&]() -> Task<> {
        // When the inner task finishes in frame 1, the outer one continues in that same frame and
        // starts the failing task, whose wait ends in frame 2. Two frames therefore cover both.
        const int v = co_await value();
        seen = std::to_string(v);
        try {
            co_await failing();
        } catch (const std::runtime_error& e) {
            seen += std::string(" ") + e.what();
        }
    };
    Task<> outer = outerBody();
    Frame();
    Frame();
    EXPECT_EQ(seen, "42 inner failed");
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
}

TEST_F(TaskFixture, WhenAllEndsWithTheLastTaskAndRethrowsTheFirstFailure) {
    auto after = [&](double seconds, bool fail) -> Task<> {
        co_await Delay(seconds);
        // The delay in tenths of a second names the task, 0.3 giving "3", both in the log and in
        // the failure message.
        log.push_back(std::to_string(int(seconds * 10)));
        if (fail) {
            throw std::runtime_error("task " + std::to_string(int(seconds * 10)) + " failed");
        }
    };
    Task<> all = WhenAll(after(0.3, false), after(0.1, false));
    Task<> withFailure = WhenAll(std::vector<Task<>>{});
    EXPECT_TRUE(withFailure.IsCompletedSuccessfully()) << "nothing to wait for";
    std::vector<Task<>> tasks;
    // Both tasks fail, in frames 2 and 4; the group stays open until frame 4 and then gives the
    // failure from frame 2.
    tasks.push_back(after(0.2, true));
    tasks.push_back(after(0.4, true));
    withFailure = WhenAll(std::move(tasks));

    Frame();
    Frame();
    EXPECT_FALSE(all.IsDone());
    EXPECT_FALSE(withFailure.IsDone()) << "a failure does not end it early";
    Frame();
    EXPECT_TRUE(all.IsCompletedSuccessfully());
    Frame();
    ASSERT_TRUE(withFailure.IsFaulted());
    try {
        withFailure.Result();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "task 2 failed");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(TaskFixture, CancelledWaitEndsTheOperationQuietly) {
    int unobserved = 0;
    SetUnobservedHandler([&](std::exception_ptr) { ++unobserved; });
    CancellationSource source;
    bool frameDestroyed = false;
    bool ranPastTheWait = false;
    auto forgotten = [&](CancellationToken token) -> Task<> {
        FrameGuard guard{&frameDestroyed};
        // Ten seconds is far beyond the two frames stepped below, so the end has to come from the
        // token.
        co_await Delay(10, token);
        ranPastTheWait = true;
    };
    Forget(forgotten(source.Token()));

    auto twoFrames = [](CancellationToken token) -> Task<> {
        // The first frame gets past this wait, which leaves the second one pending when Cancel is
        // called.
        co_await NextFrame(token);
        co_await NextFrame(token);
    };
    Task<> awaiter = twoFrames(source.Token());

    Frame();
    source.Cancel();
    EXPECT_FALSE(frameDestroyed) << "resumes in the update phase, not inside Cancel";
    // The cancelled waits throw OperationCanceled into their coroutines here. Unwinding destroys
    // the guard, and the scheduler lets go of the forgotten task without a report.
    Frame();
    EXPECT_TRUE(frameDestroyed);
    EXPECT_FALSE(ranPastTheWait);
    EXPECT_TRUE(awaiter.IsCanceled());
    EXPECT_FALSE(awaiter.IsFaulted());
    EXPECT_THROW(awaiter.Result(), OperationCanceled);
    EXPECT_EQ(unobserved, 0);
    EXPECT_EQ(CurrentScheduler().ForgottenTasks(), 0u);
}

TEST_F(TaskFixture, WaitOnAnAlreadyCancelledTokenThrowsWithoutSuspending) {
    CancellationSource source;
    source.Cancel();
    int step = 0;
    auto body = [&](CancellationToken token) -> Task<> {
        step = 1;
        // The throw happens at this wait during the call itself, so step stays at 1 and the task
        // is over before a frame is stepped.
        co_await NextFrame(token);
        step = 2;
    };
    Task<> task = body(source.Token());
    EXPECT_EQ(step, 1);
    EXPECT_TRUE(task.IsCanceled());

    auto waitForCancel = [](CancellationToken token) -> Task<> {
        co_await WaitUntilCanceled(token);
    };
    Task<> waitsForIt = waitForCancel(source.Token());
    EXPECT_TRUE(waitsForIt.IsCompletedSuccessfully())
        << "waiting for a cancellation is not cancelled";
}

TEST_F(TaskFixture, ForgottenFailureReachesTheUnobservedHandler) {
    // Default handler: the engine log, as an exception.
    Forget([]() -> Task<> {
        co_await NextFrame();
        throw std::runtime_error("forgotten task failed");
    }());
    Frame();
    // Asserted and not merely expected, because back() on an empty list is undefined.
    ASSERT_FALSE(engine.GetLog().Recent().empty());
    EXPECT_EQ(engine.GetLog().Recent().back().type, core::LogType::Exception);
    EXPECT_EQ(engine.GetLog().Recent().back().message, "forgotten task failed");

    std::vector<std::string> reported;
    // The handler gets a bare exception_ptr, so the message has to be fetched by rethrowing it.
    SetUnobservedHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            reported.push_back(ex.what());
        }
    });
    // A failure before the first wait, and a failed task dropped without anyone looking.
    Forget(FailAtOnce("failed at once"));
    { Task<> dropped = FailAtOnce("never observed"); }
    Task<> observed = FailAtOnce("observed");
    // Asking for the exception counts as looking at it, so replacing the task on the next line
    // reports nothing.
    EXPECT_NE(observed.Exception(), nullptr);
    observed = Task<>();
    EXPECT_EQ(reported, (std::vector<std::string>{"failed at once", "never observed"}));
}

TEST_F(TaskFixture, DestroyingATaskMidWaitWithdrawsItsWait) {
    bool resumed = false;
    bool frameDestroyed = false;
    auto body = [&]() -> Task<> {
        FrameGuard guard{&frameDestroyed};
        co_await NextFrame();
        resumed = true;
    };
    { Task<> task = body(); }
    // Leaving the inner block destroyed the task at its wait, which ran the guard's destructor
    // without resuming the body.
    EXPECT_TRUE(frameDestroyed);
    Frame();  // must not resume the freed frame (ASan)
    EXPECT_FALSE(resumed);
    EXPECT_EQ(CurrentScheduler().PendingWaits(), 0u);
}

TEST_F(TaskFixture, AwaitedTaskOutlivedByItsAwaiterDoesNotResumeIt) {
    // Lives outside the parent's block and goes on after the parent is destroyed. It finishes in
    // the second frame and must not follow a link to the parent's frame then.
    Task<> child = []() -> Task<> { co_await Delay(0.2); }();
    bool resumed = false;
    auto parentBody = [&]() -> Task<> {
        co_await child;
        resumed = true;
    };
    { Task<> parent = parentBody(); }
    Frame();
    Frame();
    EXPECT_TRUE(child.IsCompletedSuccessfully());
    EXPECT_FALSE(resumed);
}

TEST_F(TaskFixture, MisuseFailsWithAClearMessage) {
    Task<> pending = []() -> Task<> { co_await NextFrame(); }();
    auto awaitPending = [&]() -> Task<> { co_await pending; };
    // Kept in a variable so that it is still waiting when the second awaiter asks for the same
    // task.
    Task<> first = awaitPending();
    Task<> second = awaitPending();
    EXPECT_TRUE(second.IsFaulted()) << "one awaiter at a time";
    EXPECT_THROW(second.Result(), std::logic_error);
    Task<> empty;
    auto awaitEmpty = [&]() -> Task<> { co_await empty; };
    Task<> awaitsEmpty = awaitEmpty();
    EXPECT_THROW(awaitsEmpty.Result(), std::logic_error);
    EXPECT_THROW(pending.Result(), std::logic_error) << "not finished";
}

}  // namespace

// Kept outside the fixture: the engine must be gone before the frames are checked.
TEST(SchedulerTeardown, EngineDestructionDestroysForgottenFramesStillWaiting) {
    // Both flags live outside the block, since it is the engine's destructor that leads to the
    // first being set.
    bool frameDestroyed = false;
    bool resumed = false;
    {
        core::Engine engine;
        auto body = [&]() -> Task<> {
            FrameGuard guard{&frameDestroyed};
            // The delay is far longer than the one step, so the frame is still suspended when the
            // engine goes.
            co_await Delay(100);
            resumed = true;
        };
        Forget(body());
        engine.Step(0.1f);
        EXPECT_FALSE(frameDestroyed);
    }
    EXPECT_TRUE(frameDestroyed);  // and LeakSanitizer finds nothing left
    EXPECT_FALSE(resumed);
}
