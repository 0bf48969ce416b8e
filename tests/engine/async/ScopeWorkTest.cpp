/*
 * Checks how ScopeWork ties running coroutines to a lifetime: tasks are spawned into it, engine
 * steps resume them, and End destroys what still waits. Ending callbacks run before the token is
 * cancelled. Failures go to the engine's log, and disposing a container ends the ScopeWork it
 * resolved, children first.
 */
#include "engine/async/ScopeWork.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "engine/di/ContainerBuilder.h"

using namespace engine;
using async::ScopeWork;
using async::Task;

namespace {

// The name is taken by value because a coroutine copies its parameters into its frame, while the
// caller's temporary string is gone by the first resume. The log is a reference and has to outlive
// the task.
Task<> Steps(std::vector<std::string>& log, std::string name) {
    for (int i = 0; i < 3; ++i) {
        co_await async::NextFrame();  // no token: the scope still ends it
        log.push_back(name + std::to_string(i));
    }
}

}  // namespace

TEST(ScopeWork, EndingDestroysWhatIsPendingSoNothingResumesAndEndingCallbacksRunFirst) {
    core::Engine engine;
    std::vector<std::string> log;
    ScopeWork work;
    auto registration = work.OnEnding(
        [&] { log.push_back(work.Token().IsCancellationRequested() ? "ending late" : "ending"); });
    work.Spawn(Steps(log, "a"));
    // One step passes the first wait, logs a0 and suspends at the second, so the frame is still
    // alive when End comes.
    engine.Step(0.1f);
    EXPECT_EQ(work.PendingCount(), 1u);
    work.End();
    EXPECT_EQ(work.PendingCount(), 0u);
    work.Spawn(Steps(log, "b"));  // after the end: dropped at its first wait
    // Four steps exceed the three waits of a task, so a survivor would show up in the log.
    for (int i = 0; i < 4; ++i) {
        engine.Step(0.1f);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "ending"}));
    EXPECT_TRUE(work.Token().IsCancellationRequested());
}

TEST(ScopeWork, AFailureIsReportedWhenItHappens) {
    core::Engine engine;
    engine.GetLog().SetEchoToStderr(false);
    ScopeWork work;
    // The lambda object is gone after this statement while its coroutine still waits, which works
    // because it captures nothing.
    work.Spawn([]() -> Task<> {
        co_await async::NextFrame();
        throw std::runtime_error("failed on purpose");
    }());
    work.Spawn([]() -> Task<> {
        co_await async::NextFrame(async::CancellationToken::None());
        throw async::OperationCanceled();
    }());
    engine.Step(0.1f);
    int exceptions = 0;
    for (const auto& entry : engine.GetLog().Recent()) {
        if (entry.type == core::LogType::Exception) {
            ++exceptions;
            EXPECT_NE(entry.message.find("failed on purpose"), std::string::npos) << entry.message;
        }
    }
    EXPECT_EQ(exceptions, 1) << "a cancellation is no failure";
}

// A child scope's services use its parent's: the child's work ends first.
TEST(ScopeWork, AContainerEndsItsChildrensWorkBeforeItsOwnWhenDisposed) {
    core::Engine engine;
    std::vector<std::string> log;
    di::ContainerBuilder parentBuilder;
    auto parent = parentBuilder.Build(engine);
    di::ContainerBuilder childBuilder;
    auto child = childBuilder.Build(engine, parent.get());
    auto a = child->Resolve<ScopeWork>().OnEnding([&] { log.push_back("child"); });
    auto b = parent->Resolve<ScopeWork>().OnEnding([&] { log.push_back("parent"); });
    // With one shared instance, the order below would say nothing about the containers.
    EXPECT_NE(&child->Resolve<ScopeWork>(), &parent->Resolve<ScopeWork>());
    parent->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
}
