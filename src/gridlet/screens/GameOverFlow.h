#pragma once

#include "engine/async/ScopeWork.h"
#include "engine/async/Task.h"
#include "gridlet/common/GameOverScreenConfig.h"

namespace gridlet::common {
class GamesEventsHolder;
}

namespace gridlet::screens {

class ScreenService;

/// How long the no-more-moves alert stays, and what the game-over screen then shows.
struct GameOverFlowConfig {
    /// Throws std::invalid_argument for a negative or not-a-number duration.
    GameOverFlowConfig(float noMoreMoveDuration, common::GameOverScreenConfig gameOverScreenConfig);

    float NoMoreMoveDuration;  // seconds of scaled game time
    common::GameOverScreenConfig GameOverScreenConfig;
};

/// The two stages of a game's end: the no-more-moves alert, then the game-over screen. The
/// flow is work of the game screen's scope: when the game is left during the alert, the flow
/// ends there, its alert is removed and no game-over screen opens.
class GameOverFlow {
  public:
    GameOverFlow(ScreenService& screenService, common::GamesEventsHolder& gamesEventsHolder,
                 engine::async::ScopeWork& work);
    GameOverFlow(const GameOverFlow&) = delete;
    GameOverFlow& operator=(const GameOverFlow&) = delete;

    /// Spawned into the scope's work. The alert opens inside this call; after the configured
    /// time the alert is removed and the game-over screen opens, initialised with the screen
    /// configuration. A failure ends it and goes to the handler of unobserved failures.
    void StartFlow(GameOverFlowConfig config);
    /// The same flow, for a caller that awaits its end (the game-over screen is open then).
    engine::async::Task<> Flow_async(GameOverFlowConfig config);

  private:
    static engine::async::Task<> RunAsync(ScreenService& screenService,
                                          common::GamesEventsHolder& gamesEventsHolder,
                                          GameOverFlowConfig config);

    ScreenService& _screenService;
    common::GamesEventsHolder& _gamesEventsHolder;
    engine::async::ScopeWork& _work;
};

}  // namespace gridlet::screens
