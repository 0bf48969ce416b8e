#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {

/// On the root canvas's object: fits the canvas to the window every frame. The canvas gets the
/// camera's canvas size (at least 1080 × 1920 layout units, more on the longer side of a window
/// of another shape), a scale of one world unit per 192 layout units and the origin as position.
class CanvasScaler : public scene::Component {
  public:
    void Apply();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
