#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::async {

class Scheduler;

namespace detail {

/// One suspended wait. The awaiter (in the coroutine frame) and the scheduler share it, so
/// that either may go first: a frame destroyed mid-wait marks its node abandoned and the
/// scheduler never resumes it.
struct WaitNode {
    enum class Kind : std::uint8_t { NextFrame, Delay, DelayUnscaled, Until, Signal };
    enum class State : std::uint8_t { Waiting, Completed, Canceled, Failed, Abandoned };

    Kind kind = Kind::NextFrame;
    State state = State::Waiting;
    bool resumed = false;
    int frame = 0;  // frame in which the wait began; only later frames count
    double seconds = 0;
    double elapsed = 0;
    std::function<bool()> predicate;
    std::exception_ptr failure;
    std::coroutine_handle<> handle;

    void Complete() noexcept {
        if (state == State::Waiting) {
            state = State::Completed;
        }
    }
    void Cancel() noexcept {
        if (state == State::Waiting) {
            state = State::Canceled;
        }
    }
};

struct UnobservedSink {
    Scheduler* scheduler = nullptr;
};

}  // namespace detail

/// Resumes suspended coroutines in the update phase (before entry-point ticks and component
/// updates), and owns forgotten tasks until they end. Destroying it destroys the frames of
/// forgotten tasks that are still waiting; their waits are withdrawn.
class Scheduler {
  public:
    using UnobservedHandler = std::function<void(std::exception_ptr failure)>;

    explicit Scheduler(core::Engine& engine);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    core::Engine& GetEngine() const { return _engine; }

    /// Replaces the handler of unobserved failures; an empty handler restores the default,
    /// which writes the failure to the engine log as an exception.
    void SetUnobservedHandler(UnobservedHandler handler) { _handler = std::move(handler); }
    /// Hands a failure nobody observed to the handler. Cancellations are ignored.
    void ReportUnobserved(std::exception_ptr failure) noexcept;

    std::size_t PendingWaits() const;
    /// For a loop that sleeps while nothing happens: 0 when a wait needs the next frame, else
    /// the unscaled seconds until the earliest timed wait is due, else infinity (the rest
    /// wait for a tween or a token, which other activity ends).
    double SecondsUntilDue() const;
    std::size_t ForgottenTasks() const { return _detached.size(); }

    /// Awaiter plumbing.
    void Enqueue(std::shared_ptr<detail::WaitNode> node);
    void Adopt(std::coroutine_handle<> frame) { _detached.insert(frame.address()); }
    void Release(std::coroutine_handle<> frame) noexcept { _detached.erase(frame.address()); }
    const std::shared_ptr<detail::UnobservedSink>& Sink() const { return _sink; }

  private:
    void Tick();

    core::Engine& _engine;
    core::Subscription _hook;
    std::vector<std::shared_ptr<detail::WaitNode>> _waits;
    std::unordered_set<void*> _detached;
    UnobservedHandler _handler;
    std::shared_ptr<detail::UnobservedSink> _sink;
};

/// The scheduler of the current engine (made on first use).
Scheduler& CurrentScheduler();

/// Sets the handler of unobserved failures of the current engine's scheduler.
void SetUnobservedHandler(Scheduler::UnobservedHandler handler);

}  // namespace engine::async
