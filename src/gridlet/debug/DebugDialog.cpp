/*
 * Gives testers shortcuts to the game-over and best-score screens without playing a game to its
 * end. Built supplies the services that the handlers work through; OnEnable connects the buttons
 * and OnDisable disconnects them. Every handler passes an IsOpen check before it acts, so a click
 * before Built or after the dialog's removal was requested has no effect. The full game-over run
 * is handed to the scope of the game screen it opens, so it does not need this dialog to stay
 * alive.
 */
#include "gridlet/debug/DebugDialog.h"

#include <stdexcept>
#include <utility>

#include "engine/di/LifetimeScope.h"

#include "engine/async/Waits.h"
#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/InGameBestScore.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/SettingsDialog.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::debug {

using common::GameOverScreenConfig;
using screens::ScreenService;

DebugDialog::DebugDialog(Parts parts)
    : _closeButton(parts.closeButton),
      _showGameOverScreen(parts.showGameOverScreen),
      _showGameOverBestScreen(parts.showGameOverBestScreen),
      _startGameOverFlow(parts.startGameOverFlow),
      _showNewBestAlert(parts.showNewBestAlert) {}

void DebugDialog::Built(ScreenService& screenService,
                        common::GamesEventsHolder& gamesEventsHolder) {
    _screenService = &screenService;
    _gamesEventsHolder = &gamesEventsHolder;
}

GameOverScreenConfig DebugDialog::GetConfig(int score, int bestScore) const {
    ScreenService* screenService = _screenService;
    // Captures the service pointer by value and not this: the callbacks run from the game-over
    // screen, when the dialog that made them may already be gone.
    auto close = [screenService] {
        if (screenService != nullptr) {
            screenService->RemoveScreen<screens::GameOverScreen>();
        }
    };
    return GameOverScreenConfig(score, bestScore, close, close);
}

void DebugDialog::OnEnable() {
    // Pairing each button with a member function lets one loop do the null check for all of them.
    // The array is local to this call, so the listener below copies the handler instead of
    // referring to the array.
    const std::pair<engine::ui::Button*, void (DebugDialog::*)()> handlers[] = {
        {_closeButton.Get(), &DebugDialog::OnClose},
        {_showGameOverScreen.Get(), &DebugDialog::OnShowGameOverScreen},
        {_showGameOverBestScreen.Get(), &DebugDialog::OnShowGameOverBestScreen},
        {_startGameOverFlow.Get(), &DebugDialog::OnStartGameOverFlow},
        {_showNewBestAlert.Get(), &DebugDialog::OnShowNewBestAlert}};
    for (auto [button, handler] : handlers) {
        if (button != nullptr) {
            button->OnClick().AddListener([this, handler] { (this->*handler)(); });
        }
    }
}

void DebugDialog::OnDisable() {
    // Without this, disabling and enabling the dialog again would add second listeners and one
    // click would run its handler twice. It clears all listeners of a button, including any added
    // elsewhere.
    for (auto* button :
         {_closeButton.Get(), _showGameOverScreen.Get(), _showGameOverBestScreen.Get(),
          _startGameOverFlow.Get(), _showNewBestAlert.Get()}) {
        if (button != nullptr) {
            button->OnClick().RemoveAllListeners();
        }
    }
}

// Once its removal has been requested the dialog's buttons do nothing, as the screens do.
bool DebugDialog::IsOpen() const {
    return _screenService != nullptr && _screenService->IsOpen(this);
}

void DebugDialog::OnClose() {
    if (IsOpen()) {
        _screenService->RemoveScreen<DebugDialog>();
    }
}

void DebugDialog::ShowGameOverScreen(int score) {
    if (!IsOpen()) {
        return;
    }
    _screenService->CreateScreen<screens::GameOverScreen>(true)->Init(GetConfig(score, BEST_SCORE));
    _screenService->RemoveScreen<DebugDialog>();
}

void DebugDialog::OnShowGameOverScreen() {
    ShowGameOverScreen(ORDINARY_SCORE);
}

void DebugDialog::OnShowGameOverBestScreen() {
    // 2890 is above the fixed best of 2450, so this gives the record case; the ordinary button
    // passes 1220, which is below it.
    ShowGameOverScreen(RECORD_SCORE);
}

void DebugDialog::OnStartGameOverFlow() {
    if (!IsOpen()) {
        return;
    }
    // Held in a local so that the later removals do not read a member of the dialog after its own
    // removal has been requested.
    ScreenService& screenService = *_screenService;
    // Starts the game before anything is removed: if it throws, the removals are skipped and the
    // dialog stays open.
    StartDebugGameOver();
    screenService.RemoveScreen<DebugDialog>();
    screenService.RemoveScreen<screens::MainScreen>();
    // Reached from the settings dialog: nothing of the main screen stays over the game.
    screenService.RemoveScreen<screens::SettingsDialog>();
}

void DebugDialog::OnShowNewBestAlert() {
    if (!IsOpen()) {
        return;
    }
    _screenService->CreateScreen<screens::InGameBestScoreScreen>(true)->Init();
    _screenService->RemoveScreen<screens::InGameBestScoreScreen>();
}

void DebugDialog::StartDebugGameOver() {
    auto* game = _screenService->CreateScreen<screens::UniversalGameScreen>(true);
    game->Bootstrap(common::InGameScreen::Debug);
    auto* scope = game->GetObject().GetComponent<engine::di::LifetimeScope>();
    // The run must be owned by the game screen's own container, so a missing one is an error and
    // not a reason to spawn the work elsewhere.
    if (scope == nullptr || scope->GetContainer() == nullptr) {
        throw std::logic_error("The debug game-over run needs the game screen's own scope.");
    }
    engine::async::ScopeWork& work = scope->GetContainer()->Work();
    work.Spawn(EndGameLater_async(
        std::make_unique<screens::GameOverFlow>(*_screenService, *_gamesEventsHolder, work),
        GetConfig(ORDINARY_SCORE, BEST_SCORE)));
}

// Static, with both arguments taken by value, so the coroutine itself owns the flow and the config
// across its waits. References, or a use of this, could dangle once the dialog is gone.
engine::async::Task<> DebugDialog::EndGameLater_async(std::unique_ptr<screens::GameOverFlow> flow,
                                                      GameOverScreenConfig config) {
    co_await engine::async::Delay(GAME_OVER_DELAY);
    co_await flow->Flow_async(
        screens::GameOverFlowConfig(NO_MORE_MOVES_DURATION, std::move(config)));
}

}  // namespace gridlet::debug
