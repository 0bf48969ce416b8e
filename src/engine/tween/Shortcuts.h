#pragma once

#include "engine/scene/RectTransform.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

enum class RotateMode {
    Fast,  // the shortest way to the end angle (an absolute end never turns more than 180°)
    FastBeyond360,  // exactly the angle asked for: +360 relative is one full turn
};

/// Tweens of a rect transform's properties; the transform is the target (KillAll, liveness).
Tween DOScale(scene::RectTransform& transform, Vector3 endValue, float duration);
Tween DOScale(scene::RectTransform& transform, float uniform, float duration);
/// Position relative to the parent's pivot, with depth.
Tween DOLocalMove(scene::RectTransform& transform, Vector3 endValue, float duration);
/// One axis of the local position; the other axes stay free for other tweens.
Tween DOLocalMoveX(scene::RectTransform& transform, float endValue, float duration);
Tween DOLocalMoveY(scene::RectTransform& transform, float endValue, float duration);
Tween DOMove(scene::RectTransform& transform, Vector3 worldEnd, float duration);
Tween DOAnchorPos(scene::RectTransform& transform, Vector2 endValue, float duration);
Tween DOSizeDelta(scene::RectTransform& transform, Vector2 endValue, float duration);
Tween DOPivotX(scene::RectTransform& transform, float endValue, float duration);
/// Rotation about z in degrees. With SetRelative, SetLoops(-1) and FastBeyond360 a +360 turn
/// spins continuously (every loop restarts from the same angle, which looks the same).
Tween DOLocalRotate(scene::RectTransform& transform, float zDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);

}  // namespace engine::tween
