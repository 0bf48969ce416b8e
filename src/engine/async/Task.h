#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::async {

/// Thrown out of a wait whose token was cancelled. It ends the operation quietly: a cancelled
/// task is not a failed one, and the handler of unobserved failures never sees it.
class OperationCanceled : public std::exception {
  public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

template <class T = void>
class Task;

class Scheduler;

namespace detail {

struct UnobservedSink;

// Implemented next to the scheduler, so that this header stays free of the engine.
std::shared_ptr<UnobservedSink> CurrentUnobservedSink() noexcept;
void ReportUnobserved(const std::shared_ptr<UnobservedSink>& sink,
                      std::exception_ptr failure) noexcept;
Scheduler* AdoptDetached(std::coroutine_handle<> frame);
void FinishDetached(Scheduler* owner, std::coroutine_handle<> frame, std::exception_ptr failure,
                    bool canceled) noexcept;

/// Ties an awaiting coroutine to the task it waits for, so that either side may be destroyed
/// first without the other touching it afterwards.
struct AwaitLink {
    std::coroutine_handle<> continuation;
    bool resumed = false;
    bool childGone = false;
};

class PromiseBase {
  public:
    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() {
        // The awaiter is left waiting for ever: keep a task alive while you await it.
        if (_awaiter != nullptr) {
            _awaiter->childGone = true;
        }
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> frame) noexcept {
            PromiseBase& promise = frame.promise();
            if (AwaitLink* link = std::exchange(promise._awaiter, nullptr)) {
                link->resumed = true;
                return link->continuation;
            }
            if (promise._detached) {
                // Nobody holds a Task for a forgotten frame: it ends itself here.
                FinishDetached(promise._owner, frame, promise._failure, promise._canceled);
                return std::noop_coroutine();
            }
            if (promise._failure && !promise._canceled) {
                promise._sink = CurrentUnobservedSink();
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept {
        _failure = std::current_exception();
        try {
            throw;
        } catch (const OperationCanceled&) {
            _canceled = true;
        } catch (...) {
        }
    }

    bool Failed() const noexcept { return _failure != nullptr; }
    bool Canceled() const noexcept { return _canceled; }
    std::exception_ptr Failure() const noexcept { return _failure; }

    void Link(AwaitLink* awaiter) {
        if (_awaiter != nullptr) {
            throw std::logic_error(
                "This task is already awaited. A task has one awaiter at a time.");
        }
        _awaiter = awaiter;
    }
    void Unlink(AwaitLink* awaiter) noexcept {
        if (_awaiter == awaiter) {
            _awaiter = nullptr;
        }
    }
    void MarkObserved() noexcept { _observed = true; }
    void RethrowIfFailed() {
        _observed = true;
        if (_failure) {
            std::rethrow_exception(_failure);
        }
    }

    /// Called by the owning Task when it lets go of a finished frame.
    void ReportIfUnobserved() noexcept {
        if (_failure && !_canceled && !_observed) {
            ReportUnobserved(_sink, _failure);
        }
    }
    /// Forget: the frame ends itself and reports its own failure.
    void Detach(std::coroutine_handle<> frame) {
        _owner = AdoptDetached(frame);
        _detached = true;
    }

  private:
    AwaitLink* _awaiter = nullptr;
    std::exception_ptr _failure;
    std::shared_ptr<UnobservedSink> _sink;
    Scheduler* _owner = nullptr;
    bool _canceled = false;
    bool _observed = false;
    bool _detached = false;
};

template <class T>
class Promise : public PromiseBase {
  public:
    Task<T> get_return_object() noexcept;
    template <class U>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) { _value.emplace(std::forward<U>(value)); }
    T& Value() {
        RethrowIfFailed();
        return *_value;
    }

  private:
    std::optional<T> _value;
};

template <>
class Promise<void> : public PromiseBase {
  public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void Value() { RethrowIfFailed(); }
};

}  // namespace detail

/// A coroutine on the main thread. It starts at once and runs until its first wait; the
/// caller gets the Task back at that wait. The Task owns the coroutine frame: destroying it
/// before the end cuts the operation off (its waits are withdrawn). A failure is stored and
/// rethrown to whoever awaits the task; if nobody ever looks at it (the Task is destroyed or
/// forgotten), it goes to the handler of unobserved failures.
template <class T>
class [[nodiscard]] Task {
  public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    Task(Task&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _frame = std::exchange(other._frame, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    /// False for a default-constructed or moved-from task.
    bool IsValid() const noexcept { return static_cast<bool>(_frame); }
    bool IsDone() const noexcept { return _frame && _frame.done(); }
    bool IsCompletedSuccessfully() const noexcept { return IsDone() && !_frame.promise().Failed(); }
    bool IsFaulted() const noexcept {
        return IsDone() && _frame.promise().Failed() && !_frame.promise().Canceled();
    }
    bool IsCanceled() const noexcept { return IsDone() && _frame.promise().Canceled(); }

    /// The stored failure (cancellation included), or null. Counts as observing it.
    std::exception_ptr Exception() const noexcept {
        if (!IsDone()) {
            return nullptr;
        }
        _frame.promise().MarkObserved();
        return _frame.promise().Failure();
    }
    /// The result of a finished task; rethrows its failure.
    decltype(auto) Result() const {
        if (!IsDone()) {
            throw std::logic_error("Task::Result called before the task finished.");
        }
        return _frame.promise().Value();
    }

    /// Fire and forget: the frame lives on its own until it ends; a failure goes to the
    /// handler of unobserved failures, a cancellation nowhere.
    void Forget() && {
        Handle frame = std::exchange(_frame, {});
        if (!frame) {
            return;
        }
        if (frame.done()) {
            frame.promise().ReportIfUnobserved();
            frame.destroy();
            return;
        }
        frame.promise().Detach(frame);
    }

    class Awaiter {
      public:
        Awaiter(Handle frame, bool rvalue) noexcept : _frame(frame), _rvalue(rvalue) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            if (_suspended && !_link.resumed && !_link.childGone) {
                _frame.promise().Unlink(&_link);
            }
        }
        bool await_ready() const {
            if (!_frame) {
                throw std::logic_error(
                    "Awaiting an empty task (default-constructed or moved from).");
            }
            return _frame.done();
        }
        void await_suspend(std::coroutine_handle<> awaiting) {
            _link.continuation = awaiting;
            _frame.promise().Link(&_link);
            _suspended = true;
        }
        decltype(auto) await_resume() {
            if constexpr (std::is_void_v<T>) {
                _frame.promise().Value();
            } else if (_rvalue) {
                return T(std::move(_frame.promise().Value()));
            } else {
                return T(_frame.promise().Value());
            }
        }

      private:
        Handle _frame;
        detail::AwaitLink _link;
        bool _rvalue;
        bool _suspended = false;
    };
    Awaiter operator co_await() & noexcept { return {_frame, false}; }
    Awaiter operator co_await() && noexcept { return {_frame, true}; }

  private:
    friend class detail::Promise<T>;
    explicit Task(Handle frame) noexcept : _frame(frame) {}

    void Reset() noexcept {
        if (!_frame) {
            return;
        }
        if (_frame.done()) {
            _frame.promise().ReportIfUnobserved();
        }
        std::exchange(_frame, {}).destroy();
    }

    Handle _frame;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

/// Fire and forget (see Task::Forget).
template <class T>
void Forget(Task<T> task) {
    std::move(task).Forget();
}

/// A task that has already completed.
inline Task<> CompletedTask() {
    co_return;
}

template <class T>
Task<T> FromResult(T value) {
    co_return value;
}

/// Completes when every task has ended. Rethrows the first failure in argument order once all
/// have ended; if none failed but one was cancelled, the whole is cancelled.
inline Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr failure;
    std::exception_ptr canceled;
    for (Task<>& task : tasks) {
        try {
            co_await task;
        } catch (const OperationCanceled&) {
            canceled = std::current_exception();
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (canceled) {
        std::rethrow_exception(canceled);
    }
}

template <class... Ts>
Task<> WhenAll(Task<Ts>... tasks) {
    std::vector<Task<>> all;
    all.reserve(sizeof...(Ts));
    // Results are dropped: wrap typed tasks into void ones.
    auto asVoid = []<class U>(Task<U> t) -> Task<> { co_await std::move(t); };
    (all.push_back(asVoid(std::move(tasks))), ...);
    return WhenAll(std::move(all));
}

}  // namespace engine::async
