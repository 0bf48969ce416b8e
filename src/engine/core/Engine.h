#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace engine::core {

/// The phases of one frame, in the order they run.
enum class Phase { Time, Start, Input, Update, TweenUpdate, Destroy, Render };

/// Order of the hooks inside a phase (lower first). Other orders the frame relies on:
/// entry-point starts before first-frame steps; task continuations before entry-point ticks
/// before component updates.
namespace order {
constexpr int kEntryPointStart = 10;
constexpr int kComponentStart = 20;
constexpr int kEventSystem = 10;
constexpr int kTaskContinuations = 10;
constexpr int kEntryPointTick = 20;
constexpr int kComponentUpdate = 30;
constexpr int kTweens = 10;
constexpr int kSceneDestroy = 10;
constexpr int kRender = 10;
}  // namespace order

/// Owns the scene, the time, the log and the frame systems (tweens, tasks, event system, …).
/// One engine is current per thread: components reach their systems through it.
class Engine {
  public:
    using Hook = std::function<void()>;
    using HookId = std::uint64_t;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this thread; throws when there is none.
    static Engine& Current();
    static Engine* CurrentOrNull();

    Time& GetTime() { return _time; }
    Log& GetLog() { return _log; }
    scene::Scene& GetScene() { return *_scene; }

    /// Uniform random numbers; `Range(min, max)` includes both ends.
    void Seed(std::uint32_t seed) { _random.seed(seed); }
    float Range(float min, float max);
    int RangeInt(int minInclusive, int maxExclusive);
    std::mt19937& Random() { return _random; }

    /// A hook for as long as the engine lives; whatever may end sooner connects one instead.
    HookId AddHook(Phase phase, int order, Hook hook);
    void RemoveHook(HookId id);
    /// A hook that stays until the returned handle ends.
    Subscription ConnectHook(Phase phase, int order, Hook hook);

    /// A frame system of class T, made on first use as T(Engine&).
    template <class T>
    T& System() {
        auto it = _systems.find(std::type_index(typeid(T)));
        if (it != _systems.end()) {
            return *static_cast<T*>(it->second);
        }
        auto owned = std::make_shared<T>(*this);
        T& ref = *owned;
        _systems.emplace(std::type_index(typeid(T)), owned.get());
        _systemOrder.push_back(owned);
        return ref;
    }
    template <class T>
    T* FindSystem() {
        auto it = _systems.find(std::type_index(typeid(T)));
        return it == _systems.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// Installs a system made elsewhere (a back end chosen at start-up, a test double).
    template <class T>
    void SetSystem(std::shared_ptr<T> system) {
        _systems[std::type_index(typeid(T))] = system.get();
        _systemOrder.push_back(std::move(system));
    }

    /// Runs one frame with the given unscaled time step.
    void Step(float unscaledDelta);
    bool InFrame() const { return _inFrame; }
    Phase CurrentPhase() const { return _phase; }

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

  private:
    struct HookSlot {
        HookId id;
        Phase phase;
        int order;
        Hook hook;
    };
    void RunPhase(Phase phase);

    Time _time;
    Log _log;
    std::unique_ptr<scene::Scene> _scene;
    std::mt19937 _random{std::random_device{}()};
    std::vector<HookSlot> _hooks;
    HookId _nextHook = 1;
    SubscriptionSource _hookSubscriptions;
    // Lookup by class; `_systemOrder` owns them and frees them newest first.
    std::unordered_map<std::type_index, void*> _systems;
    std::vector<std::shared_ptr<void>> _systemOrder;
    Engine* _previous = nullptr;
    Phase _phase = Phase::Time;
    bool _inFrame = false;
    bool _quitRequested = false;
};

}  // namespace engine::core
