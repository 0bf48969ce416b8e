/*
 * Moves a dragged shape to a layer of its own and back, remembering one shape and the parent it
 * came from. Both are weak handles, so either may be destroyed meanwhile.
 */
#include "gridlet/interaction/DragLayer.h"

#include "gridlet/interaction/ShapeComponent.h"

namespace gridlet::interaction {

DragLayer* DragLayer::Above(engine::scene::SceneObject& object) {
    // Looks only at direct children, at each level from the object upwards. The nearest level
    // wins, and within it the last child.
    for (engine::scene::SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        for (int i = o->ChildCount() - 1; i >= 0; --i) {
            if (auto* layer = o->Child(i)->GetComponent<DragLayer>()) {
                return layer;
            }
        }
    }
    return nullptr;
}

ShapeComponent* DragLayer::LiftedFrom(engine::scene::SceneObject& home) {
    DragLayer* layer = Above(home);
    if (layer == nullptr || layer->_home.Get() != &home) {
        return nullptr;
    }
    ShapeComponent* shape = layer->_lifted.Get();
    // Only while it is still here: the holder or the board may have taken it.
    if (shape == nullptr || shape->GetObject().Parent() != &layer->GetObject()) {
        return nullptr;
    }
    return shape;
}

void DragLayer::Lift(ShapeComponent& shape) {
    engine::scene::SceneObject* home = shape.GetObject().Parent();
    // A shape already on the layer is left alone; otherwise the layer would be recorded as its
    // home and the real one lost.
    if (home == nullptr || home == &GetObject()) {
        return;
    }
    _lifted = &shape;
    _home = home;
    shape.RectTransform().SetParent(&GetObject(), true);
}

void DragLayer::PutBack(ShapeComponent& shape) {
    if (_lifted.Get() != &shape) {
        return;
    }
    engine::scene::SceneObject* home = _home.Get();
    _lifted = nullptr;
    _home = nullptr;
    // A shape that was moved to another parent, or is about to be destroyed, stays where it is.
    if (home != nullptr && shape.GetObject().Parent() == &GetObject() &&
        !shape.GetObject().IsDestroyRequested()) {
        shape.RectTransform().SetParent(home, true);
    }
}

}  // namespace gridlet::interaction
