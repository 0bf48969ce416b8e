#pragma once

#include <cstdint>

namespace gridlet::audio {

/// The sound effects of the game, one clip each.
enum class AudionType : std::int32_t {
    Click = 0,
    SelectShape = 1,
    InsertShapeToBoard = 2,
    InsertShapeToHolder = 3,
    ReleaseShape = 4,
    SingleLineDrop = 5,
    Combo = 6,
    Streak = 7,
    InGameNewBest = 8,
    GameOverNewRecord = 9,
    GameOverDefault = 10,
};

/// Plays sound effects while the sound switch is on.
class IAudioManager {
  public:
    virtual ~IAudioManager() = default;
    /// `volume` (0..1) scales the clip. Effects overlap.
    virtual void Play(AudionType audioType, float volume) = 0;
};

}  // namespace gridlet::audio
