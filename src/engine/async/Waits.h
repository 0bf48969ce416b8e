#pragma once

#include <functional>
#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"

namespace engine::async {

/// The awaiter behind the frame and time waits. Every wait takes a token: when it is
/// cancelled the wait throws OperationCanceled at the next update phase (at once if it was
/// cancelled before the wait began).
class [[nodiscard]] FrameWait {
  public:
    using Kind = detail::WaitNode::Kind;

    FrameWait(Kind kind, double seconds, std::function<bool()> predicate, CancellationToken token)
        : _kind(kind),
          _seconds(seconds),
          _predicate(std::move(predicate)),
          _token(std::move(token)) {}
    FrameWait(const FrameWait&) = delete;
    FrameWait& operator=(const FrameWait&) = delete;
    ~FrameWait() {
        _registration.Dispose();
        if (_node && !_node->resumed) {
            _node->state = detail::WaitNode::State::Abandoned;
            _node->handle = {};
        }
    }

    bool await_ready() {
        if (_token.IsCancellationRequested()) {
            return true;
        }
        switch (_kind) {
            case Kind::Delay:
            case Kind::DelayUnscaled:
                return _seconds <= 0;
            case Kind::Until:
                try {
                    return _predicate();
                } catch (...) {
                    _failure = std::current_exception();
                    return true;
                }
            default:
                return false;
        }
    }

    void await_suspend(std::coroutine_handle<> frame) {
        Scheduler& scheduler = CurrentScheduler();
        auto node = std::make_shared<detail::WaitNode>();
        node->kind = _kind;
        node->seconds = _seconds;
        node->predicate = std::move(_predicate);
        node->handle = frame;
        scheduler.Enqueue(node);
        _node = std::move(node);
        if (_token.CanBeCanceled()) {
            if (_kind == Kind::Signal) {
                // WaitUntilCanceled: the cancellation is what it waits for.
                _registration = _token.Register([node = _node.get()] { node->Complete(); });
            } else {
                _registration = _token.Register([node = _node.get()] { node->Cancel(); });
            }
        }
    }

    void await_resume() {
        using State = detail::WaitNode::State;
        if (!_node) {
            if (_failure) {
                std::rethrow_exception(_failure);
            }
            if (_kind != Kind::Signal) {
                _token.ThrowIfCancellationRequested();
            }
            return;
        }
        if (_node->state == State::Canceled) {
            throw OperationCanceled();
        }
        if (_node->state == State::Failed) {
            std::rethrow_exception(_node->failure);
        }
    }

  private:
    Kind _kind;
    double _seconds;
    std::function<bool()> _predicate;
    CancellationToken _token;
    std::exception_ptr _failure;
    std::shared_ptr<detail::WaitNode> _node;
    CancellationRegistration _registration;  // after _node: it points into it
};

/// Resumes in the next frame's update phase.
inline FrameWait NextFrame(CancellationToken token = {}) {
    return FrameWait(FrameWait::Kind::NextFrame, 0, nullptr, std::move(token));
}

/// Resumes in the update phase of the frame in which `seconds` of scaled time have passed
/// since the wait began (time scale applies). A wait of zero or less does not suspend.
inline FrameWait Delay(double seconds, CancellationToken token = {}) {
    return FrameWait(FrameWait::Kind::Delay, seconds, nullptr, std::move(token));
}

/// Like Delay, in unscaled time.
inline FrameWait DelayUnscaled(double seconds, CancellationToken token = {}) {
    return FrameWait(FrameWait::Kind::DelayUnscaled, seconds, nullptr, std::move(token));
}

/// Checks `predicate` now and then once per frame in the update phase; resumes when it holds.
/// A predicate that throws fails the wait.
inline FrameWait WaitUntil(std::function<bool()> predicate, CancellationToken token = {}) {
    return FrameWait(FrameWait::Kind::Until, 0, std::move(predicate), std::move(token));
}

/// Completes normally (no exception) in the update phase after `token` is cancelled.
inline FrameWait WaitUntilCanceled(CancellationToken token) {
    return FrameWait(FrameWait::Kind::Signal, 0, nullptr, std::move(token));
}

}  // namespace engine::async
