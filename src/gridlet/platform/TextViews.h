#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace gridlet::platform {

/// One text for several labels (a label and its shadow, say).
class ComplexTextController final : public engine::scene::Component {
  public:
    /// Every active label on this object and below it.
    void SetText(const std::string& text) {
        for (engine::ui::TextLabel* label :
             GetObject().GetComponentsInChildren<engine::ui::TextLabel>()) {
            label->SetText(text);
        }
    }
};

/// Destroys its own object two seconds after its first frame.
class AutoDestroy final : public engine::scene::Component {
  public:
    static constexpr float DELAY = 2.f;

  protected:
    void Start() override { GetScene().Destroy(&GetObject(), DELAY); }
};

}  // namespace gridlet::platform
