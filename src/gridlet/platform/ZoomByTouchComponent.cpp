/*
 * Tweens the scale down on press and back on release, both relative to the rest scale stored at
 * Awake, and kills the transform's tweens on destruction.
 */
#include "gridlet/platform/ZoomByTouchComponent.h"

#include "engine/tween/Shortcuts.h"

namespace gridlet::platform {

void ZoomByTouchComponent::OnPointerDown(engine::ui::PointerEventData&) {
    engine::tween::DOScale(Transform(), _initialScale * _downScale, _duration);
}

void ZoomByTouchComponent::OnPointerUp(engine::ui::PointerEventData&) {
    engine::tween::DOScale(Transform(), _initialScale, _duration);
}

void ZoomByTouchComponent::OnDestroy() {
    engine::tween::KillAll(&Transform());
}

}  // namespace gridlet::platform
