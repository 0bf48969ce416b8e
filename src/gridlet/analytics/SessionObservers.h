#pragma once

#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "gridlet/analytics/ILoggingService.h"
#include "gridlet/analytics/ObserverGuard.h"
#include "gridlet/common/GamesEventsHolder.h"

namespace gridlet::analytics {

/// "GameSessionStart" with the session-start placement and the new-game flag.
class GameSessionStartObserverLogging final : public engine::di::IStartable,
                                              public engine::di::IDisposable {
  public:
    GameSessionStartObserverLogging(ILoggingService& loggingService,
                                    common::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Start() override;
    void Dispose() override;

  private:
    void OnSessionStart(common::InGameScreen screen, bool isNewGame);

    ILoggingService& _loggingService;
    common::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"GameSessionStartObserverLogging"};
    engine::core::Subscription _onSessionStart;
};

/// "GameSessionFinish" with the play time of the session, summed over home visits and runs in
/// the stored duration.
class GameSessionFinishObserverLogging final : public engine::di::IStartable,
                                               public engine::di::IDisposable {
  public:
    GameSessionFinishObserverLogging(ILoggingService& loggingService,
                                     common::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Start() override;
    void Dispose() override;

  private:
    void OnSessionStart(common::InGameScreen screen, bool isNewGame);
    void OnSessionFinish(common::InGameScreen screen);
    void OnHome();
    void PauseTracking();

    ILoggingService& _loggingService;
    common::GamesEventsHolder& _gamesEventsHolder;
    /// Engine time when the open tracking period began; 0 when none is open.
    float _gameScreenOpenTime = 0;
    bool _isTracking = false;
    ObserverGuard _guard{"GameSessionFinishObserverLogging"};
    engine::core::Subscription _onSessionStart;
    engine::core::Subscription _onSessionFinish;
    engine::core::Subscription _onHome;
};

}  // namespace gridlet::analytics
