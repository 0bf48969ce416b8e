/*
 * Keeps a list of tween cores and advances the running ones from a frame hook. New tweens enter
 * through Add, which To and NewSequence call, and wait in the list until the next Update. A core
 * that is nested in a sequence is skipped everywhere and dropped from the list, since its sequence
 * drives it. Callbacks may call back in and grow the list, so the passes that run them go by index
 * up to an end fixed at the start. The free functions reach the instance through the current
 * engine.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine::tween {

TweenManager::TweenManager(core::Engine& engine) : _engine(engine) {
    _hook = _engine.ConnectHook(core::Phase::TweenUpdate, core::order::kTweens, [this] {
        const core::Time& time = _engine.GetTime();
        Update(time.DeltaTime(), time.UnscaledDeltaTime());
    });
}

TweenManager::~TweenManager() {
    // The hook captures this and is declared before the list, so left to member destruction it
    // would outlive the tweens. It goes first.
    _hook.Reset();
    // Working on a moved-out list keeps these loops stable if a closure's destructor calls Add.
    // All top-level tweens are ended before the first closure is dropped.
    auto tweens = std::move(_tweens);
    _tweens.clear();
    for (const auto& core : tweens) {
        if (core->IsActive() && !core->Nested()) {
            core->KillSilently(EndReason::Killed);
        }
    }
    for (const auto& core : tweens) {
        if (!core->Nested()) {
            core->Release();
        }
    }
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    _tweens.push_back(std::move(core));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Mark the end: a tween created by a callback of this pass first runs in the next one.
    const std::size_t end = _tweens.size();
    // An index survives the reallocation that Add may cause inside a callback; an iterator would
    // not.
    for (std::size_t i = 0; i < end; ++i) {
        detail::TweenCore* core = _tweens[i].get();  // stays owned: nothing is erased mid-pass
        if (core->IsActive() && !core->Nested()) {
            core->Advance(core->unscaled ? unscaledDeltaTime : deltaTime);
        }
    }
    // Ended tweens leave; their closures are dropped outside the list, since dropping one
    // may run destructors that create tweens.
    std::vector<std::shared_ptr<detail::TweenCore>> ended;
    std::erase_if(_tweens, [&ended](std::shared_ptr<detail::TweenCore>& core) {
        if (core->Nested()) {
            return true;  // now owned by its sequence
        }
        if (!core->IsActive()) {
            ended.push_back(std::move(core));
            return true;
        }
        return false;
    });
    for (const auto& core : ended) {
        core->Release();
    }
}

// Shared by KillAll and KillById. Ended tweens stay in the list until the next Update, so nothing
// is erased here.
template <class F>
int TweenManager::KillMatching(F&& matches, bool complete) {
    int count = 0;
    // Kill callbacks may start tweens: those are not looked at.
    const std::size_t end = _tweens.size();
    for (std::size_t i = 0; i < end; ++i) {
        // The copy keeps the core alive and reachable while its kill callbacks run, even if the
        // list reallocates.
        std::shared_ptr<detail::TweenCore> core = _tweens[i];
        if (core->IsActive() && !core->Nested() && matches(*core)) {
            core->Kill(complete);
            ++count;
        }
    }
    return count;
}

int TweenManager::KillAll(const scene::Trackable* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    return KillMatching([target](const detail::TweenCore& core) { return core.Involves(target); },
                        complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    // The view is compared again after earlier kills have run their callbacks, so its characters
    // must stay valid for the whole call.
    return KillMatching([id](const detail::TweenCore& core) { return core.id == id; }, complete);
}

bool TweenManager::IsTweening(const scene::Trackable* target) const {
    return target != nullptr &&
           std::any_of(_tweens.begin(), _tweens.end(), [target](const auto& core) {
               return core->IsActive() && !core->Nested() && core->Involves(target);
           });
}

// A sequence of three tweens counts as one, and ended tweens awaiting removal are not counted.
std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(),
                      [](const auto& core) { return core->IsActive() && !core->Nested(); }));
}

// A loops value of -1 marks an endless tween. One running tween with loops 3 makes this false, and
// so does having nothing running.
bool TweenManager::OnlyEndlessActive() const {
    bool any = false;
    for (const auto& core : _tweens) {
        if (core->IsActive() && !core->Nested()) {
            if (core->loops != -1) {
                return false;
            }
            any = true;
        }
    }
    return any;
}

TweenManager& Manager() {
    return core::Engine::Current().System<TweenManager>();
}

Tween DOFloat(const scene::Trackable* link, float from, float to, float duration,
              std::function<void(float)> onValue) {
    if (!onValue) {
        throw std::invalid_argument("DOFloat needs a function to receive the value.");
    }
    // The target is null and the getter constant, so the start value is from; link is attached
    // separately afterwards.
    Tween tween = To<float>(
        nullptr, [from] { return from; }, std::move(onValue), to, duration);
    tween.SetLink(link);
    return tween;
}

Sequence NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    // Registered while still empty; the caller fills it through the returned handle, which shares
    // the core with the manager.
    Manager().Add(core);
    return Sequence(std::move(core));
}

Sequence DelayedCall(float delay, std::function<void()> callback, const scene::Trackable* link) {
    Sequence sequence = NewSequence();
    sequence.AppendInterval(delay).AppendCallback(std::move(callback)).SetLink(link);
    return sequence;
}

int KillAll(const scene::Trackable* target, bool complete) {
    return Manager().KillAll(target, complete);
}

int KillById(std::string_view id, bool complete) {
    return Manager().KillById(id, complete);
}

bool IsTweening(const scene::Trackable* target) {
    return Manager().IsTweening(target);
}

}  // namespace engine::tween
