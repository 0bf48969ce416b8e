#pragma once

#include "gridlet/common/Observables.h"
#include "gridlet/screens/GameOverScreenConfig.h"
#include "gridlet/screens/InGameScreen.h"

namespace gridlet::screens {

/// The application-wide hub through which screens, dialogs and the game flow announce what the
/// player did and which screen appeared. One instance lives in the application scope; the
/// announcers and the analytics observers that listen never know each other. Announcing never
/// changes the lists, and an announcement made before a listener subscribed is not replayed.
class GamesEventsHolder {
  public:
    GamesEventsHolder() = default;
    GamesEventsHolder(const GamesEventsHolder&) = delete;
    GamesEventsHolder& operator=(const GamesEventsHolder&) = delete;

    common::Event<bool> MainScreen_PlayButton_Pressed;  // isNewGame
    common::Event<> MainScreen_SettingsButton_Pressed;
    common::Event<InGameScreen> MainScreen_Show_Event;         // from where it is shown
    common::Event<InGameScreen, bool> GameSessionStart_Event;  // placement, isNewGame
    common::Event<InGameScreen> GameSessionFinish_Event;       // placement
    common::Event<InGameScreen, bool> GameScreen_Show_Event;   // from where, isNewGame
    common::Event<> GameScreen_HomeButton_Pressed;
    common::Event<> GameScreen_PauseButton_Pressed;
    common::Event<> SettingsScreen_Show_Event;
    common::Event<> SettingsScreen_RateApp_Pressed;
    common::Event<> SettingsScreen_Feedback_Pressed;
    common::Event<> SettingsScreen_Close_Pressed;
    common::Event<> RestartConfirmationScreen_RestartButton_Pressed;
    common::Event<bool> GameOverScreen_RestartButton_Pressed;  // isBestScore
    common::Event<bool> GameOverScreen_HomeButton_Pressed;     // isBestScore
    common::Event<> GameOverScreen_NoMoreMoves_Show_Event;
    common::Event<GameOverScreenConfig> GameOverScreen_Show_Event;
};

}  // namespace gridlet::screens
