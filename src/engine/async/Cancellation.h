#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace engine::async {

namespace detail {
struct CancellationState;
}

/// Keeps a callback registered on a token; destroying it (or Dispose) removes the callback.
class [[nodiscard]] CancellationRegistration {
  public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    void Dispose() noexcept;

  private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}

    std::weak_ptr<detail::CancellationState> _state;
    std::uint64_t _id = 0;
};

/// A copyable view of a cancellation source. A default token is never cancelled.
class CancellationToken {
  public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const noexcept;
    /// False for a token that can never be cancelled (None, or a source that is gone).
    bool CanBeCanceled() const noexcept;
    /// Throws OperationCanceled when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    /// Runs `callback` when the source is cancelled, in registration order, inside Cancel().
    /// On an already-cancelled token it runs at once and the registration is empty.
    CancellationRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) {
        return a._state == b._state;
    }

  private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
        : _state(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> _state;
};

/// Owns a cancellation: Cancel() marks every token of it cancelled and runs their callbacks.
/// Destroying a source does not cancel it; its tokens simply can no longer be cancelled.
class CancellationSource {
  public:
    CancellationSource();
    CancellationSource(CancellationSource&& other) noexcept = default;
    CancellationSource& operator=(CancellationSource&& other) noexcept;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;
    ~CancellationSource();

    /// Cancels once; later calls do nothing. Callbacks run before it returns; if one throws,
    /// the others still run and the first failure is rethrown afterwards.
    void Cancel();
    bool IsCancellationRequested() const noexcept;
    CancellationToken Token() const;

    /// A source that is also cancelled when any of `parents` is.
    static CancellationSource CreateLinked(std::initializer_list<CancellationToken> parents);

  private:
    static void CancelState(std::shared_ptr<detail::CancellationState> state);
    void Release() noexcept;

    std::shared_ptr<detail::CancellationState> _state;
    std::vector<CancellationRegistration> _links;
};

}  // namespace engine::async
