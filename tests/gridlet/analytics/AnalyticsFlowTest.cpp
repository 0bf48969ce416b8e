#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/native/Bridge.h"
#include "engine/native/RecordingBackend.h"
#include "gridlet/AppAssembly.h"
#include "gridlet/analytics/AnalyticLoggingData.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::analytics {
namespace {

using Journal = std::vector<std::string>;

// Single holes, never two side by side, and no full line: only a single block would fit.
const std::vector<std::string> kNoMoveLeft{".##.##.##", "#.##.##.#", "##.##.##.",
                                           ".##.##.##", "#.##.##.#", "##.##.##.",
                                           ".##.##.##", "#.##.##.#", "##.##.##."};

/// The whole application over a bridge that keeps every call; events are read as the native
/// logger receives them.
class AnalyticsFlow : public fixtures::AppAssembly {
  protected:
    AnalyticsFlow() {
        auto owned = std::make_unique<engine::native::RecordingBackend>();
        native = owned.get();
        engine.SetSystem(std::make_shared<engine::native::Bridge>(std::move(owned)));
    }
    /// "Name params" for every LogEvent call, params omitted when empty.
    Journal Events() const {
        Journal events;
        for (const auto& call : native->Calls()) {
            if (call.method != "LogEvent" || call.arguments.size() != 2) {
                continue;
            }
            const auto& name = std::get<std::string>(call.arguments[0]);
            const auto& params = std::get<std::string>(call.arguments[1]);
            events.push_back(params.empty() ? name : name + " " + params);
        }
        return events;
    }
    int Count(const std::string& event) const {
        int count = 0;
        for (const auto& e : Events()) {
            count += e.rfind(event, 0) == 0;
        }
        return count;
    }
    engine::native::RecordingBackend* native = nullptr;
};

TEST_F(AnalyticsFlow, APlayAndHomeReportTheirScreensInOrder) {
    Start();
    Seconds(0.5f);
    Click("PlayButton");
    Seconds(1.5f);
    Click("HomeButton");
    Seconds(1.f);
    EXPECT_EQ(Events(), (Journal{
                            R"(MainScreenShow {"placement":"AppOpen"})",
                            R"(MainScreenPlayClick {"newGame":"True"})",
                            R"(GameScreenShow {"placement":"MainScreen","newGame":"True"})",
                            R"(GameSessionStart {"placement":"MainScreen","newGame":"True"})",
                            "GameScreenHomeClick",
                            R"(MainScreenShow {"placement":"GameScreen"})",
                        }));
    // The support channel heard the placements and the switches first.
    ASSERT_GE(native->Calls().size(), 4u);
    EXPECT_EQ(native->Calls()[0].method, "updatePlacement");
    EXPECT_EQ(native->Calls()[1].method, "updateSoundIsOn");
    EXPECT_EQ(native->Calls()[2].method, "updateMusicIsOn");
    EXPECT_EQ(native->Calls()[3].method, "registerStartStopLoggingListener");
}

TEST_F(AnalyticsFlow, AGameOverReportsTheAlertTheSessionTheDialogAndTheHolderUses) {
    Store().SetString("GAME_SESSION_DATA_PREF", Record(kNoMoveLeft, {0, 2, 7}, -1, 12, 40));
    Store().SetInt("SAFE_BOX_USED_IN_CURRENT_SESSION_PREF", 2);
    Start();
    Click("PlayButton");
    Seconds(2.f);
    Journal tail;
    const Journal all = Events();
    for (std::size_t i = 4; i < all.size(); ++i) {
        tail.push_back(all[i]);
    }
    ASSERT_EQ(tail.size(), 4u) << ::testing::PrintToString(all);
    EXPECT_EQ(tail[0], "NoMoreMovesToastShow");
    EXPECT_EQ(tail[1].rfind(
                  R"(GameSessionFinish {"placement":"GameOverDialog","gameSessionLength":")", 0),
              0u)
        << tail[1];
    EXPECT_EQ(tail[2], R"(GameOverDialogShow {"score":"0-100","bestScore":"0-100"})");
    EXPECT_EQ(tail[3], R"(SafeBoxUsedCountPerSession {"times":"2"})");
    EXPECT_EQ(AnalyticLoggingData::SafeBoxUsedInSessionCount(), 0);
}

TEST_F(AnalyticsFlow, TwoGameScreensOverlappingAfterHomeCountEachEventOnce) {
    Start();
    Click("PlayButton");
    Seconds(1.5f);
    // The next game has no move left, so its game over starts while the first screen still
    // slides out.
    Store().SetString("GAME_SESSION_DATA_PREF", Record(kNoMoveLeft, {0, 2, 7}, -1, 50, 40));
    Click("HomeButton");
    Click("PlayButton");
    Seconds(0.2f);
    ASSERT_EQ(engine.GetScene()
                  .FindRoot("Canvas")
                  ->GetComponentsInChildren<screens::UniversalGameScreen>()
                  .size(),
              2u)
        << "the first game screen is still sliding out";
    ASSERT_EQ(Count("NoMoreMovesToastShow"), 1);
    Seconds(2.f);
    EXPECT_EQ(Count("NoMoreMovesToastShow"), 1);
    EXPECT_EQ(Count("GameOverNewRecordDialogShow"), 1);
    EXPECT_EQ(Count("SafeBoxUsedCountPerSession"), 1);
    EXPECT_EQ(AnalyticLoggingData::GameOverWithBestScoreCount(), 1);
}

}  // namespace
}  // namespace gridlet::analytics
