#pragma once

#include "engine/scene/Math.h"
#include "engine/tween/TweenManager.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;

/// Tweens of interface properties. The component is the target: destroying it kills the tween
/// silently, and KillAll on it stops them. A null component is a programming error
/// (std::invalid_argument).
tween::Tween DOFade(CanvasGroup* group, float endAlpha, float duration);
/// The colour's alpha only; red, green and blue stay free for other tweens.
tween::Tween DOFade(Graphic* graphic, float endAlpha, float duration);
tween::Tween DOColor(Graphic* graphic, Color endColor, float duration);

}  // namespace engine::ui
