#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine::ui {

class Material;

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

    /// Shared with whoever else holds it; null draws with no material effects.
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    /// True when the world point lies inside this graphic's rectangle.
    virtual bool Raycast(Vector2 worldPoint) const;

  private:
    Color _color{1, 1, 1, 1};
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
};

}  // namespace engine::ui
