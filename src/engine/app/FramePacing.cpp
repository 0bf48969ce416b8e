/*
 * Tells the frame loop whether to keep stepping or sleep, from a one-shot request and an awake
 * deadline on the caller's clock.
 */
#include "engine/app/FramePacing.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::app {

void FramePacing::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond < 1 || framesPerSecond > 1000) {
        throw std::invalid_argument("Target frame rate " + std::to_string(framesPerSecond) +
                                    " is out of range: use 1 to 1000 frames per second.");
    }
    _targetFrameRate = framesPerSecond;
}

void FramePacing::KeepAwake(double now, double seconds) {
    // A shorter stay cannot cut a longer one: awake until 12.0, KeepAwake(10.5, 1.0) leaves 12.0.
    _awakeUntil = std::max(_awakeUntil, now + seconds);
}

bool FramePacing::ConsumeWantsFrame(double now) {
    const bool wants = _frameRequested || now < _awakeUntil;
    // Spent even when the awake time alone would have granted the frame.
    _frameRequested = false;
    return wants;
}

}  // namespace engine::app
