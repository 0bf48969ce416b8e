#pragma once

#include "engine/scene/Component.h"

namespace engine::scene {
class SceneObject;
}

namespace engine::ui {

/// Alpha and interaction switches for a whole subtree. Alphas multiply down the hierarchy; a
/// group that ignores parent groups starts afresh. A disabled group has no effect.
class CanvasGroup : public scene::Component {
  public:
    float Alpha() const { return _alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float alpha);

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

  private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

/// The product of the alphas of the groups on the object and its ancestors.
float GroupAlpha(const scene::SceneObject& object);
/// False when a group on the object or an ancestor is not interactable.
bool GroupsAllowInteraction(const scene::SceneObject& object);
/// False when a group on the object or an ancestor lets the pointer through.
bool GroupsBlockRaycasts(const scene::SceneObject& object);

}  // namespace engine::ui
