#pragma once

namespace engine::core {

/// Frame time. Scaled values follow the time scale; unscaled ones do not.
class Time {
  public:
    int FrameCount() const { return _frameCount; }
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    /// Scaled game time since start.
    float TimeSinceStart() const { return static_cast<float>(_time); }
    float UnscaledTimeSinceStart() const { return static_cast<float>(_unscaledTime); }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }

    void BeginFrame(float unscaledDelta) {
        ++_frameCount;
        _unscaledDeltaTime = unscaledDelta;
        _deltaTime = unscaledDelta * _timeScale;
        _unscaledTime += unscaledDelta;
        _time += _deltaTime;
    }

  private:
    int _frameCount = 0;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _time = 0;
    double _unscaledTime = 0;
    float _timeScale = 1;
};

}  // namespace engine::core
