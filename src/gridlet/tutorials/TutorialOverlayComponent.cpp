/*
 * Poses, fades and moves a hint's dimming layer and pointing hand through tweens. The constructor
 * refuses an incomplete template, and Awake then ties the hand's canvas to the overlay's sorting
 * layer. The hand's endless loop is kept in `_hand`, which a new loop, the closing and OnDestroy
 * each kill; every tween made here is also linked to the overlay's object. Closing waits for both
 * fades and only then destroys that object.
 */
#include "gridlet/tutorials/TutorialOverlayComponent.h"

#include <stdexcept>

#include "engine/async/TweenWaits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Weak.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TweenShortcuts.h"

namespace gridlet::tutorials {

namespace tween = engine::tween;
using engine::async::WaitForTween;

TutorialOverlayComponent::TutorialOverlayComponent(Parts parts)
    : _background(parts.background),
      _handRectTransform(parts.handRectTransform),
      _handImage(parts.handImage),
      _duration(parts.duration) {
    if (_background == nullptr || _handRectTransform == nullptr || _handImage == nullptr) {
        throw std::invalid_argument(
            "TutorialOverlayComponent needs its background, its hand and the hand's image; the "
            "template did not give them all.");
    }
    // Written as a negated comparison so that NaN is refused too; `_duration <= 0` would let it
    // through.
    if (!(_duration > 0)) {
        throw std::invalid_argument("TutorialOverlayComponent duration must be above zero.");
    }
}

void TutorialOverlayComponent::Awake() {
    auto* own = GetObject().GetComponent<engine::ui::Canvas>();
    auto* hand = _handImage->GetObject().GetComponent<engine::ui::Canvas>();
    if (own == nullptr || hand == nullptr) {
        throw std::logic_error(
            "TutorialOverlayComponent: the overlay's object and the hand image's object each need "
            "a Canvas (the hint draws above the game by them).");
    }
    hand->SetSortingLayerID(own->SortingLayerID());
}

void TutorialOverlayComponent::DrawInScreenOrder() {
    // Both canvases give up their override, because each object carries its own and clearing one
    // leaves the other as it was.
    for (engine::scene::SceneObject* object : {&GetObject(), &_handImage->GetObject()}) {
        if (auto* canvas = object->GetComponent<engine::ui::Canvas>()) {
            canvas->SetOverrideSorting(false);
        }
    }
}

void TutorialOverlayComponent::OnDestroy() {
    // The loop has no end of its own, so it is stopped here before the hand goes.
    _hand.Kill();
}

void TutorialOverlayComponent::Init(float backgroundAlpha, float handAlpha) {
    _background->SetAlpha(backgroundAlpha);
    _handImage->SetAlpha(handAlpha);
}

void TutorialOverlayComponent::MoveHandTo(engine::Vector3 position) {
    _handRectTransform->SetWorldPosition(position);
}

// The target's position is read once, when the tween is made, so a target that moves later is not
// followed.
tween::Tween TutorialOverlayComponent::MoveHandTo(const engine::scene::RectTransform& target) {
    return tween::DOMove(*_handRectTransform, target.WorldPosition(), _duration)
        .SetLink(&GetObject());
}

tween::Tween TutorialOverlayComponent::ShowHand() {
    return engine::ui::DOFade(_handImage, 1.f, _duration).SetLink(&GetObject());
}

tween::Tween TutorialOverlayComponent::HideHand() {
    return engine::ui::DOFade(_handImage, 0.f, _duration).SetLink(&GetObject());
}

tween::Tween TutorialOverlayComponent::ShowBackground() {
    return engine::ui::DOFade(_background, BACKGROUND_ALPHA, _duration).SetLink(&GetObject());
}

// Sums the z angles of all the hand's parents and takes them off again, so the hand looks the same
// on screen under a tilted parent. With parents adding up to 30 degrees the local angle becomes
// -22 - 30 = -52, which gives -22 in the world.
void TutorialOverlayComponent::SetHandVertical() {
    float parentDegrees = 0;
    for (engine::scene::RectTransform* p = _handRectTransform->Parent(); p != nullptr;
         p = p->Parent()) {
        parentDegrees += p->LocalRotation().zDegrees;
    }
    _handRectTransform->SetLocalRotation(
        engine::Quaternion::Euler(HAND_VERTICAL_DEGREES - parentDegrees));
}

void TutorialOverlayComponent::StartHandAnimation(engine::Vector3 to, engine::Vector3 from) {
    _hand.Kill();
    engine::scene::RectTransform& hand = *_handRectTransform;
    // With a duration of 0.4 one round takes 0.25 + 0.8 + 0.125 + 0.25 + 0.4 = 1.825 s. The first
    // round sets out from where the hand stands, so place it at `from` beforehand.
    _hand = tween::NewSequence();
    _hand.Append(tween::DOScale(hand, PRESS_SCALE, PRESS_DURATION))
        .Append(tween::DOMove(hand, to, 2 * _duration))
        .Append(tween::DOScale(hand, 1.f, RELEASE_DURATION))
        .AppendInterval(HOLD_DURATION)
        .Append(tween::DOMove(hand, from, _duration))
        .SetLoops(-1, tween::LoopType::Restart)
        .SetLink(&GetObject());
}

engine::async::Task<> TutorialOverlayComponent::DestroyComponent(
    engine::async::CancellationToken cancellation) {
    // Set before the first wait, so that a caller asking IsClosing during the fade already sees
    // it.
    _closing = true;
    // A closing hint no longer stands between the player and the game: a shape picked up
    // during the fade is picked up.
    SetBackgroundCatchesPresses(false);
    engine::scene::Weak<TutorialOverlayComponent> self = this;
    // A fade-in still running would fight the fade-out.
    tween::KillAll(_background);
    tween::KillAll(_handImage);
    // The fades run side by side, so the wait lasts 0.2 s and not 0.4. A cancellation leaves the
    // coroutine here, and the destroying below is then skipped.
    co_await engine::async::WhenAll(
        WaitForTween(engine::ui::DOFade(_background, 0.f, DESTROY_DURATION).SetLink(&GetObject()),
                     cancellation),
        WaitForTween(engine::ui::DOFade(_handImage, 0.f, DESTROY_DURATION).SetLink(&GetObject()),
                     cancellation));
    if (!self) {
        co_return;  // went with its screen
    }
    // The loop is stopped only now, so the hand keeps moving while it fades.
    _hand.Kill();
    GetScene().Destroy(&GetObject());
}

}  // namespace gridlet::tutorials
