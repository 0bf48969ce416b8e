/*
 * Animates a shape view's scale and position. Each transformer keeps the handle of its latest
 * tween and kills it before starting another, so two of its own tweens never compete for the
 * transform.
 */
#include "gridlet/interaction/ShapeTransformers.h"

#include "engine/tween/Shortcuts.h"

namespace gridlet::interaction {

ScaleTransformer::ScaleTransformer(engine::scene::RectTransform& shapeTransform,
                                   engine::Vector2 shapeSizeDuringDragging)
    : _shapeTransform(shapeTransform),
      _initialScale{shapeTransform.LocalScale().x, shapeTransform.LocalScale().y},
      _shapeSizeDuringDragging(shapeSizeDuringDragging) {}

void ScaleTransformer::ScaleTo(engine::Vector2 scale, float duration) {
    _animation.Kill();
    _animation = engine::tween::DOScale(_shapeTransform, {scale.x, scale.y, 0}, duration);
}

void ScaleTransformer::ZoomInToDraggableSize(float duration) {
    Zoom(_shapeSizeDuringDragging, duration);
}

void ScaleTransformer::Zoom(engine::Vector2 containerSize, float duration) {
    const engine::Rect own = _shapeTransform.GetRect();
    // Each axis is scaled on its own, so proportions may change: a 200 by 50 shape in a 100 by 100
    // container gets scale (0.5, 2). Width and height must not be zero.
    ScaleTo({containerSize.x / own.width, containerSize.y / own.height}, duration);
}

void ScaleTransformer::ZoomOutToInitial(float duration) {
    ScaleTo(_initialScale, duration);
}

void PositionTransformer::MoveTo(engine::Vector2 position, float duration) {
    _returnAnimation.Kill();
    engine::scene::RectTransform* transform = &_shapeTransform;
    // The transform is the tween's target: if it dies the tween ends without this callback.
    _returnAnimation =
        engine::tween::DOLocalMove(_shapeTransform, {position.x, position.y, 0}, duration)
            .OnComplete([transform] { ResetAnchorPositionZ(*transform, 0); });
}

void PositionTransformer::OnPointerMove(engine::Vector2 pointerPosition) {
    // Set the world position first: it also writes z, which would overwrite the -1 set next.
    _shapeTransform.SetWorldPosition({pointerPosition.x, pointerPosition.y + _offset, 0});
    ResetAnchorPositionZ(_shapeTransform, -1);
}

void PositionTransformer::ResetAnchorPositionZ(engine::scene::RectTransform& rectTransform,
                                               float z) {
    const engine::Vector3 p = rectTransform.AnchoredPosition3D();
    rectTransform.SetAnchoredPosition3D({p.x, p.y, z});
}

}  // namespace gridlet::interaction
