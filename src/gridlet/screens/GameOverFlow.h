#pragma once

#include "engine/async/Task.h"
#include "gridlet/screens/GameOverScreenConfig.h"

namespace gridlet::screens {

class GamesEventsHolder;
class ScreenService;

/// How long the no-more-moves alert stays, and what the game-over screen then shows.
struct GameOverFlowConfig {
    /// Throws std::invalid_argument for a negative or not-a-number duration.
    GameOverFlowConfig(float noMoreMoveDuration,
                       screens::GameOverScreenConfig gameOverScreenConfig);

    float NoMoreMoveDuration;  // seconds of scaled game time
    screens::GameOverScreenConfig GameOverScreenConfig;
};

/// The two stages of a game's end: the no-more-moves alert, then the game-over screen.
class GameOverFlow {
  public:
    GameOverFlow(ScreenService& screenService, GamesEventsHolder& gamesEventsHolder);
    GameOverFlow(const GameOverFlow&) = delete;
    GameOverFlow& operator=(const GameOverFlow&) = delete;

    /// Fire and forget. The alert opens inside this call; after the configured time the alert
    /// is removed and the game-over screen opens, initialised with the screen configuration.
    /// The flow needs only the application-wide services: it goes on if this object is
    /// destroyed meanwhile. A failure ends it and goes to the handler of unobserved failures.
    void StartFlow(GameOverFlowConfig config);

  private:
    static engine::async::Task<> RunAsync(ScreenService& screenService,
                                          GamesEventsHolder& gamesEventsHolder,
                                          GameOverFlowConfig config);

    ScreenService& _screenService;
    GamesEventsHolder& _gamesEventsHolder;
};

}  // namespace gridlet::screens
