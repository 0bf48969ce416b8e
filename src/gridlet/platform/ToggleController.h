#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace gridlet::platform {

/// An on/off switch: a knob that slides across a track, and an "off" background that shows
/// while the switch is off. It only shows a state; what the state means belongs to its owner.
class ToggleController final : public engine::scene::Component {
  public:
    static constexpr float ANIMATION_DURATION = 0.3f;
    static constexpr float KNOB_PIVOT_ON = 0.15f;
    static constexpr float KNOB_PIVOT_OFF = 0.85f;

    /// `backgroundOff` and `circle` lie below this object (or on it).
    ToggleController(engine::ui::Image* backgroundOff, engine::scene::RectTransform* circle);

    bool m_IsOn() const { return _isOn; }

    void SetIsOn(bool isOn, bool withAnimation);
    /// Inverts the state, animated.
    void TriggetClick();
    /// The "off" background is hidden while active, shown while inactive.
    void SetBackgroundActive(bool isActive, bool withAnimation);
    /// The knob sits left while active, right while inactive.
    void SetToggleActive(bool isActive, bool withAnimation);

  protected:
    void OnDestroy() override;

  private:
    engine::scene::Part<engine::ui::Image> _backgroundOff;
    engine::scene::Part<engine::scene::RectTransform> _circle;
    bool _isOn = false;
    // A new change replaces the running animation of the same part instead of fighting it.
    engine::tween::Tween _backgroundTween;
    engine::tween::Tween _knobTween;
};

}  // namespace gridlet::platform
