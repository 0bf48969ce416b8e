/*
 * Collects the animation components below an object and starts them in one pass; opening is not
 * awaited, while closing hands back a single task that joins the separate ones. The screen
 * overloads only forward to the object overloads, so screens and overlays share one path.
 */
#include "gridlet/screens/AnimationController.h"

#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "gridlet/screens/ScreenAnimation.h"

namespace gridlet::screens {

void AnimationController::TryPerformOpenAnimation(ScreenView& screenView) const {
    TryPerformOpenAnimation(screenView.GetObject());
}

engine::async::Task<> AnimationController::TryPerformCloseAnimation(ScreenView& screenView) const {
    return TryPerformCloseAnimation(screenView.GetObject());
}

void AnimationController::TryPerformOpenAnimation(engine::scene::SceneObject& object) const {
    // The list is taken first: an animation that adds components does not change this pass.
    for (IOpenAnimation* animation : object.GetComponentsInChildren<IOpenAnimation>()) {
        animation->PerformOpenAnimation();
    }
}

engine::async::Task<> AnimationController::TryPerformCloseAnimation(
    engine::scene::SceneObject& object) const {
    std::vector<engine::async::Task<>> running;
    for (ICloseAnimation* animation : object.GetComponentsInChildren<ICloseAnimation>()) {
        // Nothing is awaited in the loop, so closings of 1 s and 0.4 s run side by side and are
        // over after about 1 s, not 1.4 s.
        running.push_back(animation->PerformCloseAnimation());
    }
    if (running.empty()) {
        return engine::async::CompletedTask();
    }
    return engine::async::WhenAll(std::move(running));
}

}  // namespace gridlet::screens
