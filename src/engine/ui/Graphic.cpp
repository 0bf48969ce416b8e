/*
 * Hit-tests a graphic in its own local space, where its rectangle is axis-aligned.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"

namespace engine::ui {

bool Graphic::Raycast(Vector2 worldPoint) const {
    const Vector2 local = Transform().WorldToLocal(worldPoint);
    return Transform().GetRect().Contains(local);
}

}  // namespace engine::ui
