/*
 * Slides a dialog or an alert in from one side and out at the other with tweens. Awake moves the
 * content off screen, and for the dialog also stores and clears the background's alpha, so it has
 * to run before the opening, which ends at local x 0. Closing kills the opening tweens, starts its
 * own and returns a task that checks them once per frame.
 */
#include "gridlet/screens/DialogAnimation.h"

#include <stdexcept>

#include "engine/async/Waits.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/TweenShortcuts.h"

namespace gridlet::screens {

namespace {

void RequireDurations(float open, float close, const char* owner) {
    // The negated form also refuses NaN, for which `open >= 0` is false; `open < 0` would let it
    // pass. Zero is accepted.
    if (!(open >= 0) || !(close >= 0)) {
        throw std::invalid_argument(std::string(owner) +
                                    " durations must be zero or more seconds.");
    }
}

// Copies of the handles only: the component may be gone by the next frame.
engine::async::Task<> WhileActive(engine::tween::Tween first, engine::tween::Tween second = {}) {
    // Both must be over: a fade that ends first does not complete the task while the move still
    // runs.
    while (first.IsActive() || second.IsActive()) {
        co_await engine::async::NextFrame();
    }
}

}  // namespace

DialogAnimationComponent::DialogAnimationComponent(engine::ui::Image* background,
                                                   engine::scene::RectTransform* content,
                                                   float openAnimationDuration,
                                                   float closeAnimationDuration)
    : _openAnimationDuration(openAnimationDuration),
      _closeAnimationDuration(closeAnimationDuration),
      _background(background),
      _content(content) {
    if (background == nullptr || content == nullptr) {
        throw std::invalid_argument(
            "DialogAnimationComponent needs the dialog's background image and its content.");
    }
    RequireDurations(openAnimationDuration, closeAnimationDuration, "DialogAnimationComponent");
}

void DialogAnimationComponent::Awake() {
    // Read before it is cleared; in the other order the opening would fade to 0 and the background
    // would stay invisible.
    _initialBackgroundAlpha = _background->Alpha();
    _background->SetAlpha(0);
    _content->SetLocalPosition({-OUT_SCREEN_DISTANCE, 0, 0});
}

void DialogAnimationComponent::PerformOpenAnimation() {
    _openFade = engine::ui::DOFade(_background, _initialBackgroundAlpha, _openAnimationDuration);
    _openMove = engine::tween::DOLocalMoveX(*_content, 0, _openAnimationDuration);
}

engine::async::Task<> DialogAnimationComponent::PerformCloseAnimation() {
    // Left alive, the opening tweens would pull alpha and position back while the closing ones
    // drive them away. The closing starts from where the content is: stopped at x -200, it covers
    // 700 units to reach 500.
    _openFade.Kill();
    _openMove.Kill();
    return WhileActive(
        engine::ui::DOFade(_background, 0, _closeAnimationDuration),
        engine::tween::DOLocalMoveX(*_content, OUT_SCREEN_DISTANCE, _closeAnimationDuration));
}

AlertAnimationComponent::AlertAnimationComponent(engine::scene::RectTransform* content,
                                                 float openAnimationDuration,
                                                 float closeAnimationDuration)
    : _openAnimationDuration(openAnimationDuration),
      _closeAnimationDuration(closeAnimationDuration),
      _content(content) {
    if (content == nullptr) {
        throw std::invalid_argument("AlertAnimationComponent needs the alert's content.");
    }
    RequireDurations(openAnimationDuration, closeAnimationDuration, "AlertAnimationComponent");
}

void AlertAnimationComponent::Awake() {
    // Mirrors the dialog: the alert waits at x 500 and leaves towards -500.
    _content->SetLocalPosition({OUT_SCREEN_DISTANCE, 0, 0});
}

void AlertAnimationComponent::PerformOpenAnimation() {
    _openMove = engine::tween::DOLocalMoveX(*_content, 0, _openAnimationDuration);
}

engine::async::Task<> AlertAnimationComponent::PerformCloseAnimation() {
    _openMove.Kill();
    return WhileActive(
        engine::tween::DOLocalMoveX(*_content, -OUT_SCREEN_DISTANCE, _closeAnimationDuration));
}

}  // namespace gridlet::screens
