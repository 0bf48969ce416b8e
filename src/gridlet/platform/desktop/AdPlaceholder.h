#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/Weak.h"

namespace gridlet::platform::desktop {

/// A labelled strip where a banner would be, for checking a layout on desktop
/// (GRIDLET_AD_PLACEHOLDER=1). Drawn over every screen, catching no input.
class AdPlaceholder {
  public:
    /// Layout units of the root canvas per banner unit (a banner unit is a density-independent
    /// pixel; the 1080-unit-wide canvas is about 360 of them).
    static constexpr float kUnitsPerBannerUnit = 3.f;
    static constexpr float kBannerHeight = 50.f;  // banner units

    void Show(int bottomOffset);
    void Hide();
    bool Shown() const { return _strip.Get() != nullptr; }

  private:
    engine::scene::Weak<engine::scene::SceneObject> _strip;
};

}  // namespace gridlet::platform::desktop
