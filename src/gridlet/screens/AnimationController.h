#pragma once

#include "engine/async/Task.h"
#include "gridlet/screens/ScreenView.h"

namespace gridlet::screens {

/// Plays the open and close animations found on a screen: components implementing
/// IOpenAnimation / ICloseAnimation on the screen's object and its active descendants, in
/// hierarchy order. Components on inactive objects are skipped.
class AnimationController {
  public:
    /// Starts every open animation; nothing is awaited.
    void TryPerformOpenAnimation(ScreenView& screenView) const;
    /// Starts every close animation at once and completes when all have ended (at once when
    /// there is none). The task does not touch the screen after it started the animations.
    engine::async::Task<> TryPerformCloseAnimation(ScreenView& screenView) const;

    /// The same for an object that is no screen (an overlay such as the help card).
    void TryPerformOpenAnimation(engine::scene::SceneObject& object) const;
    engine::async::Task<> TryPerformCloseAnimation(engine::scene::SceneObject& object) const;
};

}  // namespace gridlet::screens
