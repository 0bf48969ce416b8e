#pragma once

#include <functional>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace engine::async {

/// The asynchronous work of one scope. What is spawned here ends with the scope: End() (run by
/// the scope when it ends, or earlier by its owner, a screen that starts to close) first runs
/// the ending callbacks, then cancels the token and destroys every operation still pending, so
/// none of them resumes again. A failure of a spawned operation goes to the handler of
/// unobserved failures; a cancellation goes nowhere.
///
/// Trap: a spawned operation must not end its own scope synchronously (it would be destroyed
/// while it runs); leave that to input handlers and button callbacks.
class ScopeWork {
  public:
    ScopeWork() = default;
    ScopeWork(const ScopeWork&) = delete;
    ScopeWork& operator=(const ScopeWork&) = delete;
    ~ScopeWork() { End(); }

    /// Cancelled when the work ends; for waits that should also end with the scope.
    CancellationToken Token() const { return _token.Token(); }
    bool Ended() const { return _ended; }

    /// Keeps the operation until it finishes or the work ends. After the end it is destroyed
    /// at once (it has already run up to its first wait).
    void Spawn(Task<> task);
    /// Called inside End(), in registration order, before anything is cancelled: the last
    /// moment to finish what must not be lost (a pending save). The registration removes it.
    CancellationRegistration OnEnding(std::function<void()> callback) const {
        return _ending.Token().Register(std::move(callback));
    }
    /// Once; later calls do nothing.
    void End();

    /// Operations still kept (finished ones are let go at the next Spawn or End).
    std::size_t PendingCount() const;

  private:
    CancellationSource _ending;
    CancellationSource _token;
    std::vector<Task<>> _tasks;
    bool _ended = false;
};

}  // namespace engine::async
