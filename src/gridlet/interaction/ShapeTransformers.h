#pragma once

#include "engine/scene/Math.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"

namespace gridlet::interaction {

/// The shape view's scale: drag size, container sizes and back to the initial scale.
class ScaleTransformer {
  public:
    ScaleTransformer(engine::scene::RectTransform& shapeTransform,
                     engine::Vector2 shapeSizeDuringDragging);
    ~ScaleTransformer() { _animation.Kill(); }

    void ZoomInToDraggableSize(float duration);
    void Zoom(engine::Vector2 containerSize, float duration);
    void ZoomOutToInitial(float duration);

  private:
    void ScaleTo(engine::Vector2 scale, float duration);

    engine::scene::RectTransform& _shapeTransform;  // the shape view's own; outlives this
    engine::Vector2 _initialScale;
    engine::Vector2 _shapeSizeDuringDragging;
    engine::tween::Tween _animation;
};

/// The shape view's position: following the pointer and sliding back.
class PositionTransformer {
  public:
    explicit PositionTransformer(engine::scene::RectTransform& shapeTransform)
        : _shapeTransform(shapeTransform) {}
    ~PositionTransformer() { _returnAnimation.Kill(); }

    void MoveTo(engine::Vector2 position, float duration);
    void OnPointerMove(engine::Vector2 pointerPosition);
    void AddBottomYOffset(int shapeId) { _offset = shapeId == 13 ? 0.3f : 0.2f; }
    static void ResetAnchorPositionZ(engine::scene::RectTransform& rectTransform, float z);
    float Offset() const { return _offset; }

  private:
    engine::scene::RectTransform& _shapeTransform;
    engine::tween::Tween _returnAnimation;
    float _offset = 0;
};

}  // namespace gridlet::interaction
