/*
 * Works out the combined effect of canvas groups on an object by walking from it to the top. One
 * helper does the walk and decides where it ends; the three queries differ only in what they
 * gather.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine::ui {

namespace {

/// Calls `visit` for each enabled group from the object upwards, until a group ignores its
/// parents or `visit` returns false.
template <class F>
void ForEachGroup(const scene::SceneObject& object, F&& visit) {
    for (const scene::SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) {
                continue;
            }
            // The group is visited before its ignore flag is read, so a group that ignores its
            // parents still counts itself.
            if (!visit(*group) || group->IgnoreParentGroups()) {
                return;
            }
        }
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.f, 1.f);
}

float GroupAlpha(const scene::SceneObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Groups of 0.5 and 0.8 give 0.4.
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool GroupsAllowInteraction(const scene::SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Overwriting is enough, because the first false ends the walk.
        allowed = g.Interactable();
        return allowed;
    });
    return allowed;
}

bool GroupsBlockRaycasts(const scene::SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        blocks = g.BlocksRaycasts();
        return blocks;
    });
    return blocks;
}

}  // namespace engine::ui
