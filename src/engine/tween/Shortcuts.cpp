/*
 * Builds tweens for the properties of a RectTransform. Each function gives To a getter, a setter
 * and an end value, and the core calls them later: the getter once when the tween starts, the
 * setter on each step. The closures hold a plain pointer to the transform, which is also passed as
 * the target so that the core can check it is alive before using them.
 */
#include "engine/tween/Shortcuts.h"

#include <cmath>

namespace engine::tween {

using scene::RectTransform;

Tween DOScale(RectTransform& transform, Vector3 endValue, float duration) {
    RectTransform* t = &transform;
    return To<Vector3>(
        t, [t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, endValue,
        duration);
}

Tween DOScale(RectTransform& transform, float uniform, float duration) {
    return DOScale(transform, Vector3{uniform, uniform, uniform}, duration);
}

Tween DOLocalMove(RectTransform& transform, Vector3 endValue, float duration) {
    RectTransform* t = &transform;
    return To<Vector3>(
        t, [t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, endValue,
        duration);
}

// Animates a float instead of the whole vector, so the start value is x alone.
Tween DOLocalMoveX(RectTransform& transform, float endValue, float duration) {
    RectTransform* t = &transform;
    return To<float>(
        t, [t] { return t->LocalPosition().x; },
        [t](float x) {
            // Reads the position afresh on each step. A vector captured at the start would undo
            // what other tweens did to y and z in the meantime.
            Vector3 p = t->LocalPosition();
            p.x = x;
            t->SetLocalPosition(p);
        },
        endValue, duration);
}

Tween DOLocalMoveY(RectTransform& transform, float endValue, float duration) {
    RectTransform* t = &transform;
    return To<float>(
        t, [t] { return t->LocalPosition().y; },
        [t](float y) {
            Vector3 p = t->LocalPosition();
            p.y = y;
            t->SetLocalPosition(p);
        },
        endValue, duration);
}

Tween DOMove(RectTransform& transform, Vector3 worldEnd, float duration) {
    RectTransform* t = &transform;
    return To<Vector3>(
        t, [t] { return t->WorldPosition(); }, [t](Vector3 v) { t->SetWorldPosition(v); }, worldEnd,
        duration);
}

Tween DOAnchorPos(RectTransform& transform, Vector2 endValue, float duration) {
    RectTransform* t = &transform;
    return To<Vector2>(
        t, [t] { return t->AnchoredPosition(); }, [t](Vector2 v) { t->SetAnchoredPosition(v); },
        endValue, duration);
}

Tween DOSizeDelta(RectTransform& transform, Vector2 endValue, float duration) {
    RectTransform* t = &transform;
    return To<Vector2>(
        t, [t] { return t->SizeDelta(); }, [t](Vector2 v) { t->SetSizeDelta(v); }, endValue,
        duration);
}

Tween DOPivotX(RectTransform& transform, float endValue, float duration) {
    RectTransform* t = &transform;
    return To<float>(
        t, [t] { return t->Pivot().x; },
        [t](float x) {
            // Pivot y is read back at every step, so only x is driven here.
            t->SetPivot({x, t->Pivot().y});
        },
        endValue, duration);
}

Tween DOLocalRotate(RectTransform& transform, float zDegrees, float duration, RotateMode mode) {
    RectTransform* t = &transform;
    Tween tween = To<float>(
        t, [t] { return t->LocalRotation().zDegrees; },
        [t](float z) { t->SetLocalRotation(Quaternion::Euler(z)); }, zDegrees, duration);
    // FastBeyond360 needs no resolver: the angle is interpolated as a plain number, so 0 to 720
    // makes two turns.
    if (mode == RotateMode::Fast) {
        // The cast relies on To<float> creating a ValueTween<float>.
        auto* core = static_cast<detail::ValueTween<float>*>(tween.Core().get());
        // The core stores the resolver, so a shared pointer captured in it would make the core own
        // itself. The resolver runs at startup, which lets it see a SetRelative made after this
        // call.
        std::weak_ptr<detail::TweenCore> weak = tween.Core();
        core->SetEndResolver([weak](float start, float end) {
            auto self = weak.lock();
            if (self && self->relative) {
                return end;  // a relative turn is taken as asked
            }
            // From 350 to 10 the difference is -340 and the remainder 20, so the end becomes 370:
            // 20 degrees forward, not 340 back.
            const float turn = std::remainder(end - start, 360.f);  // in [-180, 180]
            return start + turn;
        });
    }
    return tween;
}

}  // namespace engine::tween
