#pragma once

#include "engine/di/EntryPoints.h"
#include "gridlet/analytics/ILoggingService.h"
#include "gridlet/analytics/ObserverGuard.h"
#include "gridlet/screens/GamesEventsHolder.h"

namespace gridlet::screens {
class BackPressNotifierService;
}

namespace gridlet::analytics {

/// "MainScreenShow". Subscribes when initialised, so that the first main screen of a run (announced
/// from a start step) is the first event of every run.
class MainScreenShowObserverLogging final : public engine::di::IInitializable,
                                            public engine::di::IDisposable {
  public:
    MainScreenShowObserverLogging(ILoggingService& loggingService,
                                  screens::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Initialize() override;
    void Dispose() override;

  private:
    void OnMainScreenShow(screens::InGameScreen screen);

    ILoggingService& _loggingService;
    screens::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"MainScreenShowObserverLogging"};
};

/// "MainScreenPlayClick", "MainScreenSettingsClick" and "SettingsScreenShow".
class MainScreenClickObserverLogging final : public engine::di::IStartable,
                                             public engine::di::IDisposable {
  public:
    MainScreenClickObserverLogging(ILoggingService& loggingService,
                                   screens::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Start() override;
    void Dispose() override;

  private:
    void OnPlay(bool isNewGame);
    void OnSettings();
    void OnSettingsShow();

    ILoggingService& _loggingService;
    screens::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"MainScreenClickObserverLogging"};
};

/// The settings dialog's rate, feedback and close buttons.
class SettingsDialogObserverLogging final : public engine::di::IStartable,
                                            public engine::di::IDisposable {
  public:
    SettingsDialogObserverLogging(ILoggingService& loggingService,
                                  screens::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Start() override;
    void Dispose() override;

  private:
    void OnRate();
    void OnFeedback();
    void OnClose();

    ILoggingService& _loggingService;
    screens::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"SettingsDialogObserverLogging"};
};

/// "GameScreenShow" with the game-screen placement and the new-game flag.
class GameScreenShowObserverLogging final : public engine::di::IStartable,
                                            public engine::di::IDisposable {
  public:
    GameScreenShowObserverLogging(ILoggingService& loggingService,
                                  screens::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Start() override;
    void Dispose() override;

  private:
    void OnGameScreenShow(screens::InGameScreen screen, bool isNewGame);

    ILoggingService& _loggingService;
    screens::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"GameScreenShowObserverLogging"};
};

/// The action bar's home and pause buttons.
class GameScreenButtonsObserverLogging final : public engine::di::IStartable,
                                               public engine::di::IDisposable {
  public:
    GameScreenButtonsObserverLogging(ILoggingService& loggingService,
                                     screens::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Start() override;
    void Dispose() override;

  private:
    void OnHome();
    void OnPause();

    ILoggingService& _loggingService;
    screens::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"GameScreenButtonsObserverLogging"};
};

/// "SystemBackButtonClick".
class BackPressObserverLogging final : public engine::di::IStartable,
                                       public engine::di::IDisposable {
  public:
    BackPressObserverLogging(screens::BackPressNotifierService& backPressNotifierService,
                             ILoggingService& loggingService)
        : _backPressNotifierService(backPressNotifierService), _loggingService(loggingService) {}
    void Start() override;
    void Dispose() override;

  private:
    void OnBackPressed();

    screens::BackPressNotifierService& _backPressNotifierService;
    ILoggingService& _loggingService;
    ObserverGuard _guard{"BackPressObserverLogging"};
};

}  // namespace gridlet::analytics
