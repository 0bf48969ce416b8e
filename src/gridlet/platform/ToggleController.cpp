/*
 * Shows an on/off state through two independent animations, the background's alpha and the knob's
 * pivot. SetIsOn stores the state and drives both, and a click goes through it; the two part
 * setters, called directly, change the look but not the stored state.
 */
#include "gridlet/platform/ToggleController.h"

#include <stdexcept>

#include "engine/tween/Shortcuts.h"
#include "engine/ui/TweenShortcuts.h"

namespace gridlet::platform {

ToggleController::ToggleController(engine::ui::Image* backgroundOff,
                                   engine::scene::RectTransform* circle)
    : _backgroundOff(backgroundOff), _circle(circle) {
    if (backgroundOff == nullptr || circle == nullptr) {
        throw std::invalid_argument(
            "ToggleController needs its \"off\" background image and its knob.");
    }
}

void ToggleController::SetIsOn(bool isOn, bool withAnimation) {
    _isOn = isOn;
    SetBackgroundActive(isOn, withAnimation);
    SetToggleActive(isOn, withAnimation);
}

void ToggleController::TriggetClick() {
    SetIsOn(!_isOn, true);
}

void ToggleController::SetBackgroundActive(bool isActive, bool withAnimation) {
    const float alpha = isActive ? 0.f : 1.f;
    // Killed on the direct path too, or a running fade would overwrite the alpha set below.
    _backgroundTween.Kill();
    if (withAnimation) {
        _backgroundTween = engine::ui::DOFade(_backgroundOff, alpha, ANIMATION_DURATION);
    } else {
        _backgroundOff->SetAlpha(alpha);
    }
}

void ToggleController::SetToggleActive(bool isActive, bool withAnimation) {
    const float pivotX = isActive ? KNOB_PIVOT_ON : KNOB_PIVOT_OFF;
    _knobTween.Kill();
    if (withAnimation) {
        _knobTween = engine::tween::DOPivotX(*_circle, pivotX, ANIMATION_DURATION);
    } else {
        // Only x carries the state, 0.15 for on and 0.85 for off; y stays as it was.
        _circle->SetPivot({pivotX, _circle->Pivot().y});
    }
}

void ToggleController::OnDestroy() {
    // Ends both animations with the component, so they do not go on changing its parts.
    _backgroundTween.Kill();
    _knobTween.Kill();
}

}  // namespace gridlet::platform
