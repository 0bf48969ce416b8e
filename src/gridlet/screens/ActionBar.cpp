/*
 * Connects the action bar's home and pause buttons, and the gamepad's Start button, to screen
 * changes, restarts and hints, and feeds score values to their labels. UniversalActionBarComponent
 * receives its collaborators in Build, creates the observer in Setup and disconnects it in
 * OnDestroy, so Build must come first. The observer opens the pause dialog and hands it callbacks
 * for restart and hint, guarded by a life token. ScoreComponent subscribes in Build or when
 * enabled, and unsubscribes when disabled.
 */
#include "gridlet/screens/ActionBar.h"

#include "engine/app/Input.h"
#include "engine/async/Waits.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/gameplay/RestartService.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/RestartConfirmationDialog.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::screens {

void ActionBarButtonsObserver::Enable() {
    _homeButton.OnClick().AddListener([this] { OnHome(); });
    _pauseButton.OnClick().AddListener([this] { OnPause(); });
    // An existing hook is kept, so Start is not handled twice per frame. Disable resets it, which
    // lets a later Enable connect again.
    if (!_startHook) {
        _engine = &engine::core::Engine::Current();
        _engine->System<engine::app::Input>();
        _startHook = _engine->ConnectHook(engine::core::Phase::Input, engine::app::order::kKeyInput,
                                          [this] { OnStartButton(); });
    }
}

void ActionBarButtonsObserver::Disable() {
    _homeButton.OnClick().RemoveAllListeners();
    _pauseButton.OnClick().RemoveAllListeners();
    _startHook.Reset();
}

void ActionBarButtonsObserver::OnStartButton() {
    auto& input = _engine->System<engine::app::Input>();
    if (!input.GetPadDown(engine::app::PadButton::Start)) {
        return;
    }
    // As a click of the button would: its sound, its events.
    ScreenView* top = _screenService.TopOpenScreen();
    // Start toggles: it continues when the pause dialog is on top and pauses when the game screen
    // is. With another screen on top, or none, the press is not consumed.
    if (auto* dialog = dynamic_cast<PauseDialog*>(top)) {
        input.ConsumePadDown(engine::app::PadButton::Start);
        if (engine::ui::Button* button = dialog->ContinueButton()) {
            button->OnClick().Invoke();
        }
    } else if (dynamic_cast<UniversalGameScreen*>(top) != nullptr) {
        input.ConsumePadDown(engine::app::PadButton::Start);
        // Goes through the button's listeners and so reaches OnPause with all its checks.
        _pauseButton.OnClick().Invoke();
    }
}

void ActionBarButtonsObserver::OnHome() {
    // A second press during the slide-out would open a second main screen.
    if (_screenService.GetScreenFromOpened<UniversalGameScreen>() == nullptr) {
        return;
    }
    _gamesEventsHolder.GameScreen_HomeButton_Pressed.Invoke();
    _screenService.RemoveScreen<UniversalGameScreen>();
    _gamesEventsHolder.MainScreen_Show_Event.Invoke(common::InGameScreen::GamePlay);
    _screenService.CreateScreen<MainScreen>(true);
}

void ActionBarButtonsObserver::OnPause() {
    // Not while the game screen slides out (it would open over the main screen), nor a second
    // dialog over one already open.
    if (_screenService.GetScreenFromOpened<UniversalGameScreen>() == nullptr ||
        _screenService.GetScreenFromOpened<PauseDialog>() != nullptr ||
        _screenService.GetScreenFromOpened<RestartConfirmationDialog>() != nullptr) {
        return;
    }
    _gamesEventsHolder.GameScreen_PauseButton_Pressed.Invoke();
    PauseDialog* dialog = _screenService.CreateScreen<PauseDialog>(true);
    // The dialogs outlive nothing of the game screen: a restart confirmed after the action bar
    // is gone does nothing.
    dialog->Install(
        [alive = std::weak_ptr<char>(_lifeToken), this] {
            if (!alive.expired()) {
                OnGameRestart();
            }
        },
        [alive = std::weak_ptr<char>(_lifeToken), this,
         closing = engine::scene::Weak<ScreenView>(dialog)] {
            // The dialog is passed weakly, so that OnHint can notice when it is gone without
            // keeping it alive.
            if (!alive.expired()) {
                OnHint(closing);
            }
        });
}

// Requests a hint once the pause dialog has disappeared. Without a hint service or running work
// the request is dropped.
void ActionBarButtonsObserver::OnHint(engine::scene::Weak<ScreenView> dialog) {
    if (_hintService == nullptr || _work == nullptr || _work->Ended()) {
        return;
    }
    // The scope's work ends with the game screen: nothing resumes after Home.
    _work->Spawn([](engine::scene::Weak<ScreenView> closing,
                    interaction::HintService& hints) -> engine::async::Task<> {
        // Checks once per frame until the weak handle is empty, so the hint is not requested while
        // the dialog still exists.
        while (closing) {
            co_await engine::async::NextFrame();
        }
        hints.RequestHint();
    }(std::move(dialog), *_hintService));
}

void ActionBarButtonsObserver::OnGameRestart() {
    _gameRestartService.Restart(common::InGameScreen::ConfirmationRestart);
    _screenService.RemoveScreen<RestartConfirmationDialog>();
    _gameSessionDataLoadService.OnGameSessionFinished();
}

void UniversalActionBarComponent::Build(
    ScreenService& screenService, gameplay::GameRestartService& gameRestartService,
    persistence::GameSessionDataLoadService& gameSessionDataLoadService,
    common::GamesEventsHolder& gamesEventsHolder, interaction::HintService& hintService,
    engine::async::ScopeWork& work) {
    // Only addresses are kept, so all six collaborators must outlive this component.
    _screenService = &screenService;
    _gameRestartService = &gameRestartService;
    _gameSessionDataLoadService = &gameSessionDataLoadService;
    _gamesEventsHolder = &gamesEventsHolder;
    _hintService = &hintService;
    _work = &work;
}

void UniversalActionBarComponent::Setup() {
    // Checking one pointer is enough, because Build sets all of them together.
    if (_screenService == nullptr) {
        throw std::logic_error("The action bar was set up before its collaborators were supplied.");
    }
    _buttonsObserver = std::make_unique<ActionBarButtonsObserver>(
        *_homeButton, *_pauseButton, *_screenService, *_gameRestartService,
        *_gameSessionDataLoadService, *_gamesEventsHolder, _hintService, _work);
    _buttonsObserver->Enable();
}

void UniversalActionBarComponent::OnDestroy() {
    // There is no observer if Setup was not reached or threw. Otherwise its listeners and hook,
    // which capture a raw pointer to it, are removed while it still exists.
    if (_buttonsObserver) {
        _buttonsObserver->Disable();
    }
}

void ScoreComponent::Build(gameplay::IScoreController& scoreController) {
    _scoreController = &scoreController;
    Connect();
}

// Both values call a new subscriber at once: enabled again, the labels catch up.
void ScoreComponent::OnEnable() {
    // Enabling may come before Build has supplied the controller; Build then makes the connection
    // itself.
    if (_scoreController != nullptr) {
        Connect();
    }
}

void ScoreComponent::OnDisable() {
    // Resetting also makes the handles test as empty, which Connect relies on to subscribe again.
    _onScore.Reset();
    _onBestScore.Reset();
}

void ScoreComponent::Connect() {
    // Each subscription is checked separately, so Build and OnEnable can both call this, in either
    // order, without connecting a label twice.
    if (!_onScore) {
        _onScore = _scoreController->Score().Connect(this, &ScoreComponent::OnScore);
    }
    if (!_onBestScore) {
        _onBestScore = _scoreController->BestScore().Connect(this, &ScoreComponent::OnBestScore);
    }
}

}  // namespace gridlet::screens
