#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine::ui {

/// Base of everything drawn on the interface canvas (images, text). A graphic that is a raycast
/// target can receive the pointer; hit order is the reverse of draw order.
class Graphic : public scene::Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// True when the world point lies inside this graphic's rectangle.
    virtual bool Raycast(Vector2 worldPoint) const;

private:
    Color _color{1, 1, 1, 1};
    bool _raycastTarget = true;
};

}  // namespace engine::ui
