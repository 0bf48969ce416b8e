#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine::scene {

/// Placement of an interface rectangle inside its parent's rectangle.
/// Local space has its origin at the object's pivot; the anchored position is the pivot's
/// offset from the anchor reference point in the parent's rectangle. Top-level objects live
/// in world space directly.
class RectTransform final : public Component {
  public:
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector2 AnchoredPosition() const { return {_anchoredPosition.x, _anchoredPosition.y}; }
    Vector3 AnchoredPosition3D() const { return _anchoredPosition; }
    Vector3 LocalScale() const { return _localScale; }
    Quaternion LocalRotation() const { return _localRotation; }

    void SetAnchorMin(Vector2 v) { _anchorMin = v; }
    void SetAnchorMax(Vector2 v) { _anchorMax = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(Vector2 v) { _pivot = v; }
    void SetSizeDelta(Vector2 v) { _sizeDelta = v; }
    void SetAnchoredPosition(Vector2 v) { _anchoredPosition = {v.x, v.y, _anchoredPosition.z}; }
    void SetAnchoredPosition3D(Vector3 v) { _anchoredPosition = v; }
    void SetLocalScale(Vector3 v) { _localScale = v; }
    void SetLocalRotation(Quaternion q) { _localRotation = q; }

    /// Fills the parent: anchors (0,0)-(1,1), no size delta, centred.
    void Stretch();
    /// Anchors at one point of the parent with a fixed size.
    void Place(Vector2 anchor, Vector2 size, Vector2 anchoredPosition = {},
               Vector2 pivot = {0.5f, 0.5f});
    /// Sets the rectangle's size whatever the anchors are (like the engine's
    /// SetSizeWithCurrentAnchors).
    void SetSize(Vector2 size);

    /// Position relative to the parent's pivot (x, y) and depth.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 p);

    Vector3 WorldPosition() const;
    void SetWorldPosition(Vector3 p);

    /// The rectangle in local space (origin at the pivot).
    Rect GetRect() const;

    Affine2 LocalToParent() const;
    Affine2 LocalToWorld() const;
    Vector2 WorldToLocal(Vector2 world) const { return LocalToWorld().Inverse().Apply(world); }
    Vector2 LocalToWorldPoint(Vector2 local) const { return LocalToWorld().Apply(local); }

    /// Re-parents the object; keeps its world placement when worldPositionStays.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    RectTransform* Parent() const;

    /// World rectangle corners' bounding box.
    Rect WorldRect() const;

  private:
    Vector2 AnchorReference() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Vector3 _anchoredPosition{};
    Vector3 _localScale{1, 1, 1};
    Quaternion _localRotation{};
};

}  // namespace engine::scene
