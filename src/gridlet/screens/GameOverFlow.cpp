/*
 * Runs the end of a game as one coroutine: it announces and opens the alert, waits, removes the
 * alert, reports the finished session and opens the game-over screen. StartFlow spawns that
 * coroutine into the scope's work and Flow_async gives it to a caller to await; both end up in
 * RunAsync.
 */
#include "gridlet/screens/GameOverFlow.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Waits.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/NoMoreMovesAlert.h"
#include "gridlet/screens/ScreenService.h"

namespace gridlet::screens {

GameOverFlowConfig::GameOverFlowConfig(float noMoreMoveDuration,
                                       common::GameOverScreenConfig gameOverScreenConfig)
    : NoMoreMoveDuration(noMoreMoveDuration),
      GameOverScreenConfig(std::move(gameOverScreenConfig)) {
    if (!(noMoreMoveDuration >= 0)) {
        throw std::invalid_argument(
            "GameOverFlowConfig: the no-more-moves alert needs a duration of zero or more "
            "seconds.");
    }
}

GameOverFlow::GameOverFlow(ScreenService& screenService,
                           common::GamesEventsHolder& gamesEventsHolder,
                           engine::async::ScopeWork& work)
    : _screenService(screenService), _gamesEventsHolder(gamesEventsHolder), _work(work) {}

void GameOverFlow::StartFlow(GameOverFlowConfig config) {
    _work.Spawn(Flow_async(std::move(config)));
}

engine::async::Task<> GameOverFlow::Flow_async(GameOverFlowConfig config) {
    return RunAsync(_screenService, _gamesEventsHolder, std::move(config));
}

namespace {

// Removes the alert when the flow is cut off during its wait (the game was left).
struct AlertGuard {
    ScreenService& screens;
    engine::scene::Weak<ScreenView> alert;
    // Runs as well when the coroutine frame is destroyed at its co_await. The weak handle covers
    // an alert that is already gone, IsOpen one that the service no longer holds. A destructor
    // cannot await, so the removal task is let go.
    ~AlertGuard() {
        if (ScreenView* open = alert.Get(); open != nullptr && screens.IsOpen(open)) {
            engine::async::Forget(screens.DestroyScreen(open));
        }
    }
};

}  // namespace

// Static: the frame holds only the application-wide services and its own copy of the config.
engine::async::Task<> GameOverFlow::RunAsync(ScreenService& screenService,
                                             common::GamesEventsHolder& gamesEventsHolder,
                                             GameOverFlowConfig config) {
    gamesEventsHolder.GameOverScreen_NoMoreMoves_Show_Event.Invoke();
    AlertGuard guard{screenService, screenService.CreateScreen<NoMoreMovesAlert>(true)};
    co_await engine::async::Delay(config.NoMoreMoveDuration);
    // Disarms the guard before the regular removal, so that its destructor does nothing from here
    // on, even if a later step throws.
    guard.alert = nullptr;
    screenService.RemoveScreen<NoMoreMovesAlert>();
    const common::GameOverScreenConfig& screenConfig = config.GameOverScreenConfig;
    // Both events go out before the screen is created, the session's end first. The reference
    // above stays valid because the frame owns `config`.
    gamesEventsHolder.GameSessionFinish_Event.Invoke(screenConfig.GameOverScreenType());
    gamesEventsHolder.GameOverScreen_Show_Event.Invoke(screenConfig);
    screenService.CreateScreen<GameOverScreen>(true)->Init(screenConfig);
}

}  // namespace gridlet::screens
