/*
 * Finds the hit areas under a world point by moving the point into each object's local space and
 * testing a plain rectangle there.
 */
#include "engine/ui/HitArea.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine::ui {

bool HitArea::OverlapPoint(Vector2 worldPoint) const {
    return LocalRect().Contains(Transform().WorldToLocal(worldPoint));
}

std::vector<HitArea*> OverlapPoint(scene::Scene& scene, Vector2 worldPoint) {
    const auto lock = scene.LockStructure("hit-tests");
    std::vector<HitArea*> hits;
    for (const auto& root : scene.Roots()) {
        root->Visit(false, [&](const scene::SceneObject& o) {
            // An object may carry several hit areas; each match is reported.
            for (HitArea* area : o.GetComponents<HitArea>()) {
                if (area->Enabled() && area->OverlapPoint(worldPoint)) {
                    hits.push_back(area);
                }
            }
            return true;
        });
    }
    // These are borrowed pointers, so use them before areas are destroyed.
    return hits;
}

}  // namespace engine::ui
