/*
 * Plays the assembled application by clicking its buttons and checks which analytics events reach
 * the native side, and in what order. A recording bridge keeps the native calls, and the fixture
 * turns the LogEvent ones into lines of text to compare. Tests that need a certain game write a
 * saved session into the store before the game screen opens, then let simulated time pass so that
 * screens and dialogs can follow. Calls other than LogEvent are read from the bridge directly, as
 * they carry the support channel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/native/Bridge.h"
#include "engine/native/RecordingBackend.h"
#include "gridlet/AppAssembly.h"
#include "gridlet/analytics/AnalyticLoggingData.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/RestartConfirmationDialog.h"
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
    // Installed in the constructor, before a test calls Start, so the calls made during startup
    // are recorded too.
    AnalyticsFlow() { native = InstallRecordingBridge(); }
    /// "Name params" for every LogEvent call, params omitted when empty.
    Journal Events() const {
        // Rebuilt from the recorded calls each time, so clearing those calls also empties this
        // list.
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
    // Counts by the start of the line, so a bare event name matches whatever parameters follow it.
    // A longer event name with the same beginning would count as well.
    int Count(const std::string& event) const {
        int count = 0;
        for (const auto& e : Events()) {
            // Searching backwards from position 0 can match only at the start, and the comparison
            // adds 1 or 0.
            count += e.rfind(event, 0) == 0;
        }
        return count;
    }
    /// The events sent since the given count of events.
    Journal Since(std::size_t count) const {
        const Journal all = Events();
        // The count is capped at the size, so one that is too large gives an empty journal instead
        // of an iterator past the end.
        return Journal(all.begin() + static_cast<long>(std::min(count, all.size())), all.end());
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
    // The placement comes before both switches, and the listener is registered after them. The
    // size check above keeps these four indexes in range.
    EXPECT_EQ(native->Calls()[0].method, "updatePlacement");
    EXPECT_EQ(native->Calls()[1].method, "updateSoundIsOn");
    EXPECT_EQ(native->Calls()[2].method, "updateMusicIsOn");
    EXPECT_EQ(native->Calls()[3].method, "registerStartStopLoggingListener");
}

TEST_F(AnalyticsFlow, AGameOverReportsTheAlertTheSessionTheDialogAndTheHolderUses) {
    // The saved score 12 is below the best of 40, so the ordinary game over dialog is due and not
    // the new-record one.
    Store().SetString("GAME_SESSION_DATA_PREF", Record(kNoMoveLeft, {0, 2, 7}, -1, 12, 40));
    Store().SetInt("SAFE_BOX_USED_IN_CURRENT_SESSION_PREF", 2);
    Start();
    Click("PlayButton");
    Seconds(2.f);
    Journal tail;
    const Journal all = Events();
    // Skips the four events that lead up to the open game, so the tail starts with the toast.
    for (std::size_t i = 4; i < all.size(); ++i) {
        tail.push_back(all[i]);
    }
    ASSERT_EQ(tail.size(), 4u) << ::testing::PrintToString(all);
    EXPECT_EQ(tail[0], "NoMoreMovesToastShow");
    // Only the beginning is compared, because the session length that follows depends on how much
    // time the run took.
    EXPECT_EQ(tail[1].rfind(
                  R"(GameSessionFinish {"placement":"GameOverDialog","gameSessionLength":")", 0),
              0u)
        << tail[1];
    EXPECT_EQ(tail[2], R"(GameOverDialogShow {"score":"0-100","bestScore":"0-100"})");
    EXPECT_EQ(tail[3], R"(SafeBoxUsedCountPerSession {"times":"2"})");
    // The stored 2 was sent in the event above; the counter must then be back at zero, or the next
    // session would report these uses again.
    EXPECT_EQ(AnalyticLoggingData::SafeBoxUsedInSessionCount(), 0);
}

TEST_F(AnalyticsFlow, TwoGameScreensOverlappingAfterHomeCountEachEventOnce) {
    Start();
    Click("PlayButton");
    Seconds(1.5f);
    // The next game has no move left, so its game over starts while the first screen still
    // slides out.
    Store().SetString("GAME_SESSION_DATA_PREF", Record(kNoMoveLeft, {0, 2, 7}, -1, 50, 40));
    // No time passes between the two clicks, so the second game opens while the first screen is
    // still on its way out.
    Click("HomeButton");
    Click("PlayButton");
    Seconds(0.2f);
    // Asserts the overlap itself. With one screen left, the counts below would pass without
    // proving anything.
    ASSERT_EQ(engine.GetScene()
                  .FindRoot("Canvas")
                  ->GetComponentsInChildren<screens::UniversalGameScreen>()
                  .size(),
              2u)
        << "the first game screen is still sliding out";
    // The toast has already been sent while both screens exist. The same count after two more
    // seconds shows that the leaving screen doesn't add its own.
    ASSERT_EQ(Count("NoMoreMovesToastShow"), 1);
    Seconds(2.f);
    EXPECT_EQ(Count("NoMoreMovesToastShow"), 1);
    // The saved score 50 beats the best of 40, hence the new-record dialog. A second listener
    // would also push the stored record count to 2.
    EXPECT_EQ(Count("GameOverNewRecordDialogShow"), 1);
    EXPECT_EQ(Count("SafeBoxUsedCountPerSession"), 1);
    EXPECT_EQ(AnalyticLoggingData::GameOverWithBestScoreCount(), 1);
}

TEST_F(AnalyticsFlow, ThePauseDialogReportsItsSwitchesAndAConfirmedRestartInOrder) {
    Store().SetString("GAME_SESSION_DATA_PREF", Record({"##......."}, {1, 2, 7}, -1, 42, 50));
    Store().SetInt("SAFE_BOX_USED_IN_CURRENT_SESSION_PREF", 1);
    Start();
    Click("PlayButton");
    Seconds(1.5f);
    // The number of events so far marks where the next comparison starts; it is taken again before
    // the restart.
    std::size_t before = Events().size();
    Click("PauseButton");
    Seconds(1.1f);
    // Two clicks switch the music off and on again, which gives one event of each kind and leaves
    // the setting as it was.
    ClickIn(Open<screens::PauseDialog>(), "MusicButton");
    ClickIn(Open<screens::PauseDialog>(), "MusicButton");
    EXPECT_EQ(Since(before), (Journal{"GameScreenPauseClick", "PauseDialogShow",
                                      R"(MusicDeactivate {"placement":"PauseDialog"})",
                                      R"(MusicActivate {"placement":"PauseDialog"})"}));
    before = Events().size();
    ClickIn(Open<screens::PauseDialog>(), "RestartButton");
    Seconds(1.1f);
    // Both dialogs have a button of this name, so the click has to say which dialog it means.
    ClickIn(Open<screens::RestartConfirmationDialog>(), "RestartButton");
    const Journal restart = Since(before);
    // The order matters: the old session finishes before the new game screen shows, and the holder
    // uses are reported before the new session starts.
    ASSERT_EQ(restart.size(), 6u) << ::testing::PrintToString(restart);
    EXPECT_EQ(restart[0], "PauseDialogRestartClick");
    EXPECT_EQ(restart[1], "PauseDialogRestartConfirm");
    EXPECT_EQ(restart[2].rfind(R"(GameSessionFinish {"placement":"PauseDialog",)", 0), 0u)
        << restart[2];
    EXPECT_EQ(restart[3], R"(GameScreenShow {"placement":"PauseDialog","newGame":"True"})");
    EXPECT_EQ(restart[4], R"(SafeBoxUsedCountPerSession {"times":"1"})");
    EXPECT_EQ(restart[5], R"(GameSessionStart {"placement":"PauseDialog","newGame":"True"})");
}

TEST_F(AnalyticsFlow, SwitchesChangedOutsideTheTwoDialogsSendNoEventButReachTheSupportChannel) {
    Start();
    Seconds(0.5f);
    // Drops the calls made at startup, so the single call expected below can only come from the
    // switch.
    native->ClearCalls();
    Resolve<persistence::ISettingsData>().SetIsMusicOn(false);
    EXPECT_TRUE(Events().empty());
    ASSERT_EQ(native->Calls().size(), 1u);
    EXPECT_EQ(native->Calls()[0].method, "updateMusicIsOn");
    EXPECT_EQ(native->Calls()[0].arguments, (engine::native::Arguments{false}));
}

TEST_F(AnalyticsFlow, EachHintReportsItselfWhenItAppears) {
    // A first game (the hint flag unset) in which only the holder can take the last shape:
    // no 3 x 3 square fits and no line is full.
    Store().SetInt("INITIAL_TUTORIAL_SHOWN_PREFS", 0);
    std::vector<std::string> picture;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) {
            // Row 0 becomes "#..#..#..", row 1 "..#..#..#" and row 2 ".#..#..#.". Any three
            // neighbouring cells in a row hold one filled cell, and a row has just three filled
            // cells out of nine.
            row += (r + c) % 3 == 0 ? '#' : '.';
        }
        picture.push_back(row);
    }
    Store().SetString("GAME_SESSION_DATA_PREF", Record(picture, {18}, -1, 12, 40));
    Start();
    Click("PlayButton");
    // Long enough for both hints to appear; each must have reported exactly once by then.
    Seconds(3.f);
    EXPECT_EQ(Count("SafeBoxTutorialShow"), 1);
    EXPECT_EQ(Count("InstructionShow"), 1);
}

}  // namespace
}  // namespace gridlet::analytics
