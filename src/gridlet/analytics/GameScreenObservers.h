/*
 * Declares the listeners that turn what happens on a game screen into analytics events, from
 * combos and game over to the shape holder and the tutorial hints. Each observer takes its sources
 * and the logging service by reference and declares a Start and Dispose pair as its entry points.
 * Its handlers are private and its connections are kept in Subscription members. Observers share
 * no state through a base class; what several of them can share is one GameScreenPresence, which
 * answers whether their own game screen is still open. Everything passed by reference has to
 * outlive the observer.
 */
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "engine/scene/Weak.h"
#include "gridlet/analytics/ILoggingService.h"
#include "gridlet/analytics/ObserverGuard.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/gameplay/RestartService.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/interaction/DragAndDropEngine.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/screens/ScreenService.h"

namespace gridlet::screens {
// A forward declaration is enough because the screen is only taken by reference here. Code that
// uses its members needs the full header.
class UniversalGameScreen;
}
namespace gridlet::tutorials {
// Both tutorial services are only held by reference in this header, so their own headers stay out
// of everything that includes it.
class IntroductionTutorialService;
class ShapeHolderTutorial;
}  // namespace gridlet::tutorials

namespace gridlet::analytics {

/// Whether this scope's game screen is still the game being played. While a game screen slides
/// out after Home, the next one may already be open, and both scopes' observers hear the same
/// application-wide announcements: only the open one may count them.
class GameScreenPresence {
  public:
    // The predicate is stored, not evaluated, so nothing is decided at construction. An empty
    // std::function is accepted here but makes IsOpen throw std::bad_function_call later.
    explicit GameScreenPresence(std::function<bool()> isOpen) : _isOpen(std::move(isOpen)) {}
    /// Open while the screen service lists the screen as open (its removal not yet requested).
    static GameScreenPresence Of(screens::ScreenService& screenService,
                                 screens::UniversalGameScreen& screen);
    // Asks the predicate again on each call and caches nothing, so the answer can turn false
    // between two events. With screen A sliding out and screen B open, one announcement reaches
    // both scopes: A's presence answers false and B's true, so asking first keeps the count at one
    // instead of two.
    bool IsOpen() const { return _isOpen(); }

  private:
    // Held by value, together with whatever the callable captured. Anything captured by reference
    // or raw pointer must stay alive as long as IsOpen can be called.
    std::function<bool()> _isOpen;
};

/// "ComboDone" and "StreakDone" with the popup's multiplier.
class ComboAndScreenObserverLogging final : public engine::di::IStartable,
                                            public engine::di::IDisposable {
  public:
    // Only stores the references. No connection is made here, so the observer hears nothing merely
    // by being constructed.
    ComboAndScreenObserverLogging(gameplay::IScoreController& scoreController,
                                  ILoggingService& loggingService)
        : _scoreController(scoreController), _loggingService(loggingService) {}
    void Start() override;
    void Dispose() override;

  private:
    void OnCombo(gameplay::PopupScore popup);

    gameplay::IScoreController& _scoreController;
    ILoggingService& _loggingService;
    // The text repeats the class name by hand. Nothing ties the two together, so renaming the
    // class means changing this too.
    ObserverGuard _guard{"ComboAndScreenObserverLogging"};
    engine::core::Subscription _onCombo;
};

/// The no-more-moves alert and the game-over dialogs, with the record counters.
class GameOverScreenObserverLogging final : public engine::di::IStartable,
                                            public engine::di::IDisposable {
  public:
    // The presence is kept by reference and not copied, so one object can serve several observers
    // of the same game screen.
    GameOverScreenObserverLogging(ILoggingService& loggingService,
                                  common::GamesEventsHolder& gamesEventsHolder,
                                  GameScreenPresence& presence)
        : _loggingService(loggingService),
          _gamesEventsHolder(gamesEventsHolder),
          _presence(presence) {}
    void Start() override;
    void Dispose() override;

  private:
    // This announcement carries no data, unlike the game-over one, which brings its config along.
    void OnNoMoreMoves();
    void OnGameOverShow(common::GameOverScreenConfig config);

    ILoggingService& _loggingService;
    common::GamesEventsHolder& _gamesEventsHolder;
    GameScreenPresence& _presence;
    ObserverGuard _guard{"GameOverScreenObserverLogging"};
    engine::core::Subscription _onNoMoreMoves;
    engine::core::Subscription _onGameOverShow;
};

/// The game-over dialogs' home and new-game buttons.
class GameOverButtonsObserverLogging final : public engine::di::IStartable,
                                             public engine::di::IDisposable {
  public:
    GameOverButtonsObserverLogging(ILoggingService& loggingService,
                                   common::GamesEventsHolder& gamesEventsHolder,
                                   GameScreenPresence& presence)
        : _loggingService(loggingService),
          _gamesEventsHolder(gamesEventsHolder),
          _presence(presence) {}
    void Start() override;
    void Dispose() override;

  private:
    // The flag arrives with the press, so no score source has to be among the constructor's
    // dependencies.
    void OnHome(bool isBestScore);
    // Has the same signature as OnHome. The argument alone cannot tell which button was pressed,
    // so each button needs a handler of its own.
    void OnRestart(bool isBestScore);

    ILoggingService& _loggingService;
    common::GamesEventsHolder& _gamesEventsHolder;
    GameScreenPresence& _presence;
    ObserverGuard _guard{"GameOverButtonsObserverLogging"};
    // One connection for each button. They are independent, so releasing one leaves the other in
    // place.
    engine::core::Subscription _onHome;
    engine::core::Subscription _onRestart;
};

/// "GameScreenNewBestShow" when the new-best banner becomes the current screen.
class NewBestScoreShowObserverLogging final : public engine::di::IStartable,
                                              public engine::di::IDisposable {
  public:
    // The two screen dependencies answer different questions: the service tells which screen is
    // current, the presence whether this scope's game screen is still open. A game screen under a
    // banner can be open without being current.
    NewBestScoreShowObserverLogging(ILoggingService& loggingService,
                                    screens::ScreenService& screenService,
                                    GameScreenPresence& presence)
        : _loggingService(loggingService), _screenService(screenService), _presence(presence) {}
    void Start() override;
    void Dispose() override;

  private:
    // The argument is the general ScreenView type, so the banner has to be recognised from the
    // pointer itself.
    void OnScreenChanged(screens::ScreenView* screen);

    ILoggingService& _loggingService;
    screens::ScreenService& _screenService;
    GameScreenPresence& _presence;
    ObserverGuard _guard{"NewBestScoreShowObserverLogging"};
    engine::core::Subscription _onScreenChanged;
};

/// Shapes put into the holder, counted per game session across runs.
class ShapeHolderObserverLogging final : public engine::di::IStartable,
                                         public engine::di::IDisposable,
                                         public gameplay::IRestartHandler {
  public:
    ShapeHolderObserverLogging(interaction::IShapeHolder& shapeHolder,
                               ILoggingService& loggingService,
                               screens::ScreenService& screenService, GameScreenPresence& presence)
        : _shapeHolder(shapeHolder),
          _loggingService(loggingService),
          _screenService(screenService),
          _presence(presence) {}
    void Start() override;
    void Dispose() override;
    // Comes in through the IRestartHandler interface and not through a Subscription, so resetting
    // the two subscriptions does not stop this call.
    void PreRestart(common::InGameScreen screen) override;

  private:
    // Tells that a shape was placed, but not which one.
    void OnShapePlaced();
    void OnScreenChanged(screens::ScreenView* screen);
    // The class has no counter among its fields, so the number must come from outside the object.
    // That suits a count that has to last across runs.
    void SendSessionCount();

    interaction::IShapeHolder& _shapeHolder;
    ILoggingService& _loggingService;
    screens::ScreenService& _screenService;
    GameScreenPresence& _presence;
    ObserverGuard _guard{"ShapeHolderObserverLogging"};
    engine::core::Subscription _onShapePlaced;
    engine::core::Subscription _onScreenChanged;
};

/// "SafeBoxBlockIsTookOut" when a shape leaves the holder.
class ShapeHolderTookOutObserverLogging final : public engine::di::IStartable,
                                                public engine::di::IDisposable {
  public:
    ShapeHolderTookOutObserverLogging(interaction::IShapeHolder& shapeHolder,
                                      ILoggingService& loggingService,
                                      interaction::DragAndDropEngine& dragAndDropEngine)
        : _shapeHolder(shapeHolder),
          _loggingService(loggingService),
          _dragAndDropEngine(dragAndDropEngine) {}
    void Start() override;
    void Dispose() override;

  private:
    // Receives the container that was left, not the shape. The type is the general pick-up
    // interface, so leaving the holder looks like leaving another container until the pointer is
    // compared.
    void OnShapeLeftContainer(interaction::IPickUpContainer* container);

    interaction::IShapeHolder& _shapeHolder;
    ILoggingService& _loggingService;
    interaction::DragAndDropEngine& _dragAndDropEngine;
    ObserverGuard _guard{"ShapeHolderTookOutObserverLogging"};
    engine::core::Subscription _onShapeLeftContainer;
};

/// "SafeBoxTutorialShow" when the holder hint appears.
class ShapeHolderTutorialObserverLogging final : public engine::di::IStartable,
                                                 public engine::di::IDisposable {
  public:
    ShapeHolderTutorialObserverLogging(ILoggingService& loggingService,
                                       tutorials::ShapeHolderTutorial& shapeHolderTutorial)
        : _loggingService(loggingService), _shapeHolderTutorial(shapeHolderTutorial) {}
    void Start() override;
    void Dispose() override;

  private:
    void OnTutorialShow();

    ILoggingService& _loggingService;
    tutorials::ShapeHolderTutorial& _shapeHolderTutorial;
    ObserverGuard _guard{"ShapeHolderTutorialObserverLogging"};
    engine::core::Subscription _onTutorialShow;
};

/// "InstructionShow" when the first-game hint appears.
class IntroductionTutorialObserverLogging final : public engine::di::IStartable,
                                                  public engine::di::IDisposable {
  public:
    IntroductionTutorialObserverLogging(
        ILoggingService& loggingService,
        tutorials::IntroductionTutorialService& introductionTutorialService)
        : _loggingService(loggingService),
          _introductionTutorialService(introductionTutorialService) {}
    void Start() override;
    void Dispose() override;

  private:
    // Has the same name and signature as the handler for the holder hint, but belongs to a
    // separate class with its own source, guard and connection.
    void OnTutorialShow();

    ILoggingService& _loggingService;
    tutorials::IntroductionTutorialService& _introductionTutorialService;
    ObserverGuard _guard{"IntroductionTutorialObserverLogging"};
    engine::core::Subscription _onTutorialShow;
};

}  // namespace gridlet::analytics
