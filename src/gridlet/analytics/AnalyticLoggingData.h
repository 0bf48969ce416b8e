#pragma once

#include <cstdint>

namespace gridlet::analytics {

/// Four counters the analytics observers keep across runs, in the preference store. Every read
/// goes to the store (0 when never written) and every write is stored at once; nothing is
/// cached. The preference store must be installed in the current engine.
class AnalyticLoggingData {
  public:
    /// Shapes put into the holder during the current game session.
    static std::int32_t SafeBoxUsedInSessionCount();
    static void SetSafeBoxUsedInSessionCount(std::int32_t value);
    /// Play time of the current game session, in seconds.
    static float GameSessionDuration();
    static void SetGameSessionDuration(float value);
    /// Game overs in a row that ended with a new record.
    static std::int32_t GameOverWithBestScoreTimesInRow();
    static void SetGameOverWithBestScoreTimesInRow(std::int32_t value);
    /// All game overs that ended with a new record.
    static std::int32_t GameOverWithBestScoreCount();
    static void SetGameOverWithBestScoreCount(std::int32_t value);
};

}  // namespace gridlet::analytics
