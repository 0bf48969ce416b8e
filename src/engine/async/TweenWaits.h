#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/tween/Tween.h"

namespace engine::async {

enum class TweenCancelBehaviour {
    Kill,          // a cancelled wait kills the tween where it is (no completion)
    LeaveRunning,  // a cancelled wait leaves the tween alone
};

/// Waits for a tween's end: completion, kill, or the destruction of its target all end the
/// wait normally, in the next update phase. A cancelled token ends it with OperationCanceled.
class [[nodiscard]] TweenWait {
  public:
    TweenWait(tween::Tween tween, CancellationToken token, TweenCancelBehaviour behaviour)
        : _tween(std::move(tween)), _token(std::move(token)), _behaviour(behaviour) {}
    TweenWait(const TweenWait&) = delete;
    TweenWait& operator=(const TweenWait&) = delete;
    ~TweenWait() {
        _registration.Dispose();
        _tween.RemoveEndListener(_listener);
        if (_node && !_node->resumed) {
            _node->state = detail::WaitNode::State::Abandoned;
            _node->handle = {};
        }
    }

    bool await_ready() {
        if (_token.IsCancellationRequested()) {
            KillIfAsked();
            return true;
        }
        return !_tween.IsActive();
    }

    void await_suspend(std::coroutine_handle<> frame) {
        Scheduler& scheduler = CurrentScheduler();
        auto node = std::make_shared<detail::WaitNode>();
        node->kind = detail::WaitNode::Kind::Signal;
        node->handle = frame;
        scheduler.Enqueue(node);
        _node = std::move(node);
        _listener =
            _tween.AddEndListener([node = _node.get()](tween::EndReason) { node->Complete(); });
        if (_token.CanBeCanceled()) {
            _registration = _token.Register([this] {
                _node->Cancel();
                KillIfAsked();
            });
        }
    }

    void await_resume() {
        if (_node ? _node->state == detail::WaitNode::State::Canceled
                  : _token.IsCancellationRequested()) {
            throw OperationCanceled();
        }
    }

  private:
    void KillIfAsked() {
        // A tween inside a sequence is the sequence's business.
        if (_behaviour == TweenCancelBehaviour::Kill && _tween.IsActive() &&
            !_tween.Core()->Nested()) {
            _tween.Kill();
        }
    }

    tween::Tween _tween;
    CancellationToken _token;
    TweenCancelBehaviour _behaviour;
    std::shared_ptr<detail::WaitNode> _node;
    std::uint64_t _listener = 0;
    CancellationRegistration _registration;  // last: its callback uses the members above
};

/// A task that ends with the tween (see TweenWait); it composes with WhenAll.
inline Task<> WaitForTween(tween::Tween tween, CancellationToken token = {},
                           TweenCancelBehaviour behaviour = TweenCancelBehaviour::Kill) {
    co_await TweenWait(std::move(tween), std::move(token), behaviour);
}

}  // namespace engine::async
