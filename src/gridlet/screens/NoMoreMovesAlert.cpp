/*
 * Fades the alert in while its card rises, and fades it out on close. Awake records the height the
 * card has in its layout, so it has to run before the first open animation, which places the card
 * relative to that height. The opening tweens are kept in fields so that closing can stop the fade
 * and destruction can stop both.
 */
#include "gridlet/screens/NoMoreMovesAlert.h"

#include <stdexcept>

#include "engine/async/TweenWaits.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/TweenShortcuts.h"

namespace gridlet::screens {

NoMoreMovesAlertAnimation::NoMoreMovesAlertAnimation(engine::ui::CanvasGroup* canvasGroup,
                                                     engine::scene::RectTransform* card,
                                                     float showDuration, float hideDuration)
    : _canvasGroup(canvasGroup),
      _card(card),
      _showDuration(showDuration),
      _hideDuration(hideDuration) {
    if (canvasGroup == nullptr || card == nullptr) {
        throw std::invalid_argument(
            "NoMoreMovesAlertAnimation needs the card and its canvas group; the template did not "
            "give them.");
    }
    // Written as a negated >= so that NaN is refused as well: a comparison with NaN is false.
    if (!(showDuration >= 0) || !(hideDuration >= 0)) {
        throw std::invalid_argument(
            "NoMoreMovesAlertAnimation durations must be zero or more seconds.");
    }
}

void NoMoreMovesAlertAnimation::Awake() {
    _restingY = _card->LocalPosition().y;
}

void NoMoreMovesAlertAnimation::PerformOpenAnimation() {
    _canvasGroup->SetAlpha(0);
    const engine::Vector3 p = _card->LocalPosition();
    // With a resting y of 100 the card starts at 20. Starting from _restingY and not from the
    // current y keeps a repeated opening from sinking the card further.
    _card->SetLocalPosition({p.x, _restingY - RISE_DISTANCE, p.z});
    _fadeIn = engine::ui::DOFade(_canvasGroup, 1, _showDuration).SetLink(&GetObject());
    _rise = engine::tween::DOLocalMoveY(*_card, _restingY, _showDuration).SetLink(&GetObject());
}

engine::async::Task<> NoMoreMovesAlertAnimation::PerformCloseAnimation() {
    // A fade-in still running would work against the fade-out on the same alpha. The rise is left
    // to finish while the alert fades.
    _fadeIn.Kill();
    return engine::async::WaitForTween(
        engine::ui::DOFade(_canvasGroup, 0, _hideDuration).SetLink(&GetObject()));
}

void NoMoreMovesAlertAnimation::OnDestroy() {
    _fadeIn.Kill();
    _rise.Kill();
}

}  // namespace gridlet::screens
