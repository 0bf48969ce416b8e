/*
 * Declares the listeners that report moves between screens, button presses and switch changes as
 * analytics events. Each one stores references to its source and to the logging service, connects
 * when the container starts or initialises it, and releases its connections in Dispose.
 * Announcements flow one way, from source through a private handler and the guard to the logging
 * service; no observer calls another. The sources and the service must outlive the observers that
 * refer to them.
 */
#pragma once

#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "gridlet/analytics/ILoggingService.h"
#include "gridlet/analytics/ObserverGuard.h"
#include "gridlet/common/GamesEventsHolder.h"

namespace gridlet::persistence {
// Only a reference is stored here, so the full header is needed just where the music and sound
// variables are used.
class ISettingsData;
}

namespace gridlet::screens {
// These three appear only as references and pointers. The dialog types that ScreenView pointers
// are tested against are needed by the implementation alone.
class BackPressNotifierService;
class ScreenService;
class ScreenView;
}  // namespace gridlet::screens

namespace gridlet::analytics {

/// "MainScreenShow". Subscribes when initialised, so that the first main screen of a run (announced
/// from a start step) is the first event of every run.
class MainScreenShowObserverLogging final : public engine::di::IInitializable,
                                            public engine::di::IDisposable {
  public:
    MainScreenShowObserverLogging(ILoggingService& loggingService,
                                  common::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Initialize() override;
    void Dispose() override;

  private:
    // Can be called with a screen that has no main-screen placement, in which case it sends
    // nothing.
    void OnMainScreenShow(common::InGameScreen screen);

    ILoggingService& _loggingService;
    common::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"MainScreenShowObserverLogging"};
    // Members are destroyed in reverse order, so the subscription goes before the guard its
    // handler uses. Keep it below the guard.
    engine::core::Subscription _onMainScreenShow;
};

/// "MainScreenPlayClick", "MainScreenSettingsClick" and "SettingsScreenShow".
class MainScreenClickObserverLogging final : public engine::di::IStartable,
                                             public engine::di::IDisposable {
  public:
    MainScreenClickObserverLogging(ILoggingService& loggingService,
                                   common::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Start() override;
    void Dispose() override;

  private:
    // The flag tells whether the press starts a new game and goes out as the text value of
    // newGame.
    void OnPlay(bool isNewGame);
    void OnSettings();
    // Reacts to the dialog being shown, not to the settings button, which has its own handler
    // above.
    void OnSettingsShow();

    ILoggingService& _loggingService;
    common::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"MainScreenClickObserverLogging"};
    // Assigned in Start and reset in Dispose. A further handler needs a subscription here and a
    // line in both methods.
    engine::core::Subscription _onPlay;
    engine::core::Subscription _onSettings;
    engine::core::Subscription _onSettingsShow;
};

/// The settings dialog's rate, feedback and close buttons.
class SettingsDialogObserverLogging final : public engine::di::IStartable,
                                            public engine::di::IDisposable {
  public:
    SettingsDialogObserverLogging(ILoggingService& loggingService,
                                  common::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Start() override;
    void Dispose() override;

  private:
    void OnRate();
    void OnFeedback();
    // Follows the close button's press, so the event counts clicks on the cross and not the dialog
    // going away by other means.
    void OnClose();

    ILoggingService& _loggingService;
    common::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"SettingsDialogObserverLogging"};
    engine::core::Subscription _onRate;
    engine::core::Subscription _onFeedback;
    engine::core::Subscription _onClose;
};

/// "GameScreenShow" with the game-screen placement and the new-game flag.
class GameScreenShowObserverLogging final : public engine::di::IStartable,
                                            public engine::di::IDisposable {
  public:
    GameScreenShowObserverLogging(ILoggingService& loggingService,
                                  common::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Start() override;
    void Dispose() override;

  private:
    // Both values travel in one event. When the screen has no game-screen placement, the new-game
    // flag is not reported either.
    void OnGameScreenShow(common::InGameScreen screen, bool isNewGame);

    ILoggingService& _loggingService;
    common::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"GameScreenShowObserverLogging"};
    engine::core::Subscription _onGameScreenShow;
};

/// The action bar's home and pause buttons.
class GameScreenButtonsObserverLogging final : public engine::di::IStartable,
                                               public engine::di::IDisposable {
  public:
    GameScreenButtonsObserverLogging(ILoggingService& loggingService,
                                     common::GamesEventsHolder& gamesEventsHolder)
        : _loggingService(loggingService), _gamesEventsHolder(gamesEventsHolder) {}
    void Start() override;
    void Dispose() override;

  private:
    // Logs the press alone, without a placement, so the event does not tell which kind of game
    // screen it came from.
    void OnHome();
    void OnPause();

    ILoggingService& _loggingService;
    common::GamesEventsHolder& _gamesEventsHolder;
    ObserverGuard _guard{"GameScreenButtonsObserverLogging"};
    engine::core::Subscription _onHome;
    engine::core::Subscription _onPause;
};

/// "SystemBackButtonClick".
class BackPressObserverLogging final : public engine::di::IStartable,
                                       public engine::di::IDisposable {
  public:
    // The source comes first and the logging service second, the reverse of the observers above.
    // The types differ, so mixing them up does not compile.
    BackPressObserverLogging(screens::BackPressNotifierService& backPressNotifierService,
                             ILoggingService& loggingService)
        : _backPressNotifierService(backPressNotifierService), _loggingService(loggingService) {}
    void Start() override;
    void Dispose() override;

  private:
    // The signal brings no argument, so the event cannot say on which screen the back button was
    // pressed.
    void OnBackPressed();

    screens::BackPressNotifierService& _backPressNotifierService;
    ILoggingService& _loggingService;
    ObserverGuard _guard{"BackPressObserverLogging"};
    engine::core::Subscription _onBackPressed;
};

/// "PauseDialogShow" when the pause dialog becomes the current screen.
class PauseDialogShowObserverLogging final : public engine::di::IStartable,
                                             public engine::di::IDisposable {
  public:
    PauseDialogShowObserverLogging(ILoggingService& loggingService,
                                   screens::ScreenService& screenService)
        : _loggingService(loggingService), _screenService(screenService) {}
    void Start() override;
    void Dispose() override;

  private:
    // Called for changes to other screens too, and even with null; only a PauseDialog leads to an
    // event.
    void OnScreenChanged(screens::ScreenView* screen);

    ILoggingService& _loggingService;
    screens::ScreenService& _screenService;
    ObserverGuard _guard{"PauseDialogShowObserverLogging"};
    engine::core::Subscription _onScreenChanged;
};

/// The music and sound switches, when they are changed in the pause or the settings dialog.
class SettingsObserverLogging final : public engine::di::IStartable,
                                      public engine::di::IDisposable {
  public:
    SettingsObserverLogging(persistence::ISettingsData& settingsData,
                            screens::ScreenService& screenService, ILoggingService& loggingService)
        : _settingsData(settingsData),
          _screenService(screenService),
          _loggingService(loggingService) {}
    void Start() override;
    void Dispose() override;

  private:
    // The argument is the state of the switch after the change: true is reported as activation,
    // false as deactivation.
    void OnMusic(bool isOn);
    void OnSound(bool isOn);
    // Shared by both switches so that the placement rule exists once. The two names are plain C
    // strings that become std::string at the Log call, so neither may be null.
    void Send(const char* activate, const char* deactivate, bool isOn);

    persistence::ISettingsData& _settingsData;
    // Only asked for the current screen at the moment a switch changes. No connection is made to
    // it, so Dispose has nothing to release for it.
    screens::ScreenService& _screenService;
    ILoggingService& _loggingService;
    ObserverGuard _guard{"SettingsObserverLogging"};
    // Music and sound are separate variables with a connection each, so changing one switch does
    // not trigger the other's handler.
    engine::core::Subscription _onMusic;
    engine::core::Subscription _onSound;
};

}  // namespace gridlet::analytics
