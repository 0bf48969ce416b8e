#include "gridlet/screens/AnimationController.h"

#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "gridlet/screens/ScreenAnimation.h"

namespace gridlet::screens {

void AnimationController::TryPerformOpenAnimation(ScreenView& screenView) const {
    // The list is taken first: an animation that adds components does not change this pass.
    for (IOpenAnimation* animation :
         screenView.GetObject().GetComponentsInChildren<IOpenAnimation>()) {
        animation->PerformOpenAnimation();
    }
}

engine::async::Task<> AnimationController::TryPerformCloseAnimation(ScreenView& screenView) const {
    std::vector<engine::async::Task<>> running;
    for (ICloseAnimation* animation :
         screenView.GetObject().GetComponentsInChildren<ICloseAnimation>()) {
        running.push_back(animation->PerformCloseAnimation());
    }
    if (running.empty()) {
        return engine::async::CompletedTask();
    }
    return engine::async::WhenAll(std::move(running));
}

}  // namespace gridlet::screens
