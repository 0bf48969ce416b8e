#pragma once

#include "engine/scene/Component.h"

namespace gridlet::screens {

/// Base of every screen and dialog. A screen template's root carries exactly one component
/// derived from it; the ScreenService creates and destroys those copies.
class ScreenView : public engine::scene::Component {
  public:
    ~ScreenView() override = default;

    /// The screen service has taken this screen off the open list and starts its close
    /// animations: what the screen runs on its own should stop here, not when it is destroyed.
    virtual void OnCloseRequested() {}
};

}  // namespace gridlet::screens
