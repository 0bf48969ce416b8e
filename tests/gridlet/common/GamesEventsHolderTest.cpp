/*
 * Exercises the hub that carries the screens' announcements and the small config object sent with
 * its game-over event. The first test raises the events with no listener attached, the second
 * follows one callback through a double subscription and a single removal, and the third compares
 * two scores to see which screen type they give. The tests share no state, since each builds its
 * own hub or configs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gridlet/common/GameOverScreenConfig.h"
#include "gridlet/common/GamesEventsHolder.h"

using namespace gridlet::common;

TEST(GamesEventsHolder, AnnouncementsWithoutListenersDoNothing) {
    GamesEventsHolder hub;
    EXPECT_NO_THROW({
        hub.MainScreen_PlayButton_Pressed.Invoke(true);
        hub.MainScreen_SettingsButton_Pressed.Invoke();
        hub.MainScreen_Show_Event.Invoke(InGameScreen::AppOpen);
        hub.GameSessionStart_Event.Invoke(InGameScreen::Main, true);
        hub.GameSessionFinish_Event.Invoke(InGameScreen::GameOver);
        hub.GameScreen_Show_Event.Invoke(InGameScreen::Pause, false);
        hub.GameScreen_HomeButton_Pressed.Invoke();
        hub.GameScreen_PauseButton_Pressed.Invoke();
        hub.SettingsScreen_Show_Event.Invoke();
        hub.SettingsScreen_RateApp_Pressed.Invoke();
        hub.SettingsScreen_Feedback_Pressed.Invoke();
        hub.SettingsScreen_Close_Pressed.Invoke();
        hub.RestartConfirmationScreen_RestartButton_Pressed.Invoke();
        hub.GameOverScreen_RestartButton_Pressed.Invoke(false);
        hub.GameOverScreen_HomeButton_Pressed.Invoke(true);
        hub.GameOverScreen_NoMoreMoves_Show_Event.Invoke();
        hub.GameOverScreen_Show_Event.Invoke(GameOverScreenConfig(1, 2, nullptr, nullptr));
    });
}

TEST(GamesEventsHolder, ListenerSubscribedTwiceIsCalledTwicePerAnnouncement) {
    GamesEventsHolder hub;
    std::vector<int> scores;
    // Kept in a variable so that the callback passed to Unsubscribe below equals the one
    // subscribed.
    const auto listener = Callback<GameOverScreenConfig>::Lambda(
        &scores, [&](GameOverScreenConfig config) { scores.push_back(config.Score); });
    hub.GameOverScreen_Show_Event.Subscribe(listener);
    hub.GameOverScreen_Show_Event.Subscribe(listener);

    hub.GameOverScreen_Show_Event.Invoke(GameOverScreenConfig(2890, 2450, nullptr, nullptr));
    EXPECT_EQ(scores, (std::vector<int>{2890, 2890}));

    // Removes one of the two entries, not both, so the next announcement adds a single 7 to the
    // two 2890s.
    hub.GameOverScreen_Show_Event.Unsubscribe(listener);
    hub.GameOverScreen_Show_Event.Invoke(GameOverScreenConfig(7, 9, nullptr, nullptr));
    EXPECT_EQ(scores, (std::vector<int>{2890, 2890, 7}));
}

TEST(GameOverScreenConfig, ReachingTheBestScoreCountsAsANewRecord) {
    struct Case {
        int score;
        int bestScore;
        InGameScreen type;
    };
    // 10 against 20 stays an ordinary game over. 20 against 20 is the boundary: a tie already
    // counts as a record, just as 2890 over 2450 does.
    for (const Case& c :
         {Case{10, 20, InGameScreen::GameOver}, Case{20, 20, InGameScreen::GameOverNewRecord},
          Case{2890, 2450, InGameScreen::GameOverNewRecord}}) {
        const GameOverScreenConfig config(c.score, c.bestScore, nullptr, nullptr);
        EXPECT_EQ(config.GameOverScreenType(), c.type) << c.score << " vs " << c.bestScore;
        EXPECT_EQ(config.IsBestScore(), c.type == InGameScreen::GameOverNewRecord);
    }
}
