/*
 * Declares the observer that links settings and game events to the support logger, driven by the
 * container through its initialize, start and dispose interfaces.
 */
#pragma once

#include <vector>

#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "gridlet/analytics/Logger.h"
#include "gridlet/analytics/ObserverGuard.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/persistence/SettingDataPreferences.h"

namespace gridlet::analytics {

/// Keeps the native support channel told where the player is and how the two switches stand.
class AppOpenObserverLoggingSupport final : public engine::di::IInitializable,
                                            public engine::di::IStartable,
                                            public engine::di::IDisposable {
  public:
    AppOpenObserverLoggingSupport(ILoggerSupport& loggerSupport,
                                  persistence::ISettingsData& settingsData,
                                  common::GamesEventsHolder& gamesEventsHolder)
        : _loggerSupport(loggerSupport),
          _settingsData(settingsData),
          _gamesEventsHolder(gamesEventsHolder) {}
    void Initialize() override;
    void Start() override;
    void Dispose() override;

  private:
    void SendPlacement(common::InGameScreen screen);
    void OnMusic(bool isOn);
    void OnSound(bool isOn);
    void OnMainScreenShow(common::InGameScreen);
    void OnSettingsShow();
    void OnGameScreenShow(common::InGameScreen, bool);
    void OnPause();
    void OnNoMoreMoves();
    void OnGameOverShow(common::GameOverScreenConfig config);

    // Held by reference and not owned: the logger, settings and event holder must outlive this
    // object, since handlers use them whenever an event fires.
    ILoggerSupport& _loggerSupport;
    persistence::ISettingsData& _settingsData;
    common::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"AppOpenObserverLoggingSupport"};
    // Filled by Start and emptied by Dispose. Declared last, so it is destroyed first: the
    // subscriptions go while the guard and the references used by the handlers still exist.
    std::vector<engine::core::Subscription> _subscriptions;
};

}  // namespace gridlet::analytics
