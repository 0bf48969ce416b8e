/*
 * Cooperative cancellation over one shared state, which a source and its tokens keep alive while
 * registrations only watch it weakly. Register adds a callback under an id, Dispose removes it by
 * that id, and CancelState drains the list. A linked source is just another callback on each
 * parent, held through _links. The state has no lock, so its users have to stay on one thread.
 */
#include "engine/async/Cancellation.h"

#include <algorithm>
#include <exception>

#include "engine/async/Task.h"

namespace engine::async {

namespace detail {
struct CancellationState {
    // Goes from false to true once and is never set back.
    bool canceled = false;
    bool sourceAlive = true;
    // Starts at 1, so that id 0 in a registration matches no entry.
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Has to come before the id is overwritten, or the callback held so far could no longer be
        // removed.
        Dispose();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void CancellationRegistration::Dispose() noexcept {
    if (auto state = _state.lock()) {
        // Finds nothing when Cancel has already taken the entry out to run it.
        std::erase_if(state->callbacks, [this](const auto& entry) { return entry.first == _id; });
    }
    _state.reset();
    _id = 0;
}

bool CancellationToken::IsCancellationRequested() const noexcept {
    return _state && _state->canceled;
}

bool CancellationToken::CanBeCanceled() const noexcept {
    return _state && (_state->canceled || _state->sourceAlive);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceled();
    }
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state || !callback) {
        return {};
    }
    // Tested before sourceAlive: a token cancelled before its source went away still runs the
    // callback. An exception from it goes straight to the caller of Register.
    if (_state->canceled) {
        callback();
        return {};
    }
    if (!_state->sourceAlive) {
        return {};
    }
    const std::uint64_t id = _state->nextId++;
    _state->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(_state, id);
}

CancellationSource::CancellationSource() : _state(std::make_shared<detail::CancellationState>()) {}

CancellationSource& CancellationSource::operator=(CancellationSource&& other) noexcept {
    if (this != &other) {
        Release();
        _state = std::move(other._state);
        _links = std::move(other._links);
    }
    return *this;
}

CancellationSource::~CancellationSource() {
    Release();
}

void CancellationSource::Release() noexcept {
    // Withdraws from the parents first, so none of them can cancel this state afterwards.
    _links.clear();
    if (_state) {
        // Nobody can cancel any more: drop the callbacks (this also breaks cycles through them).
        _state->sourceAlive = false;
        // Destroying captured objects may dispose registrations on this same state; they then meet
        // an empty list, not one being cleared.
        auto callbacks = std::move(_state->callbacks);
        _state->callbacks.clear();
        _state.reset();
    }
}

void CancellationSource::Cancel() {
    CancelState(_state);
}

void CancellationSource::CancelState(std::shared_ptr<detail::CancellationState> state) {
    // A callback may destroy the source: only this local reference is touched from here on.
    if (!state || state->canceled) {
        return;
    }
    // Set before the callbacks run: a nested Cancel returns at once, and a nested Register calls
    // its callback directly.
    state->canceled = true;
    std::exception_ptr firstFailure;
    // One at a time from the live list, so that a callback disposing a later registration
    // keeps that one from running.
    while (!state->callbacks.empty()) {
        // Moved out and erased before the call, so a callback may dispose its own registration
        // without destroying the function being run.
        std::function<void()> callback = std::move(state->callbacks.front().second);
        state->callbacks.erase(state->callbacks.begin());
        try {
            callback();
        } catch (...) {
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

bool CancellationSource::IsCancellationRequested() const noexcept {
    return _state && _state->canceled;
}

CancellationToken CancellationSource::Token() const {
    return CancellationToken(_state);
}

CancellationSource CancellationSource::CreateLinked(
    std::initializer_list<CancellationToken> parents) {
    CancellationSource linked;
    std::weak_ptr<detail::CancellationState> weak = linked._state;
    for (const CancellationToken& parent : parents) {
        // With parents {live, cancelled}, the registration already made on the first is dropped
        // again, as the result starts out cancelled.
        if (parent.IsCancellationRequested()) {
            linked._state->canceled = true;
            linked._links.clear();
            break;
        }
        // The parent holds only a weak reference: a linked source that is gone stays gone.
        linked._links.push_back(parent.Register([weak] {
            if (auto state = weak.lock()) {
                CancellationSource::CancelState(state);
            }
        }));
    }
    return linked;
}

}  // namespace engine::async
