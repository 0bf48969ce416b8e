#pragma once

#include "gridlet/common/GameOverScreenConfig.h"
#include "gridlet/common/InGameScreen.h"
#include "gridlet/common/Observables.h"

namespace gridlet::common {

/// The application-wide hub through which screens, dialogs and the game flow announce what the
/// player did and which screen appeared. One instance lives in the application scope; the
/// announcers and the analytics observers that listen never know each other. Announcing never
/// changes the lists, and an announcement made before a listener subscribed is not replayed.
class GamesEventsHolder {
  public:
    GamesEventsHolder() = default;
    GamesEventsHolder(const GamesEventsHolder&) = delete;
    GamesEventsHolder& operator=(const GamesEventsHolder&) = delete;

    Event<bool> MainScreen_PlayButton_Pressed;  // isNewGame
    Event<> MainScreen_SettingsButton_Pressed;
    Event<InGameScreen> MainScreen_Show_Event;         // from where it is shown
    Event<InGameScreen, bool> GameSessionStart_Event;  // placement, isNewGame
    Event<InGameScreen> GameSessionFinish_Event;       // placement
    Event<InGameScreen, bool> GameScreen_Show_Event;   // from where, isNewGame
    Event<> GameScreen_HomeButton_Pressed;
    Event<> GameScreen_PauseButton_Pressed;
    Event<> SettingsScreen_Show_Event;
    Event<> SettingsScreen_RateApp_Pressed;
    Event<> SettingsScreen_Feedback_Pressed;
    Event<> SettingsScreen_Close_Pressed;
    Event<> RestartConfirmationScreen_RestartButton_Pressed;
    Event<bool> GameOverScreen_RestartButton_Pressed;  // isBestScore
    Event<bool> GameOverScreen_HomeButton_Pressed;     // isBestScore
    Event<> GameOverScreen_NoMoreMoves_Show_Event;
    Event<GameOverScreenConfig> GameOverScreen_Show_Event;
};

}  // namespace gridlet::common
