/*
 * Pins down the contract between a CancellationSource, the tokens it hands out and the callbacks
 * registered on them. Cancel runs the callbacks synchronously, in order of registration, and the
 * request stays set afterwards. The tests put the awkward moments inside that run: a callback that
 * disposes another, one that destroys the source, one that throws. The rest cover linked sources
 * and tokens whose source is missing or gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

using namespace engine::async;

TEST(Cancellation, CancelRunsRegisteredCallbacksOnceInOrder) {
    CancellationSource source;
    CancellationToken token = source.Token();
    std::vector<std::string> calls;
    auto first = token.Register([&] { calls.push_back("first"); });
    auto removed = token.Register([&] { calls.push_back("removed"); });
    auto second = token.Register([&] { calls.push_back("second"); });
    removed.Dispose();
    EXPECT_FALSE(token.IsCancellationRequested());

    source.Cancel();
    // The second call must add nothing, or the list below would hold the names twice.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceled);

    auto late = token.Register([&] { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late") << "a callback on a cancelled token runs at once";
}

TEST(Cancellation, CallbackMayDisposeALaterRegistrationOrDestroyTheSource) {
    auto source = std::make_unique<CancellationSource>();
    std::vector<std::string> calls;
    // Starts empty and is captured by reference, because the first callback is registered before
    // the registration it disposes of exists.
    CancellationRegistration later;
    auto first = source->Token().Register([&] {
        calls.push_back("first");
        later.Dispose();
    });
    later = source->Token().Register([&] { calls.push_back("later"); });
    // Destroys the source while its own Cancel is still on the stack, so Cancel must not touch the
    // source's members after this callback.
    auto killer = source->Token().Register([&] { source.reset(); });
    source->Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(source, nullptr);
}

TEST(Cancellation, FailingCallbackDoesNotStopTheOthers) {
    CancellationSource source;
    bool ran = false;
    auto failing = source.Token().Register([] { throw std::runtime_error("callback failed"); });
    auto other = source.Token().Register([&] { ran = true; });
    // The exception leaves Cancel after the remaining callback has run, not in place of it.
    EXPECT_THROW(source.Cancel(), std::runtime_error);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(Cancellation, LinkedSourceFollowsAnyParent) {
    CancellationSource a, b;
    CancellationSource linked = CancellationSource::CreateLinked({a.Token(), b.Token()});
    EXPECT_FALSE(linked.IsCancellationRequested());
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested()) << "not the other way round";

    // Linking to a token that is cancelled already must not wait for an event that has passed.
    CancellationSource fromCancelled = CancellationSource::CreateLinked({b.Token()});
    EXPECT_TRUE(fromCancelled.IsCancellationRequested());
}

TEST(Cancellation, TokensOfNoSourceOrAGoneSourceNeverCancel) {
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    bool called = false;
    auto registration = none.Register([&] { called = true; });

    CancellationToken orphan;
    {
        CancellationSource source;
        orphan = source.Token();
        EXPECT_TRUE(orphan.CanBeCanceled());
        auto r = orphan.Register([&] { called = true; });
        // Moved out of the block so that the registration outlives its source; its destructor runs
        // at the end of the test with the source gone.
        registration = std::move(r);
    }
    EXPECT_FALSE(orphan.CanBeCanceled());
    EXPECT_FALSE(orphan.IsCancellationRequested());
    EXPECT_FALSE(called);
}
