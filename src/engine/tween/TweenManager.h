#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

/// Advances every running tween once per frame, in the tween-update phase, by scaled time
/// (or unscaled time for tweens that ask for it).
class TweenManager {
  public:
    explicit TweenManager(core::Engine& engine);
    /// Kills what still runs, silently, and drops every closure.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Registers a new tween; it first runs at the next tween update.
    void Add(std::shared_ptr<detail::TweenCore> core);

    /// Kills (or completes) every running tween whose target is `target`, and every sequence
    /// that animates it. Returns how many were ended.
    int KillAll(const scene::Trackable* target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    bool IsTweening(const scene::Trackable* target) const;
    /// Running top-level tweens and sequences.
    std::size_t ActiveCount() const;
    /// Tweens run, and every one of them loops for ever (ambient motion, such as a turning sun).
    bool OnlyEndlessActive() const;

    /// One pass over the tweens; the frame hook calls it.
    void Update(float deltaTime, float unscaledDeltaTime);

  private:
    template <class F>
    int KillMatching(F&& matches, bool complete);

    core::Engine& _engine;
    core::Subscription _hook;
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
};

/// The tween manager of the current engine.
TweenManager& Manager();

/// Animates a property of `target` (nullable: then nothing watches its lifetime) from its value
/// when the tween starts to `endValue` over `duration` seconds. `getter` and `setter` are
/// only called while `target` is alive.
template <detail::Animatable T>
Tween To(const scene::Trackable* target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
    if (!getter || !setter) {
        throw std::invalid_argument("A tween needs both a getter and a setter.");
    }
    if (!(duration >= 0)) {
        throw std::invalid_argument("Tween duration must be zero or more seconds.");
    }
    auto core =
        std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), endValue);
    core->duration = duration;
    core->SetTarget(target);
    Manager().Add(core);
    return Tween(std::move(core));
}

/// A value from `from` to `to`, handed to `onValue` at every step. `link` (nullable) kills it
/// when destroyed.
Tween DOFloat(const scene::Trackable* link, float from, float to, float duration,
              std::function<void(float)> onValue);

Sequence NewSequence();

/// Calls `callback` after `delay` seconds (a sequence of an interval and a callback).
Sequence DelayedCall(float delay, std::function<void()> callback,
                     const scene::Trackable* link = nullptr);

int KillAll(const scene::Trackable* target, bool complete = false);
int KillById(std::string_view id, bool complete = false);
bool IsTweening(const scene::Trackable* target);

}  // namespace engine::tween
