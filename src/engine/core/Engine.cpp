#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace engine::core {

namespace {
thread_local Engine* tCurrent = nullptr;
}

Engine::Engine() : _scene(std::make_unique<scene::Scene>()), _previous(tCurrent) {
    tCurrent = this;
    _scene->SetErrorHandler([this](std::exception_ptr e) { _log.Exception(e); });
    AddHook(Phase::Start, order::kComponentStart, [this] { _scene->RunStarts(); });
    AddHook(Phase::Update, order::kComponentUpdate, [this] { _scene->RunUpdates(); });
    AddHook(Phase::Destroy, order::kSceneDestroy, [this] { _scene->FlushDestroyed(); });
}

Engine::~Engine() {
    // Components' destruction steps may still use the systems: the scene goes first.
    _scene.reset();
    _hooks.clear();
    // Newest first; a system being freed may still look up older ones.
    while (!_systemOrder.empty()) {
        void* raw = _systemOrder.back().get();
        std::erase_if(_systems, [raw](const auto& entry) { return entry.second == raw; });
        _systemOrder.pop_back();
    }
    tCurrent = _previous;
}

Engine& Engine::Current() {
    if (tCurrent == nullptr) {
        throw std::logic_error(
            "No engine is running on this thread. Create an engine::core::Engine first.");
    }
    return *tCurrent;
}

Engine* Engine::CurrentOrNull() {
    return tCurrent;
}

float Engine::Range(float min, float max) {
    if (max < min) {
        std::swap(min, max);
    }
    // Closed interval: draw in [0, 1] inclusive.
    const float t = static_cast<float>(_random() - std::mt19937::min()) /
                    static_cast<float>(std::mt19937::max() - std::mt19937::min());
    return min + (max - min) * t;
}

int Engine::RangeInt(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(_random);
}

Engine::HookId Engine::AddHook(Phase phase, int order, Hook hook) {
    const HookId id = _nextHook++;
    HookSlot slot{id, phase, order, std::move(hook)};
    // Stable: equal orders keep the order in which they were added.
    auto at = std::upper_bound(
        _hooks.begin(), _hooks.end(), slot, [](const HookSlot& a, const HookSlot& b) {
            return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
        });
    _hooks.insert(at, std::move(slot));
    return id;
}

void Engine::RemoveHook(HookId id) {
    std::erase_if(_hooks, [id](const HookSlot& s) { return s.id == id; });
}

Subscription Engine::ConnectHook(Phase phase, int order, Hook hook) {
    const HookId id = AddHook(phase, order, std::move(hook));
    return _hookSubscriptions.Connect([this, id] { RemoveHook(id); });
}

void Engine::RunPhase(Phase phase) {
    _phase = phase;
    // Hooks added or removed during the phase: work on the ids listed when it began.
    std::vector<HookId> ids;
    for (const auto& slot : _hooks) {
        if (slot.phase == phase) {
            ids.push_back(slot.id);
        }
    }
    for (HookId id : ids) {
        auto it = std::find_if(_hooks.begin(), _hooks.end(),
                               [id](const HookSlot& s) { return s.id == id; });
        if (it != _hooks.end()) {
            Hook hook = it->hook;  // the slot may move while the hook runs
            try {
                hook();
            } catch (...) {
                // Like any engine callback: the failure is logged and the frame goes on.
                _log.Exception(std::current_exception());
            }
        }
    }
}

void Engine::Step(float unscaledDelta) {
    if (_inFrame) {
        throw std::logic_error("Engine::Step called from inside a frame.");
    }
    _inFrame = true;
    _time.BeginFrame(unscaledDelta);
    _scene->SetTime(_time.TimeSinceStart());
    for (Phase phase : {Phase::Time, Phase::Start, Phase::Input, Phase::Update, Phase::TweenUpdate,
                        Phase::Destroy, Phase::Render}) {
        RunPhase(phase);
    }
    _inFrame = false;
}

}  // namespace engine::core
