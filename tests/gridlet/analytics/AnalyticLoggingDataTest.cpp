/*
 * Checks that the analytics counters start at zero and keep their values from one engine to the
 * next through the preference store on disk.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "fixtures/TempDataDirectory.h"
#include "gridlet/analytics/AnalyticLoggingData.h"

namespace gridlet::analytics {
namespace {

TEST(AnalyticLoggingData, CountersReadZeroWhenFreshAndSurviveARestart) {
    // Declared outside the inner block so that both engines open their stores on the same
    // directory.
    fixtures::TempDataDirectory data;
    {
        // The first engine goes away at the end of this block, before the second opens the
        // directory, so the later reads can't come from its memory.
        engine::core::Engine engine;
        engine.GetLog().SetEchoToStderr(false);
        engine.SetSystem(
            std::make_shared<engine::storage::PreferenceStore>(data.Path(), engine.GetLog()));
        EXPECT_EQ(AnalyticLoggingData::SafeBoxUsedInSessionCount(), 0);
        EXPECT_EQ(AnalyticLoggingData::GameSessionDuration(), 0.f);
        EXPECT_EQ(AnalyticLoggingData::GameOverWithBestScoreTimesInRow(), 0);
        EXPECT_EQ(AnalyticLoggingData::GameOverWithBestScoreCount(), 0);
        // Four different values, so that two counters sharing or swapping a key would show up
        // below.
        AnalyticLoggingData::SetSafeBoxUsedInSessionCount(2);
        AnalyticLoggingData::SetGameSessionDuration(12.5f);
        AnalyticLoggingData::SetGameOverWithBestScoreTimesInRow(3);
        AnalyticLoggingData::SetGameOverWithBestScoreCount(4);
    }
    engine::core::Engine engine;
    engine.GetLog().SetEchoToStderr(false);
    engine.SetSystem(
        std::make_shared<engine::storage::PreferenceStore>(data.Path(), engine.GetLog()));
    EXPECT_EQ(AnalyticLoggingData::SafeBoxUsedInSessionCount(), 2);
    EXPECT_EQ(AnalyticLoggingData::GameSessionDuration(), 12.5f);
    EXPECT_EQ(AnalyticLoggingData::GameOverWithBestScoreTimesInRow(), 3);
    EXPECT_EQ(AnalyticLoggingData::GameOverWithBestScoreCount(), 4);
    // Reads the stored key directly: renaming it would lose the counts players already have, even
    // if the accessors still agreed with each other.
    EXPECT_EQ(engine.FindSystem<engine::storage::PreferenceStore>()->GetInt(
                  "BEST_SCORE_GAME_OVER_DIALOG_TIMES_PREF"),
              4);
}

}  // namespace
}  // namespace gridlet::analytics
