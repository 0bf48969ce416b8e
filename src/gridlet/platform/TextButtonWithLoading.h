#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace gridlet::platform {

/// A text button that can swap its label for a spinning progress indicator while it waits.
class TextButtonWithLoading final : public engine::scene::Component {
  public:
    static constexpr float FADE_DURATION = 0.3f;
    static constexpr float TURN_DURATION = 3.f;

    /// All three lie below this object.
    TextButtonWithLoading(engine::ui::CanvasGroup* progress, engine::ui::CanvasGroup* text,
                          engine::scene::SceneObject* icon);

    /// Enabling fades the label out and the indicator in and starts it turning; disabling
    /// fades back and stops the turning where it is.
    void EnableProgress(bool enable);
    void SetIconActive(bool isActive) { _icon->SetActive(isActive); }

  private:
    engine::scene::Part<engine::ui::CanvasGroup> progress;
    engine::scene::Part<engine::ui::CanvasGroup> text;
    engine::scene::Part<engine::scene::SceneObject> _icon;
};

}  // namespace gridlet::platform
