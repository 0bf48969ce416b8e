#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Weak.h"

namespace gridlet::interaction {

class ShapeComponent;

/// The topmost layer of the game screen: a shape in the player's hand is drawn here, above
/// the board, every panel slot and the holder (the dialogs, screens of their own, stay above
/// it). The shape still belongs to the slot or holder it came from: they find it through
/// LiftedFrom while it is away.
class DragLayer final : public engine::scene::Component {
  public:
    /// The layer among the children of `object` or of one of its ancestors, or null.
    static DragLayer* Above(engine::scene::SceneObject& object);
    /// The shape lifted out of `home`, or null.
    static ShapeComponent* LiftedFrom(engine::scene::SceneObject& home);

    /// Moves the shape here, keeping where it is on screen, and remembers its parent.
    void Lift(ShapeComponent& shape);
    /// Puts a lifted shape back under the parent it came from (where it is on screen), unless
    /// it has gone somewhere else meanwhile; forgets it in any case.
    void PutBack(ShapeComponent& shape);

  private:
    engine::scene::Weak<ShapeComponent> _lifted;
    engine::scene::Weak<engine::scene::SceneObject> _home;
};

}  // namespace gridlet::interaction
