#pragma once

#include "engine/async/Task.h"

namespace gridlet::screens {

/// Played by the ScreenService on every component of a new screen that implements it (active
/// objects only, hierarchy order).
class IOpenAnimation {
  public:
    virtual ~IOpenAnimation() = default;
    /// Starts the animation and returns at once.
    virtual void PerformOpenAnimation() = 0;
};

/// The ScreenService destroys a removed screen only once every close animation of it ended.
class ICloseAnimation {
  public:
    virtual ~ICloseAnimation() = default;
    /// Completes when the animation has finished. A failure keeps the screen from being
    /// destroyed and is reported as an unobserved failure.
    virtual engine::async::Task<> PerformCloseAnimation() = 0;
};

}  // namespace gridlet::screens
