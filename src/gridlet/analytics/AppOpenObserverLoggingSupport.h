#pragma once

#include <vector>

#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "gridlet/analytics/Logger.h"
#include "gridlet/analytics/ObserverGuard.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/screens/GamesEventsHolder.h"

namespace gridlet::analytics {

/// Keeps the native support channel told where the player is and how the two switches stand.
class AppOpenObserverLoggingSupport final : public engine::di::IInitializable,
                                            public engine::di::IStartable,
                                            public engine::di::IDisposable {
  public:
    AppOpenObserverLoggingSupport(ILoggerSupport& loggerSupport,
                                  persistence::ISettingsData& settingsData,
                                  screens::GamesEventsHolder& gamesEventsHolder)
        : _loggerSupport(loggerSupport),
          _settingsData(settingsData),
          _gamesEventsHolder(gamesEventsHolder) {}
    void Initialize() override;
    void Start() override;
    void Dispose() override;

  private:
    void SendPlacement(screens::InGameScreen screen);
    void OnMusic(bool isOn);
    void OnSound(bool isOn);
    void OnMainScreenShow(screens::InGameScreen);
    void OnSettingsShow();
    void OnGameScreenShow(screens::InGameScreen, bool);
    void OnPause();
    void OnNoMoreMoves();
    void OnGameOverShow(screens::GameOverScreenConfig config);

    ILoggerSupport& _loggerSupport;
    persistence::ISettingsData& _settingsData;
    screens::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"AppOpenObserverLoggingSupport"};
    std::vector<engine::core::Subscription> _subscriptions;
};

}  // namespace gridlet::analytics
