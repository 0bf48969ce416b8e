#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "gridlet/screens/ScreenAnimation.h"
#include "gridlet/screens/ScreenView.h"

namespace gridlet::screens {

/// Tells the player that no move is left, for a moment before the game-over screen. It has no
/// behaviour of its own; its template gives its look.
class NoMoreMovesAlert final : public ScreenView {};

/// The alert fades in while its card rises into place, and fades out when it is removed. Both
/// are bound to the alert's object.
class NoMoreMovesAlertAnimation final : public engine::scene::Component,
                                        public IOpenAnimation,
                                        public ICloseAnimation {
  public:
    /// How far below its resting place the card starts (layout units).
    static constexpr float RISE_DISTANCE = 80.f;

    NoMoreMovesAlertAnimation(engine::ui::CanvasGroup* canvasGroup,
                              engine::scene::RectTransform* card, float showDuration = 0.3f,
                              float hideDuration = 0.2f);

    void PerformOpenAnimation() override;
    engine::async::Task<> PerformCloseAnimation() override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::scene::Part<engine::ui::CanvasGroup> _canvasGroup;
    engine::scene::Part<engine::scene::RectTransform> _card;
    float _showDuration;
    float _hideDuration;
    float _restingY = 0;
    engine::tween::Tween _fadeIn;
    engine::tween::Tween _rise;
};

}  // namespace gridlet::screens
