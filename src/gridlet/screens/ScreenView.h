#pragma once

#include "engine/scene/Component.h"

namespace gridlet::screens {

/// Base of every screen and dialog. A screen template's root carries exactly one component
/// derived from it; the ScreenService creates and destroys those copies.
class ScreenView : public engine::scene::Component {
  public:
    ~ScreenView() override = default;
};

}  // namespace gridlet::screens
