#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "gridlet/screens/ScreenAnimation.h"

namespace gridlet::screens {

/// A dialog's content slides in from the left while its background darkens, and slides out to
/// the right while the background clears.
class DialogAnimationComponent final : public engine::scene::Component,
                                       public IOpenAnimation,
                                       public ICloseAnimation {
  public:
    static constexpr float OUT_SCREEN_DISTANCE = 500.f;

    /// Both lie below this object. The background's alpha in the template is the one it fades
    /// to.
    DialogAnimationComponent(engine::ui::Image* background, engine::scene::RectTransform* content,
                             float openAnimationDuration = 1.f, float closeAnimationDuration = 1.f);

    void PerformOpenAnimation() override;
    /// Completes once both tweens ended (also when the dialog was destroyed meanwhile).
    engine::async::Task<> PerformCloseAnimation() override;

  protected:
    void Awake() override;

  private:
    float _openAnimationDuration;
    float _closeAnimationDuration;
    engine::scene::Part<engine::ui::Image> _background;
    engine::scene::Part<engine::scene::RectTransform> _content;
    float _initialBackgroundAlpha = 0;
    // A close during the opening takes over from it.
    engine::tween::Tween _openFade;
    engine::tween::Tween _openMove;
};

/// An alert's content slides in from the right and out to the left.
class AlertAnimationComponent final : public engine::scene::Component,
                                      public IOpenAnimation,
                                      public ICloseAnimation {
  public:
    static constexpr float OUT_SCREEN_DISTANCE = 500.f;

    explicit AlertAnimationComponent(engine::scene::RectTransform* content,
                                     float openAnimationDuration = 1.f,
                                     float closeAnimationDuration = 1.f);

    void PerformOpenAnimation() override;
    engine::async::Task<> PerformCloseAnimation() override;

  protected:
    void Awake() override;

  private:
    float _openAnimationDuration;
    float _closeAnimationDuration;
    engine::scene::RectTransform* _content;
    engine::tween::Tween _openMove;
};

}  // namespace gridlet::screens
