/*
 * Swaps a label for a turning indicator by fading two canvas groups in opposite directions and
 * rotating the indicator's transform. Each call clears the old rotation before it decides whether
 * to start a new one.
 */
#include "gridlet/platform/TextButtonWithLoading.h"

#include <stdexcept>

#include "engine/tween/Shortcuts.h"
#include "engine/ui/TweenShortcuts.h"

namespace gridlet::platform {

TextButtonWithLoading::TextButtonWithLoading(engine::ui::CanvasGroup* progressGroup,
                                             engine::ui::CanvasGroup* textGroup,
                                             engine::scene::SceneObject* icon)
    : progress(progressGroup), text(textGroup), _icon(icon) {
    // Checked once here, so the methods use the parts without null tests.
    if (progressGroup == nullptr || textGroup == nullptr || icon == nullptr) {
        throw std::invalid_argument(
            "TextButtonWithLoading needs its progress group, its text group and its icon.");
    }
}

void TextButtonWithLoading::EnableProgress(bool enable) {
    engine::ui::DOFade(text, enable ? 0.f : 1.f, FADE_DURATION);
    engine::ui::DOFade(progress, enable ? 1.f : 0.f, FADE_DURATION);
    engine::scene::RectTransform& spinner = progress->Transform();
    // The fades target the groups, not the transform: only the turning stops here. Enabling
    // twice keeps one turn running, not two at double speed.
    engine::tween::KillAll(&spinner);
    if (enable) {
        // Each loop adds 360 degrees in 3 seconds, 120 a second. Linear easing keeps that speed
        // even across the restart, and the relative turn lets an indicator stopped at 90 degrees
        // go on from there.
        engine::tween::DOLocalRotate(spinner, 360, TURN_DURATION,
                                     engine::tween::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(engine::tween::Ease::Linear)
            .SetLoops(-1, engine::tween::LoopType::Restart);
    }
}

}  // namespace gridlet::platform
