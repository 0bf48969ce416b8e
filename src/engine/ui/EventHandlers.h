#pragma once

#include "engine/scene/Math.h"
#include "engine/scene/Weak.h"

namespace engine::scene {
class SceneObject;
}

namespace engine::ui {

struct RaycastResult {
    scene::Weak<scene::SceneObject> gameObject;  // the hit object (the raycast target's object)
};

/// What the event system tells pointer handlers. Positions are window pixels (y down);
/// world positions come from the Camera.
struct PointerEventData {
    Vector2 position;       // current pointer position
    Vector2 pressPosition;  // where the press happened
    Vector2 delta;          // movement since the last event
    Vector2 worldPosition;  // current pointer position in world units
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    scene::Weak<scene::SceneObject> pointerPress;  // the object that received the press
    bool dragging = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
