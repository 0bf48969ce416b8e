#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace engine::core {

/// A subscription held by its subscriber: it unsubscribes once, when it is reset, assigned over
/// or destroyed. It is inert once the source it came from is gone, so a subscriber that outlives
/// what it listened to never calls into freed memory.
///
///     class Observer {
///         engine::core::Subscription _onScore;
///         void Start() { _onScore = score.Connect(this, &Observer::OnScore); }
///         void Dispose() { _onScore.Reset(); }
///     };
class [[nodiscard]] Subscription {
  public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _source(std::move(other._source)), _unsubscribe(std::exchange(other._unsubscribe, {})) {}
    /// Ends the subscription held so far, then takes over the other one.
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _source = std::move(other._source);
            _unsubscribe = std::exchange(other._unsubscribe, {});
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    /// Unsubscribes now; later resets do nothing.
    void Reset() {
        // Taken out first: the unsubscription may reset this handle again.
        std::function<void()> unsubscribe = std::exchange(_unsubscribe, {});
        const bool sourceAlive = !_source.expired();
        _source.reset();
        if (unsubscribe && sourceAlive) {
            unsubscribe();
        }
    }

    /// Holding a subscription whose source still lives.
    bool Connected() const { return _unsubscribe && !_source.expired(); }
    explicit operator bool() const { return Connected(); }

  private:
    friend class SubscriptionSource;
    Subscription(std::weak_ptr<const void> source, std::function<void()> unsubscribe)
        : _source(std::move(source)), _unsubscribe(std::move(unsubscribe)) {}

    std::weak_ptr<const void> _source;
    std::function<void()> _unsubscribe;
};

/// Part of whatever can be subscribed to: the handles it gives out check that it still lives
/// before they unsubscribe. A copy is a new source that the original's handles do not reach.
class SubscriptionSource {
  public:
    SubscriptionSource() = default;
    SubscriptionSource(const SubscriptionSource&) {}
    SubscriptionSource& operator=(const SubscriptionSource&) { return *this; }
    ~SubscriptionSource() = default;

    /// A handle that runs `unsubscribe` when it ends, unless this source has ended first.
    Subscription Connect(std::function<void()> unsubscribe) const {
        if (!_alive) {
            _alive = std::make_shared<char>(0);  // made on first use: most sources have none
        }
        return Subscription(_alive, std::move(unsubscribe));
    }

    /// Makes every handle given out so far inert, as if this source had ended.
    void EndAll() { _alive.reset(); }

  private:
    mutable std::shared_ptr<char> _alive;
};

}  // namespace engine::core
