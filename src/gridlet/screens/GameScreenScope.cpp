/*
 * Wires the game screen's scope into the dependency container. RegisterGameScreen calls one build
 * function per feature, and the functions in this listing describe objects without creating them.
 * Scene components are looked up in the hierarchy, while plain classes are constructed from the
 * types that follow them in their row's template arguments, in the order of the constructor's
 * parameters. Keyboard play, the game-over flow and restarting meet only through these types, so a
 * row that drops or reorders one changes what its class receives.
 */
#include "gridlet/screens/GameScreenScope.h"

#include "gridlet/analytics/ObserverRegistrations.h"
#include "gridlet/audio/GamePlayAudio.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/gameplay/RestartService.h"
#include "gridlet/interaction/ComboPopup.h"
#include "gridlet/interaction/HintService.h"
#include "gridlet/interaction/KeyboardShapeDriver.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/screens/ActionBar.h"
#include "gridlet/screens/GameOverFlow.h"
#include "gridlet/screens/GameOverStatusObserver.h"
#include "gridlet/screens/GameScreenRegistrations.h"
#include "gridlet/screens/HelpCard.h"
#include "gridlet/screens/InGameBestScore.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/UniversalGameScreen.h"
#include "gridlet/tutorials/TutorialRegistrations.h"

namespace gridlet::screens {

using engine::di::ContainerBuilder;
using engine::di::Lifetime;
using namespace gridlet::gameplay;

// Rows may name types that are registered further down: the game-over observer takes
// GameRestartService, which BuildRestartService adds only afterwards. That works because nothing
// is resolved while the rows are being added. Where several rows share one interface their order
// does count, as with the restart handlers.
void RegisterGameScreen(ContainerBuilder& builder) {
    builder.RegisterComponentInHierarchy<UniversalGameScreen>().AsSelf();
    RegisterShapeSources(builder);
    builder.RegisterComponentInHierarchy<UniversalGameScreenAnimationController>().AsSelf();
    BuildInstantiateWidgets(builder);
    BuildScreenWidgets(builder);
    interaction::BuildComboPopups(builder);
    BuildInGameBestScore(builder);
    BuildDragAndDropService(builder);
    BuildBoardStatusChecked(builder);
    BuildGameOver(builder);
    BuildRestartService(builder);
    BuildSaveLoadSystem(builder);
    tutorials::BuildTutorial(builder);
    audio::BuildAudioSystem(builder);
    analytics::RegisterGameScreenObservers(builder);
    BuildKeyboardPlay(builder);
    // Components with injection methods that no row names get their collaborators too.
    builder.AutoInjectHierarchy();
}

void BuildScreenWidgets(ContainerBuilder& builder) {
    // Offered under its interface alone, so collaborators ask for IActionBar and not for the
    // component class. The score labels and the container provider below are asked for by their
    // own class.
    builder.RegisterComponentInHierarchy<UniversalActionBarComponent>().As<IActionBar>();
    builder.RegisterComponentInHierarchy<ScoreComponent>().AsSelf();
    builder.RegisterComponentInHierarchy<GamePlayPrefabProvider>()
        .As<common::IComponentProvider<engine::scene::Component>>();
    builder.RegisterComponentInHierarchy<GamePlayContainerProvider>().AsSelf();
}

void BuildKeyboardPlay(ContainerBuilder& builder) {
    // A factory row, because the focus is built around a condition and not from constructor
    // arguments alone. The driver and the hint both name KeyboardFocus, so one rule decides when
    // either may act on keys.
    builder
        .RegisterFactory<interaction::KeyboardFocus>(
            [](engine::di::Resolver& resolver) {
                ScreenService* screens = &resolver.Resolve<ScreenService>();
                // Application-wide, like the screen service: it outlives this scope.
                HelpCardService* help = resolver.TryResolve<HelpCardService>();
                // Held weakly because the condition may still be asked after the screen object is
                // destroyed; it then answers false and never compares a dead pointer.
                engine::scene::Weak<UniversalGameScreen> game(
                    &resolver.Resolve<UniversalGameScreen>());
                // Evaluated anew at every query, so focus follows the screen stack without any
                // event. With a dialog on top, TopOpenScreen differs from the game and the answer
                // is false; with the game on top and the help card open it is false too. Where no
                // help service is registered, help is null and counts as closed.
                return interaction::KeyboardFocus{[screens, help, game] {
                    return game && screens->TopOpenScreen() == game.Get() &&
                           (help == nullptr || !help->IsOpen());
                }};
            },
            Lifetime::Scoped)
        .AsSelf();
    BuildKeyboardDriverAndHint(builder);
}

void BuildKeyboardDriverAndHint(ContainerBuilder& builder) {
    // Both entry points need a KeyboardFocus that is not registered here, so the calling scope has
    // to add that row itself, as BuildKeyboardPlay does just before its call.
    builder
        .RegisterEntryPoint<interaction::KeyboardShapeDriver, interaction::DragAndDropEngine&,
                            interaction::IShapePanel&, interaction::IShapeHolder&, IGameBoard&,
                            interaction::KeyboardFocus>()
        .AsSelf();
    builder.RegisterComponentInHierarchy<BoardHintGlow>().AsSelf();
    builder
        .RegisterEntryPoint<interaction::HintService, interaction::IShapePanel&,
                            interaction::IShapeHolder&, IGameBoard&,
                            interaction::DragAndDropEngine&, BoardHintGlow&,
                            interaction::KeyboardFocus>()
        .AsSelf();
}

void BuildGameOver(ContainerBuilder& builder) {
    builder
        .RegisterEntryPoint<GameOverStatusObserver, GameStatusConditionNotifier&, GameOverFlow&,
                            IScoreController&, ScreenService&, GameRestartService&,
                            persistence::GameSessionDataLoadService&, engine::async::ScopeWork&>();
    // A plain row and not an entry point: the flow is made because the observer above asks for it
    // by reference.
    builder
        .Register<GameOverFlow, ScreenService&, common::GamesEventsHolder&,
                  engine::async::ScopeWork&>(Lifetime::Scoped)
        .AsSelf();
}

void BuildRestartService(ContainerBuilder& builder) {
    // Four handlers are registered under the same interface, and the service below receives them
    // together as a vector of pointers. A restart therefore runs the board, the holder, the panel
    // and then the score. A new handler needs only its own row, but the place of that row decides
    // when it runs.
    builder
        .Register<BoardRestartHandler, IBoardCellContainersProvider&, IGameBoard&>(Lifetime::Scoped)
        .As<IRestartHandler>();
    builder.Register<HolderRestartHandler, interaction::IShapeHolder&>(Lifetime::Scoped)
        .As<IRestartHandler>();
    builder
        .Register<PanelRestartHandler, interaction::IShapePanel&, IShapeGenerationManager&,
                  engine::async::ScopeWork&>(Lifetime::Scoped)
        .As<IRestartHandler>();
    builder.Register<ScoreRestartHandler, IScoreController&>(Lifetime::Scoped)
        .As<IRestartHandler>();
    builder
        .Register<GameRestartService, std::vector<IRestartHandler*>, common::GamesEventsHolder&>(
            Lifetime::Singleton)
        .AsSelf();
}

}  // namespace gridlet::screens
