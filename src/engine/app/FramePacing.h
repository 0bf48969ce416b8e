#pragma once

#include "engine/core/Engine.h"

namespace engine::app {

/// How often the window loop runs frames, as an engine system
/// (`engine.System<app::FramePacing>()`). The loop runs at the target frame rate while anything
/// asks for frames and blocks on window events otherwise, so a still screen costs no CPU. The loop
/// itself asks while tweens run, tasks wait, the pointer is pressed, and for a second after any
/// input; anything else that animates calls `RequestFrame()` in every frame in which it still has
/// work.
class FramePacing {
  public:
    static constexpr int kDefaultFrameRate = 60;

    explicit FramePacing(core::Engine&) {}

    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return _targetFrameRate; }
    float TargetFrameTime() const { return 1.f / static_cast<float>(_targetFrameRate); }

    /// Asks for the next frame to follow at the target rate. Good for one frame: ask again in
    /// every frame that still has work.
    void RequestFrame() { _frameRequested = true; }
    /// Frames keep coming until `seconds` of real time from `now` (the loop's clock) have passed.
    void KeepAwake(double now, double seconds);

    /// Whether the loop should run another frame soon, as of `now`. Clears the one-frame request.
    bool ConsumeWantsFrame(double now);

  private:
    int _targetFrameRate = kDefaultFrameRate;
    bool _frameRequested = false;
    double _awakeUntil = 0;
};

}  // namespace engine::app
