#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine::scene {
class Scene;
}

namespace engine::ui {

/// A rectangle that answers point queries, independent of what is drawn: centred on the
/// object's pivot plus the offset, in the object's local layout units (so it follows the
/// object's position, rotation and scale). A point on its minimum edges is inside, on its
/// maximum edges outside, so hit areas that share an edge never both contain a point on it.
class HitArea : public scene::Component {
  public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset) { _offset = offset; }

    Rect LocalRect() const {
        return {_offset.x - _size.x / 2, _offset.y - _size.y / 2, _size.x, _size.y};
    }
    bool OverlapPoint(Vector2 worldPoint) const;

  private:
    Vector2 _size{100, 100};
    Vector2 _offset{};
};

/// The active and enabled hit areas containing the world point, in hierarchy order.
std::vector<HitArea*> OverlapPoint(scene::Scene& scene, Vector2 worldPoint);

}  // namespace engine::ui
