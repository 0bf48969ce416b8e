/*
 * Pins down the notification rules of Event, Variable and the Subscription handles that Connect
 * returns. Callbacks append to a local vector, so a comparison with the expected vector checks the
 * receivers, their order and their number at once. The tests go from plain subscription through
 * snapshots and exceptions to stored values, and end with handles whose lifetime decides how long
 * a callback stays subscribed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gridlet/common/Observables.h"

using namespace gridlet::common;

namespace {

// Writes its calls into a vector shared with other listeners, so that the order between them
// shows. OnValue packs id and value into one number: listener 2 receiving 3 records 203, which
// stays readable while values are below 100.
struct Listener {
    std::vector<int>* calls;
    int id;
    void OnValue(int v) { calls->push_back(id * 100 + v); }
    void OnEvent() { calls->push_back(id); }
};

}  // namespace

TEST(Event, InvokesInSubscriptionOrderOncePerOccurrence) {
    std::vector<int> calls;
    Listener a{&calls, 1}, b{&calls, 2};
    Event<> e;
    e.Invoke();  // no subscribers: nothing happens
    e.Subscribe(&a, &Listener::OnEvent);
    e.Subscribe(&b, &Listener::OnEvent);
    e.Subscribe(&a, &Listener::OnEvent);
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));

    calls.clear();
    // The list was a, b, a. Dropping the last a leaves a, b, while dropping the first would have
    // left b, a and recorded 2, 1.
    e.Unsubscribe(&a, &Listener::OnEvent);  // removes the most recent occurrence only
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    calls.clear();
    Listener stranger{&calls, 9};
    e.Unsubscribe(&stranger, &Listener::OnEvent);  // not subscribed: no change
    e.Subscribe(Callback<>{});                     // null: ignored
    EXPECT_EQ(e.SubscriberCount(), 2u);
}

TEST(Event, UnsubscribeRemovesTheLastEqualCallback) {
    std::vector<std::string> calls;
    Event<int> e;
    int owner = 0;
    auto first =
        Callback<int>::Lambda(&owner, [&](int v) { calls.push_back("x" + std::to_string(v)); });
    Listener other{nullptr, 0};
    std::vector<int> ints;
    other.calls = &ints;
    e.Subscribe(first);
    e.Subscribe(&other, &Listener::OnValue);
    e.Subscribe(first);
    // The list x, other, x becomes x, other, so the invocation reaches each of them once with 5.
    e.Unsubscribe(first);
    e.Invoke(5);
    // The remaining copy of `first` is the one appended before `other`.
    EXPECT_EQ(calls, (std::vector<std::string>{"x5"}));
    EXPECT_EQ(ints, (std::vector<int>{5}));
}

TEST(Event, InvocationWorksOnASnapshot) {
    std::vector<std::string> calls;
    Event<> e;
    int owner = 0;
    Callback<> late = Callback<>::Lambda(&owner, [&] { calls.push_back("late"); });
    Callback<> self;
    // The lambda captures self by reference because it needs the finished callback, which is only
    // assigned by this very statement. By the time the event runs, self holds the value that was
    // subscribed.
    self = Callback<>::Lambda(&calls, [&] {
        calls.push_back("self");
        e.Unsubscribe(self);
        e.Subscribe(late);
    });
    e.Subscribe(self);
    e.Subscribe(Callback<>::Lambda(&e, [&] { calls.push_back("after"); }));
    // During this run the list changes from self, after to after, late. The run still follows the
    // list it started with, so late is first called by the next Invoke.
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "after"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"after", "late"}));
}

TEST(Event, AFailingCallbackStopsTheInvocationAndReachesTheCaller) {
    std::vector<int> calls;
    Listener after{&calls, 2};
    Event<> e;
    // Stands first in the list, so its exception leaves Invoke before the second listener gets its
    // turn.
    e.Subscribe(Callback<>::Lambda(&calls, [] { throw std::runtime_error("boom"); }));
    e.Subscribe(&after, &Listener::OnEvent);
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST(Variable, EveryAssignmentNotifiesAlsoAnEqualOne) {
    std::vector<int> calls;
    Listener l{&calls, 1};
    // The second argument makes an equal assignment notify, the third makes a subscription emit
    // the current value at once. Here only the first of these is on, so SetValue(0) over 0 still
    // records 100.
    Variable<int> score(0, true, false);
    score.Subscribe(&l, &Listener::OnValue);
    EXPECT_TRUE(calls.empty());  // no emission on subscribe
    score.SetValue(0);
    score.SetValue(3);
    EXPECT_EQ(calls, (std::vector<int>{100, 103}));
    EXPECT_EQ(score.Value(), 3);
}

TEST(Variable, EmitOnSubscribeCallsOnlyTheNewSubscriber) {
    std::vector<int> calls;
    Listener a{&calls, 1}, b{&calls, 2};
    Variable<int> best(7, true, true);
    best.Subscribe(&a, &Listener::OnValue);
    best.Subscribe(&b, &Listener::OnValue);
    // Had the second subscription notified everyone, 107 would appear twice. Only the newcomer
    // hears the current value.
    EXPECT_EQ(calls, (std::vector<int>{107, 207}));
    best.Subscribe(Callback<int>{});  // null: no emission, no entry
    calls.clear();
    best.SetValue(8);
    EXPECT_EQ(calls, (std::vector<int>{108, 208}));
}

TEST(Variable, AFailingSubscriberLeavesTheNewValueStored) {
    Variable<int> v(1);
    v.Subscribe(Callback<int>::Lambda(&v, [](int) { throw std::runtime_error("boom"); }));
    EXPECT_THROW(v.SetValue(2), std::runtime_error);
    // The value is stored before the subscribers are told, so an exception from one of them does
    // not bring the old value back.
    EXPECT_EQ(v.Value(), 2);
}

TEST(Variable, WithoutNotifyOnSameAnEqualValueIsStoredSilently) {
    std::vector<int> calls;
    Listener l{&calls, 1};
    // With the second argument false, assigning 4 over 4 stays silent and only the change to 5 is
    // recorded, as 105.
    Variable<int> v(4, false);
    v.Subscribe(&l, &Listener::OnValue);
    v.SetValue(4);
    v.SetValue(5);
    EXPECT_EQ(calls, (std::vector<int>{105}));
}

TEST(Connect, TheHandleUnsubscribesTheSameCallbackWhenItEnds) {
    std::vector<int> calls;
    Listener a{&calls, 1}, b{&calls, 2};
    Event<int> e;
    engine::core::Subscription first = e.Connect(&a, &Listener::OnValue);
    engine::core::Subscription other = e.Connect(&b, &Listener::OnValue);
    {
        // The third entry repeats the first one. When this handle leaves the block, the last equal
        // entry goes and the list is a, b again.
        engine::core::Subscription twice = e.Connect(&a, &Listener::OnValue);
        e.Invoke(1);
    }  // one of a's two subscriptions ends
    e.Invoke(2);
    // Assigning an empty handle ends the subscription the old one held, so only b hears the 3.
    first = {};
    e.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{101, 201, 101, 102, 202, 203}));
    other.Reset();
    EXPECT_EQ(e.SubscriberCount(), 0u);

    Variable<int> best(7, true, true);  // emits to a new subscriber, also through a handle
    calls.clear();
    engine::core::Subscription onBest = best.Connect(&a, &Listener::OnValue);
    best.SetValue(8);
    onBest.Reset();
    best.SetValue(9);
    EXPECT_EQ(calls, (std::vector<int>{107, 108}));
}

TEST(Connect, AHandleOutlivingItsObservableEndsWithoutTouchingIt) {
    std::vector<int> calls;
    Listener a{&calls, 1};
    auto e = std::make_unique<Event<>>();
    auto v = std::make_unique<Variable<int>>(0);
    engine::core::Subscription onEvent = e->Connect(&a, &Listener::OnEvent);
    engine::core::Subscription onValue = v->Connect(&a, &Listener::OnValue);
    e.reset();
    v.reset();
    // The event is already destroyed here, so the handle must report the end and accept a Reset
    // without reaching for it.
    EXPECT_FALSE(onEvent.Connected());
    onEvent.Reset();
}  // onValue ends here, after its variable

TEST(Connect, EndingHandlesDuringANotificationChangesLaterOnesOnly) {
    std::vector<std::string> calls;
    Event<> e;
    int owner = 0;
    // Both handles are declared before the callbacks because the first callback resets them by
    // reference while the event is running.
    engine::core::Subscription self;
    engine::core::Subscription after;
    self = e.Connect(Callback<>::Lambda(&owner, [&] {
        calls.push_back("self");
        self.Reset();
        after.Reset();
    }));
    after = e.Connect(Callback<>::Lambda(&calls, [&] { calls.push_back("after"); }));
    e.Invoke();
    e.Invoke();
    // The first Invoke still reaches after, although its handle was ended a moment earlier. The
    // second Invoke finds an empty list.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "after"}));
    EXPECT_EQ(e.SubscriberCount(), 0u);
}

TEST(Connect, AFailingEmissionOnSubscribeLeavesNoSubscription) {
    Variable<int> score(0, true, true);
    int calls = 0;
    EXPECT_THROW(
        {
            engine::core::Subscription s = score.Connect(Callback<int>::Lambda(&calls, [&](int) {
                ++calls;
                throw std::runtime_error("boom");
            }));
        },
        std::runtime_error);
    // Connect threw out of its first emission, so no handle exists that could end the entry. Had
    // the entry stayed, this assignment would call it again, throw, and count 2.
    score.SetValue(1);
    EXPECT_EQ(calls, 1);
}
