/*
 * Checks the handles that end a subscription when they go away. A SubscriptionSource hands out a
 * Subscription together with a callback; the handle calls it once when reset, assigned over or
 * destroyed, and not at all if the source ended first. The first tests use bare sources with
 * callbacks that leave a trace, the last two the log and the engine's frame hooks, where the
 * handle may also outlive what it was connected to.
 */
#include "engine/core/Subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using engine::core::Engine;
using engine::core::Log;
using engine::core::LogType;
using engine::core::Subscription;
using engine::core::SubscriptionSource;

TEST(Subscription, UnsubscribesOnceWhenResetAssignedOverOrDestroyed) {
    SubscriptionSource source;
    std::string ended;
    {
        Subscription a = source.Connect([&] { ended += "a"; });
        Subscription b = source.Connect([&] { ended += "b"; });
        EXPECT_TRUE(a.Connected());
        a.Reset();
        a.Reset();
        EXPECT_FALSE(a.Connected());
        EXPECT_EQ(ended, "a");
        b = source.Connect([&] { ended += "c"; });  // ends b first
        EXPECT_EQ(ended, "ab");
    }
    // Leaving the block ends only the connection now held by `b`; `a` was reset earlier and adds
    // nothing.
    EXPECT_EQ(ended, "abc");
    Subscription empty;
    empty.Reset();  // holds nothing: nothing to end
    EXPECT_FALSE(empty.Connected());
}

TEST(Subscription, MovingHandsOverTheDutyToUnsubscribe) {
    SubscriptionSource source;
    int ended = 0;
    Subscription first = source.Connect([&] { ++ended; });
    Subscription second(std::move(first));
    // Reading a moved-from handle is deliberate: it must be empty, or two handles would end the
    // same connection.
    EXPECT_FALSE(first.Connected());
    first.Reset();
    EXPECT_EQ(ended, 0);
    std::vector<Subscription> held;
    held.push_back(std::move(second));
    held.emplace_back(source.Connect([&] { ++ended; }));
    held.reserve(16);  // the vector moves its handles: none may end
    EXPECT_EQ(ended, 0);
    held.clear();
    EXPECT_EQ(ended, 2);
}

TEST(Subscription, IsInertOnceItsSourceHasEnded) {
    int ended = 0;
    auto source = std::make_unique<SubscriptionSource>();
    Subscription handle = source->Connect([&] { ++ended; });
    Subscription kept = source->Connect([&] { ++ended; });
    SubscriptionSource copy = *source;  // a new source: its end is not the original's
    copy.EndAll();
    EXPECT_TRUE(handle.Connected());
    source.reset();
    EXPECT_FALSE(handle.Connected());
    handle.Reset();
    EXPECT_EQ(ended, 0);
    SubscriptionSource other;
    Subscription later = other.Connect([&] { ++ended; });
    // EndAll drops the connections without running their callbacks, so the later Reset has nothing
    // left to call.
    other.EndAll();
    later.Reset();
    EXPECT_EQ(ended, 0);
}  // `kept` ends after its source without a call

TEST(Subscription, ALogHandlerStaysUntilItsHandleEnds) {
    Log log;
    log.SetEchoToStderr(false);
    std::vector<std::string> heard;
    // Declared before the first handler so that its lambda can capture it; it is still empty until
    // the second Subscribe below.
    Subscription other;
    Subscription self = log.Subscribe([&](const std::string& message, const std::string&, LogType) {
        heard.push_back("self " + message);
        self.Reset();  // ending itself while the log writes
        other.Reset();
    });
    other = log.Subscribe(
        [&](const std::string& message, const std::string&, LogType) { heard.push_back(message); });
    log.Info("one");  // works on a snapshot: both hear it
    // Both handles ended during the first message, so no one hears this one.
    log.Info("two");
    EXPECT_EQ(heard, (std::vector<std::string>{"self one", "one"}));

    auto gone = std::make_unique<Log>();
    Subscription outlives = gone->Subscribe([](const std::string&, const std::string&, LogType) {});
    gone.reset();
    outlives.Reset();  // the log is gone: nothing to remove, nothing touched
}

TEST(Subscription, AFrameHookRunsUntilItsHandleEnds) {
    int runs = 0;
    // Declared outside the block so that it is still alive when the engine is destroyed.
    Subscription outlives;
    {
        Engine engine;
        Subscription hook = engine.ConnectHook(engine::core::Phase::Update, 0, [&] { ++runs; });
        engine.Step(1.f / 60);
        engine.Step(1.f / 60);
        hook.Reset();
        // The hook is gone by this third step, so the count stays at 2.
        engine.Step(1.f / 60);
        EXPECT_EQ(runs, 2);
        outlives = engine.ConnectHook(engine::core::Phase::Update, 0, [] {});
    }
    outlives.Reset();  // the engine is gone: nothing to remove, nothing touched
}
