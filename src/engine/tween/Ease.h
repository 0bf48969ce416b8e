#pragma once

namespace engine::tween {

/// Easing curves (Penner's). Tweens default to OutQuad.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased progress for a linear progress t in [0, 1]; 0 maps to 0 and 1 to 1. Back eases
/// leave [0, 1] in between.
float Evaluate(Ease ease, float t);

}  // namespace engine::tween
