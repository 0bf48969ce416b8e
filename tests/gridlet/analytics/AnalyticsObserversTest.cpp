/*
 * Checks the analytics observers one by one, without the application around them. A test starts an
 * observer, invokes events on the hub or another source, and compares the lines kept by a
 * recording log. The first two tests cover the plain lookups behind the event parameters:
 * placement labels and score intervals. Counters and session time pass through the preference
 * store, so the tests that imitate a restart replace the observer or the store and expect the
 * numbers to carry on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AnalyticsTestDoubles.h"
#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "fixtures/TempDataDirectory.h"
#include "gridlet/analytics/AnalyticLoggingData.h"
#include "gridlet/analytics/GameScreenObservers.h"
#include "gridlet/analytics/NavigationObservers.h"
#include "gridlet/analytics/Placements.h"
#include "gridlet/analytics/SessionObservers.h"
#include "gridlet/screens/Startup.h"

namespace gridlet::analytics {
namespace {

using common::GameOverScreenConfig;
using common::GamesEventsHolder;
using common::InGameScreen;
using fixtures::RecordingLoggingService;

TEST(AnalyticsPlacements, EachTableLabelsOnlyItsOwnScreens) {
    using T = PlacementTable;
    // The columns follow the order of the checks in the loop below, and nullptr means that the
    // table has no label for the screen.
    struct Row {
        InGameScreen screen;
        const char* m;
        const char* g;
        const char* s;
        const char* f;
        const char* p;
    };
    // One screen may have different names in different tables: the restart confirmation is
    // "PauseDialog" when a session starts or finishes but "RestartConfirmation" for the support
    // channel. Merging the tables would change what is sent.
    const Row rows[] = {
        {InGameScreen::AppOpen, "AppOpen", nullptr, nullptr, nullptr, nullptr},
        {InGameScreen::Main, nullptr, "MainScreen", "MainScreen", nullptr, "MainScreen"},
        {InGameScreen::Settings, nullptr, nullptr, nullptr, nullptr, "Settings"},
        {InGameScreen::GamePlay, "GameScreen", nullptr, nullptr, nullptr, "GameScreen"},
        {InGameScreen::Pause, nullptr, "PauseDialog", nullptr, nullptr, "PauseDialog"},
        {InGameScreen::ConfirmationRestart, nullptr, nullptr, "PauseDialog", "PauseDialog",
         "RestartConfirmation"},
        {InGameScreen::OutOfMoves, nullptr, nullptr, nullptr, nullptr, "NoMoreMovesToast"},
        {InGameScreen::GameOver, "GameOverDialog", "GameOverDialog", "GameOverDialog",
         "GameOverDialog", "GameOverDialog"},
        {InGameScreen::GameOverNewRecord, "GameOverNewRecordDialog", "NewRecordDialog",
         "NewRecordDialog", "NewRecordDialog", "GameOverNewRecordDialog"},
        {InGameScreen::Debug, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    // A missing label becomes "-", which no label uses, so an absent label can't pass for an empty
    // one.
    auto text = [](std::optional<std::string> label) { return label.value_or("-"); };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.screen));
        EXPECT_EQ(text(PlacementLabel(T::MainScreenShow, row.screen)), row.m ? row.m : "-");
        EXPECT_EQ(text(PlacementLabel(T::GameScreenShow, row.screen)), row.g ? row.g : "-");
        EXPECT_EQ(text(PlacementLabel(T::SessionStart, row.screen)), row.s ? row.s : "-");
        EXPECT_EQ(text(PlacementLabel(T::SessionFinish, row.screen)), row.f ? row.f : "-");
        EXPECT_EQ(text(PlacementLabel(T::SupportPlacement, row.screen)), row.p ? row.p : "-");
    }
}

TEST(AnalyticsPlacements, ScoreIntervalsHaveInclusiveUpperBounds) {
    // Both sides of each border are listed: 100 is still "0-100" and 101 is already "101-500".
    // Negative scores fall into the lowest interval, and the largest int into the open one at the
    // top.
    const std::pair<int, const char*> cases[] = {
        {-5, "0-100"},          {0, "0-100"},           {100, "0-100"},
        {101, "101-500"},       {500, "101-500"},       {501, "501-1000"},
        {1000, "501-1000"},     {1001, "1001-3000"},    {3000, "1001-3000"},
        {3001, "3001-5000"},    {5000, "3001-5000"},    {5001, "5001-10000"},
        {10000, "5001-10000"},  {10001, "10001-20000"}, {20000, "10001-20000"},
        {20001, "20001-30000"}, {30000, "20001-30000"}, {30001, "30001-50000"},
        {50000, "30001-50000"}, {50001, "50001+"},      {2147483647, "50001+"},
    };
    for (const auto& [score, label] : cases) {
        EXPECT_EQ(ScoreInterval(score), label) << score;
    }
}

/// An engine with a preference store on a fresh directory, and the hub.
class AnalyticsObservers : public ::testing::Test {
  protected:
    AnalyticsObservers() {
        engine.GetLog().SetEchoToStderr(false);
        // The counters live in the engine's store, so it has to be in place before an observer
        // reads or writes them.
        engine.SetSystem(
            std::make_shared<engine::storage::PreferenceStore>(data.Path(), engine.GetLog()));
    }
    // Runs the engine in steps of a tenth of a second. Adding 0.5 rounds to the nearest step: 30.9
    // seconds must be 309 steps, and plain truncation could lose one to float error.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) {
            engine.Step(0.1f);
        }
    }

    // Declared before the engine, so it is destroyed after it and the directory outlasts the store
    // that the engine holds.
    fixtures::TempDataDirectory data;
    engine::core::Engine engine;
    GamesEventsHolder hub;
    RecordingLoggingService log;
};

TEST_F(AnalyticsObservers, HubAnnouncementsBecomeTheirEvents) {
    MainScreenShowObserverLogging mainShow(log, hub);
    MainScreenClickObserverLogging mainClick(log, hub);
    SettingsDialogObserverLogging settings(log, hub);
    GameScreenShowObserverLogging gameShow(log, hub);
    GameScreenButtonsObserverLogging gameButtons(log, hub);
    GameSessionStartObserverLogging sessionStart(log, hub);
    // This observer subscribes in Initialize; the others in this test do so in Start.
    mainShow.Initialize();
    for (engine::di::IStartable* s : std::initializer_list<engine::di::IStartable*>{
             &mainClick, &settings, &gameShow, &gameButtons, &sessionStart}) {
        s->Start();
    }
    struct Case {
        std::function<void()> trigger;
        const char* expected;  // nullptr: nothing is sent
    };
    // Covers both outcomes: a screen with a label in the event's table sends one line, while one
    // without a label, such as Debug for the game screen, sends nothing at all rather than an
    // event with an empty placement.
    const Case cases[] = {
        {[&] { hub.MainScreen_Show_Event.Invoke(InGameScreen::AppOpen); },
         "MainScreenShow {\"placement\":\"AppOpen\"}"},
        {[&] { hub.MainScreen_Show_Event.Invoke(InGameScreen::GameOverNewRecord); },
         "MainScreenShow {\"placement\":\"GameOverNewRecordDialog\"}"},
        {[&] { hub.MainScreen_Show_Event.Invoke(InGameScreen::Main); }, nullptr},
        {[&] { hub.MainScreen_PlayButton_Pressed.Invoke(false); },
         "MainScreenPlayClick {\"newGame\":\"False\"}"},
        {[&] { hub.MainScreen_SettingsButton_Pressed.Invoke(); }, "MainScreenSettingsClick"},
        {[&] { hub.SettingsScreen_Show_Event.Invoke(); }, "SettingsScreenShow"},
        {[&] { hub.SettingsScreen_RateApp_Pressed.Invoke(); }, "SettingsRateAppClick"},
        {[&] { hub.SettingsScreen_Feedback_Pressed.Invoke(); }, "SettingsSendFeedbackClick"},
        {[&] { hub.SettingsScreen_Close_Pressed.Invoke(); }, "SettingsCrossClick"},
        {[&] { hub.GameScreen_Show_Event.Invoke(InGameScreen::Pause, true); },
         "GameScreenShow {\"placement\":\"PauseDialog\",\"newGame\":\"True\"}"},
        {[&] { hub.GameScreen_Show_Event.Invoke(InGameScreen::GameOverNewRecord, true); },
         "GameScreenShow {\"placement\":\"NewRecordDialog\",\"newGame\":\"True\"}"},
        {[&] { hub.GameScreen_Show_Event.Invoke(InGameScreen::Debug, true); }, nullptr},
        {[&] { hub.GameSessionStart_Event.Invoke(InGameScreen::ConfirmationRestart, true); },
         "GameSessionStart {\"placement\":\"PauseDialog\",\"newGame\":\"True\"}"},
        {[&] { hub.GameSessionStart_Event.Invoke(InGameScreen::Debug, false); }, nullptr},
        {[&] { hub.GameScreen_HomeButton_Pressed.Invoke(); }, "GameScreenHomeClick"},
        {[&] { hub.GameScreen_PauseButton_Pressed.Invoke(); }, "GameScreenPauseClick"},
    };
    for (const Case& c : cases) {
        // Cleared before each trigger, so a line belongs to the case that caused it and a stray
        // second event fails the comparison.
        log.events.clear();
        c.trigger();
        if (c.expected == nullptr) {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(log.events.empty()) << log.events.front();
        } else {
            EXPECT_EQ(log.events, std::vector<std::string>{c.expected});
        }
    }

    // Disposed observers send nothing.
    mainShow.Dispose();
    // Only three observers are disposed here, and just their own events are invoked next; the
    // others are still listening until the end of the test.
    mainClick.Dispose();
    gameButtons.Dispose();
    log.events.clear();
    hub.MainScreen_Show_Event.Invoke(InGameScreen::AppOpen);
    hub.MainScreen_PlayButton_Pressed.Invoke(true);
    hub.GameScreen_HomeButton_Pressed.Invoke();
    EXPECT_TRUE(log.events.empty());
    settings.Dispose();
    gameShow.Dispose();
    sessionStart.Dispose();
}

TEST_F(AnalyticsObservers, BackKeyIsReported) {
    screens::BackPressNotifierService back;
    BackPressObserverLogging observer(back, log);
    observer.Start();
    back.OnBackPressed.Invoke();
    observer.Dispose();
    // This second press comes after Dispose, so the single line expected below also proves that
    // the observer has let go.
    back.OnBackPressed.Invoke();
    EXPECT_EQ(log.events, std::vector<std::string>{"SystemBackButtonClick"});
}

// Play time is 30.9 seconds in the first run and 10.5 in the second, 41.4 in all, sent as "41".
// Cutting each part to whole seconds would give 40, so the stored time has to keep its fraction.
// The 5, 7 and 2 seconds spent outside a game must not be added.
TEST_F(AnalyticsObservers, SessionLengthAddsUpOverHomeVisitsAndCountsNoTimeOutsideAGame) {
    auto observer = std::make_unique<GameSessionFinishObserverLogging>(log, hub);
    observer->Start();
    Seconds(5);  // on the main screen: not play time
    hub.GameSessionStart_Event.Invoke(InGameScreen::Main, true);
    Seconds(30.9f);
    // Going home stops the clock but keeps the time so far, because the same session may be
    // continued later.
    hub.GameScreen_HomeButton_Pressed.Invoke();
    // Main has no label in the finish table, so this neither sends an event nor clears the stored
    // time. Clearing it would leave only the 10.5 seconds of the second run.
    hub.GameSessionFinish_Event.Invoke(InGameScreen::Main);  // not a finish placement
    EXPECT_TRUE(log.events.empty());
    Seconds(7);
    // The application ends while no game is open: nothing is added.
    observer->Dispose();
    observer.reset();

    // Next run: the stored time carries on.
    observer = std::make_unique<GameSessionFinishObserverLogging>(log, hub);
    observer->Start();
    Seconds(2);
    // The false marks a continued game, which adds to the stored time instead of starting from
    // zero.
    hub.GameSessionStart_Event.Invoke(InGameScreen::Main, false);
    Seconds(10.5f);
    hub.GameSessionFinish_Event.Invoke(InGameScreen::GameOver);
    EXPECT_EQ(log.events, std::vector<std::string>{
                              "GameSessionFinish "
                              "{\"placement\":\"GameOverDialog\",\"gameSessionLength\":\"41\"}"});
    // A reported session leaves zero behind, so the next one doesn't include its time.
    EXPECT_EQ(AnalyticLoggingData::GameSessionDuration(), 0.f);
    observer->Dispose();
}

TEST_F(AnalyticsObservers, FailingLoggerNeverSilencesTheAnnouncement) {
    GameScreenButtonsObserverLogging observer(log, hub);
    observer.Start();
    int gameHeardIt = 0;
    // Stands for the game's own handler of the same event: a failure in analytics must not keep
    // the announcement from reaching it.
    auto listener = common::Callback<>::Lambda(this, [&] { ++gameHeardIt; });
    hub.GameScreen_HomeButton_Pressed.Subscribe(listener);
    // From here on the log fails, and both presses below meet that failure.
    log.failing = true;
    hub.GameScreen_HomeButton_Pressed.Invoke();
    hub.GameScreen_HomeButton_Pressed.Invoke();
    EXPECT_EQ(gameHeardIt, 2);
    int warnings = 0;
    for (const auto& entry : engine.GetLog().Recent()) {
        warnings += entry.message.find("GameScreenButtonsObserverLogging") != std::string::npos;
    }
    // Two failures leave one warning, so a logger that keeps failing doesn't fill the log.
    EXPECT_EQ(warnings, 1);
    hub.GameScreen_HomeButton_Pressed.Unsubscribe(listener);
    observer.Dispose();
}

TEST_F(AnalyticsObservers, ComboAndStreakCarryTheMultiplier) {
    gameplay::ScoreController score;
    ComboAndScreenObserverLogging observer(score, log);
    observer.Start();
    // The last argument is the multiplier and becomes the event's "type": 3 for the combo and 2
    // for the streak. The points, 60 and 40, are not sent, and a score of type None sends nothing.
    score.ComboEvent().Invoke(gameplay::PopupScore(gameplay::ComboType::Combo, 60, 3));
    score.ComboEvent().Invoke(gameplay::PopupScore(gameplay::ComboType::Streak, 40, 2));
    score.ComboEvent().Invoke(gameplay::PopupScore(gameplay::ComboType::None, 10, 1));
    observer.Dispose();
    EXPECT_EQ(log.events, (std::vector<std::string>{"ComboDone {\"type\":\"3\"}",
                                                    "StreakDone {\"type\":\"2\"}"}));
}

TEST_F(AnalyticsObservers, RecordCountersFollowTheGameOversAndSurviveARestart) {
    auto open = GameScreenPresence([] { return true; });
    // Each game over gets a fresh observer, so whatever is remembered between calls must come from
    // the store and not from a field.
    auto gameOver = [&](int score, int best) {
        GameOverScreenObserverLogging observer(log, hub, open);
        observer.Start();
        hub.GameOverScreen_Show_Event.Invoke(GameOverScreenConfig(score, best, {}, {}));
        observer.Dispose();
    };
    // The counters after each call, as in a row and in total: 1 and 1, then 2 and 2. The lower
    // score of 1220 ends the row but keeps the total of 2. The record after the restart therefore
    // gives 1 and 3.
    gameOver(2890, 2450);  // record
    gameOver(2450, 2450);  // equal counts as a record
    gameOver(1220, 2450);
    // The program restarts: the counters are in the store.
    engine.SetSystem(
        std::make_shared<engine::storage::PreferenceStore>(data.Path(), engine.GetLog()));
    gameOver(5001, 5001);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{
                  "GameOverNewRecordDialogShow "
                  "{\"bestScore\":\"1001-3000\",\"timesInRow\":\"1\",\"times\":\"1\"}",
                  "GameOverNewRecordDialogShow "
                  "{\"bestScore\":\"1001-3000\",\"timesInRow\":\"2\",\"times\":\"2\"}",
                  "GameOverDialogShow {\"score\":\"1001-3000\",\"bestScore\":\"1001-3000\"}",
                  "GameOverNewRecordDialogShow "
                  "{\"bestScore\":\"5001-10000\",\"timesInRow\":\"1\",\"times\":\"3\"}",
              }));
}

TEST_F(AnalyticsObservers, AGameScreenThatIsLeavingCountsNothing) {
    bool isOpen = false;
    // The presence asks the lambda, which reads the local flag by reference. Changing the flag
    // later switches both observers without starting them again.
    auto leaving = GameScreenPresence([&] { return isOpen; });
    GameOverScreenObserverLogging screen(log, hub, leaving);
    GameOverButtonsObserverLogging buttons(log, hub, leaving);
    screen.Start();
    buttons.Start();
    hub.GameOverScreen_NoMoreMoves_Show_Event.Invoke();
    // A score of 10 against a best of 5 would count as a record, so the zero below shows that the
    // check for a leaving screen comes before the counters are touched.
    hub.GameOverScreen_Show_Event.Invoke(GameOverScreenConfig(10, 5, {}, {}));
    hub.GameOverScreen_HomeButton_Pressed.Invoke(true);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(AnalyticLoggingData::GameOverWithBestScoreCount(), 0);
    // The same observers now report, which proves that the silence above came from the flag and
    // not from a missing subscription.
    isOpen = true;
    hub.GameOverScreen_NoMoreMoves_Show_Event.Invoke();
    // The flag tells whether the game over was a new record: false gives the "GameOverDialog"
    // placement and true "NewRecordDialog".
    hub.GameOverScreen_RestartButton_Pressed.Invoke(false);
    hub.GameOverScreen_HomeButton_Pressed.Invoke(true);
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              "NoMoreMovesToastShow",
                              "GameOverDialogNewGameClick {\"placement\":\"GameOverDialog\"}",
                              "GameOverDialogHomeClick {\"placement\":\"NewRecordDialog\"}"}));
    screen.Dispose();
    buttons.Dispose();
}

}  // namespace
}  // namespace gridlet::analytics
