/*
 * Holds weak lists of scalers and layout groups and runs them twice a frame, from an input hook
 * and a render hook. Components add and remove themselves through Add and Remove. Each run drops
 * expired entries, applies the scalers, then rebuilds the active groups by depth.
 */
#include "engine/ui/CanvasUpdates.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

namespace {

// Before the event system's dispatch and before the renderer.
constexpr int kBeforeInputOrder = core::order::kEventSystem - 5;
constexpr int kBeforeRenderOrder = core::order::kRender - 5;

// Counts ancestors: 0 for a top-level object.
int Depth(const scene::SceneObject& o) {
    int depth = 0;
    for (const scene::SceneObject* p = o.Parent(); p != nullptr; p = p->Parent()) {
        ++depth;
    }
    return depth;
}

// Adding an item twice leaves one entry, so it is not processed twice per run.
template <class T>
void AddUnique(std::vector<scene::Weak<T>>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.emplace_back(item);
    }
}

// Also sweeps out entries whose object has died, whichever item is being removed.
template <class T>
void RemoveItem(std::vector<scene::Weak<T>>& list, T* item) {
    std::erase_if(list, [item](const scene::Weak<T>& w) { return w.Expired() || w.Get() == item; });
}

}  // namespace

// The hooks are declared after the lists, so they are destroyed first and cannot run on dead
// lists.
CanvasUpdates::CanvasUpdates(core::Engine& engine)
    : _engine(engine),
      _beforeInput(engine.ConnectHook(core::Phase::Input, kBeforeInputOrder, [this] { Run(); })),
      _beforeRender(
          engine.ConnectHook(core::Phase::Render, kBeforeRenderOrder, [this] { Run(); })) {}

void CanvasUpdates::Add(CanvasScaler* scaler) {
    AddUnique(_scalers, scaler);
}
void CanvasUpdates::Remove(CanvasScaler* scaler) {
    RemoveItem(_scalers, scaler);
}
void CanvasUpdates::Add(VerticalLayoutGroup* group) {
    AddUnique(_groups, group);
}
void CanvasUpdates::Remove(VerticalLayoutGroup* group) {
    RemoveItem(_groups, group);
}

void CanvasUpdates::Run() {
    // Applying a scaler or rebuilding a group never adds or removes components, so the lists
    // stay put during the pass.
    std::erase_if(_scalers, [](const auto& w) { return w.Expired(); });
    std::erase_if(_groups, [](const auto& w) { return w.Expired(); });
    // Scalers set the root canvas size, so they go before the groups laid out beneath it.
    for (const auto& scaler : _scalers) {
        if (CanvasScaler* s = scaler.Get(); s != nullptr && s->IsActiveAndEnabled()) {
            s->Apply();
        }
    }
    std::vector<VerticalLayoutGroup*> groups;
    for (const auto& g : _groups) {
        if (g->IsActiveAndEnabled()) {
            groups.push_back(g.Get());
        }
    }
    // A group at depth 1 is rebuilt before one at depth 3. Groups of equal depth keep the order in
    // which they were added.
    std::stable_sort(groups.begin(), groups.end(), [](const auto* a, const auto* b) {
        return Depth(a->GetObject()) < Depth(b->GetObject());
    });
    for (VerticalLayoutGroup* g : groups) {
        g->RebuildImmediate();
    }
}

}  // namespace engine::ui
