/*
 * Holds the timing and shrink factor of a press effect, plus the rest scale that both pointer
 * handlers compute their targets from.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventHandlers.h"

namespace gridlet::platform {

/// Makes a button shrink a little while it is pressed.
class ZoomByTouchComponent final : public engine::scene::Component,
                                   public engine::ui::IPointerDownHandler,
                                   public engine::ui::IPointerUpHandler {
  public:
    explicit ZoomByTouchComponent(float duration = 0.2f, float downScale = 0.9f)
        : _duration(duration), _downScale(downScale) {}

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

  protected:
    // The rest size is read from the object, so a button laid out at scale 2 shrinks to 1.8 with
    // the default factor and returns to 2, not 1.
    void Awake() override { _initialScale = Transform().LocalScale(); }
    void OnDestroy() override;

  private:
    float _duration;
    float _downScale;
    engine::Vector3 _initialScale{1, 1, 1};
};

}  // namespace gridlet::platform
