/*
 * Hands the analytics observers to the dependency container in two groups, one for the application
 * and one for a game screen's scope. The type arguments after each observer are the services its
 * constructor takes, in constructor order, so a changed constructor needs the matching change
 * here. Most observers pair a source of events with the logging service they report to. The
 * game-screen group also sets up one presence object that several of its observers share.
 */
#include "gridlet/analytics/ObserverRegistrations.h"

#include "gridlet/analytics/AppOpenObserverLoggingSupport.h"
#include "gridlet/analytics/GameScreenObservers.h"
#include "gridlet/analytics/NavigationObservers.h"
#include "gridlet/analytics/SessionObservers.h"
#include "gridlet/screens/Startup.h"
#include "gridlet/screens/UniversalGameScreen.h"
#include "gridlet/tutorials/IntroductionTutorial.h"
#include "gridlet/tutorials/ShapeHolderTutorial.h"

namespace gridlet::analytics {

using common::GamesEventsHolder;
using engine::di::ContainerBuilder;
using engine::di::Lifetime;
using screens::ScreenService;

void RegisterApplicationObservers(ContainerBuilder& builder) {
    // The order of these calls is the order in which the observers' steps run, so moving a
    // registration changes behaviour as well as layout.
    builder.RegisterEntryPoint<GameSessionStartObserverLogging, ILoggingService&,
                               GamesEventsHolder&>();
    builder.RegisterEntryPoint<GameSessionFinishObserverLogging, ILoggingService&,
                               GamesEventsHolder&>();
    // Unlike its neighbours this observer takes ILoggerSupport instead of ILoggingService, and it
    // also needs the settings data.
    builder.RegisterEntryPoint<AppOpenObserverLoggingSupport, ILoggerSupport&,
                               persistence::ISettingsData&, GamesEventsHolder&>();
    builder
        .RegisterEntryPoint<MainScreenClickObserverLogging, ILoggingService&, GamesEventsHolder&>();
    builder.RegisterEntryPoint<SettingsObserverLogging, persistence::ISettingsData&, ScreenService&,
                               ILoggingService&>();
    builder
        .RegisterEntryPoint<SettingsDialogObserverLogging, ILoggingService&, GamesEventsHolder&>();
    builder
        .RegisterEntryPoint<MainScreenShowObserverLogging, ILoggingService&, GamesEventsHolder&>();
    builder
        .RegisterEntryPoint<GameScreenShowObserverLogging, ILoggingService&, GamesEventsHolder&>();
    builder.RegisterEntryPoint<GameScreenButtonsObserverLogging, ILoggingService&,
                               GamesEventsHolder&>();
    builder.RegisterEntryPoint<PauseDialogShowObserverLogging, ILoggingService&, ScreenService&>();
    builder.RegisterEntryPoint<BackPressObserverLogging, screens::BackPressNotifierService&,
                               ILoggingService&>();
}

void RegisterGameScreenObservers(ContainerBuilder& builder) {
    // Scoped lifetime gives the four observers below that take a GameScreenPresence the same
    // instance within one game screen's scope. It has to be registered in that scope, because it
    // is made from the UniversalGameScreen resolved there.
    builder
        .RegisterFactory<GameScreenPresence>(
            [](engine::di::Resolver& resolver) {
                return GameScreenPresence::Of(resolver.Resolve<ScreenService>(),
                                              resolver.Resolve<screens::UniversalGameScreen>());
            },
            Lifetime::Scoped)
        .AsSelf();
    // Exposing IRestartHandler makes the same observer reachable when restart handlers are
    // collected; as a bare entry point it would not be found under that interface.
    builder
        .RegisterEntryPoint<ShapeHolderObserverLogging, interaction::IShapeHolder&,
                            ILoggingService&, ScreenService&, GameScreenPresence&>()
        .AsImplementedInterfaces<gameplay::IRestartHandler>();
    builder.RegisterEntryPoint<ComboAndScreenObserverLogging, gameplay::IScoreController&,
                               ILoggingService&>();
    builder.RegisterEntryPoint<ShapeHolderTutorialObserverLogging, ILoggingService&,
                               tutorials::ShapeHolderTutorial&>();
    builder.RegisterEntryPoint<IntroductionTutorialObserverLogging, ILoggingService&,
                               tutorials::IntroductionTutorialService&>();
    builder.RegisterEntryPoint<ShapeHolderTookOutObserverLogging, interaction::IShapeHolder&,
                               ILoggingService&, interaction::DragAndDropEngine&>();
    builder.RegisterEntryPoint<GameOverScreenObserverLogging, ILoggingService&, GamesEventsHolder&,
                               GameScreenPresence&>();
    builder.RegisterEntryPoint<GameOverButtonsObserverLogging, ILoggingService&, GamesEventsHolder&,
                               GameScreenPresence&>();
    builder.RegisterEntryPoint<NewBestScoreShowObserverLogging, ILoggingService&, ScreenService&,
                               GameScreenPresence&>();
}

}  // namespace gridlet::analytics
