#include "gridlet/screens/ActionBar.h"

#include "gridlet/gameplay/RestartService.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/screens/GamesEventsHolder.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::screens {

void ActionBarButtonsObserver::Enable() {
    _homeButton.OnClick().AddListener([this] { OnHome(); });
    _pauseButton.OnClick().AddListener([this] { OnPause(); });
}

void ActionBarButtonsObserver::Disable() {
    _homeButton.OnClick().RemoveAllListeners();
    _pauseButton.OnClick().RemoveAllListeners();
}

void ActionBarButtonsObserver::OnHome() {
    // A second press during the slide-out would open a second main screen.
    if (_screenService.GetScreenFromOpened<UniversalGameScreen>() == nullptr) {
        return;
    }
    _gamesEventsHolder.GameScreen_HomeButton_Pressed.Invoke();
    _screenService.RemoveScreen<UniversalGameScreen>();
    _gamesEventsHolder.MainScreen_Show_Event.Invoke(InGameScreen::GamePlay);
    _screenService.CreateScreen<MainScreen>(true);
}

void ActionBarButtonsObserver::OnPause() {
    // The pause dialog opens here once it exists; until then the press is only announced.
    _gamesEventsHolder.GameScreen_PauseButton_Pressed.Invoke();
}

void ActionBarButtonsObserver::OnGameRestart() {
    _gameRestartService.Restart(InGameScreen::ConfirmationRestart);
    _gameSessionDataLoadService.OnGameSessionFinished();
}

void UniversalActionBarComponent::Build(
    ScreenService& screenService, gameplay::GameRestartService& gameRestartService,
    persistence::GameSessionDataLoadService& gameSessionDataLoadService,
    GamesEventsHolder& gamesEventsHolder) {
    _screenService = &screenService;
    _gameRestartService = &gameRestartService;
    _gameSessionDataLoadService = &gameSessionDataLoadService;
    _gamesEventsHolder = &gamesEventsHolder;
}

void UniversalActionBarComponent::Setup() {
    if (_screenService == nullptr) {
        throw std::logic_error("The action bar was set up before its collaborators were supplied.");
    }
    _buttonsObserver = std::make_unique<ActionBarButtonsObserver>(
        *_homeButton, *_pauseButton, *_screenService, *_gameRestartService,
        *_gameSessionDataLoadService, *_gamesEventsHolder);
    _buttonsObserver->Enable();
}

void UniversalActionBarComponent::OnDestroy() {
    if (_buttonsObserver) {
        _buttonsObserver->Disable();
    }
}

void ScoreComponent::Build(gameplay::IScoreController& scoreController) {
    _scoreController = &scoreController;
    _scoreController->Score().Subscribe(this, &ScoreComponent::OnScore);
    _scoreController->BestScore().Subscribe(this, &ScoreComponent::OnBestScore);
}

void ScoreComponent::OnDisable() {
    if (_scoreController != nullptr) {
        _scoreController->Score().Unsubscribe(this, &ScoreComponent::OnScore);
        _scoreController->BestScore().Unsubscribe(this, &ScoreComponent::OnBestScore);
        _scoreController = nullptr;
    }
}

}  // namespace gridlet::screens
