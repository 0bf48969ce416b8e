/*
 * Wires up the object graph of one game: each function adds one group of bindings to the builder,
 * and the container later creates the objects from the constructor dependencies listed as template
 * arguments. Groups lean on each other through shared interfaces, so they belong in the same
 * scope: the turn logic, for example, takes the board from the widget group and the session
 * service from the save group. Registrations only describe how to build things, which is why a
 * type may be named as a dependency before its own binding appears. The ready-made instances are
 * the exception, as they are constructed while the function runs.
 */
#include "gridlet/screens/GameScreenRegistrations.h"

#include "gridlet/gameplay/BoardHighlightingManager.h"
#include "gridlet/gameplay/BoardLogbook.h"
#include "gridlet/gameplay/BoardPresenter.h"
#include "gridlet/gameplay/BoardValidator.h"
#include "gridlet/gameplay/CellSpriteProvider.h"
#include "gridlet/gameplay/ComboHandler.h"
#include "gridlet/gameplay/GameBoardCellSpawner.h"
#include "gridlet/gameplay/GameBoardValidationController.h"
#include "gridlet/gameplay/GameStateChangeHandler.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/gameplay/LineDroppingService.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/gameplay/ShapeGenerationManager.h"
#include "gridlet/gameplay/ShapeHolderValidator.h"
#include "gridlet/gameplay/ShapePanelValidator.h"
#include "gridlet/gameplay/ShapeProvider.h"
#include "gridlet/gameplay/UniversalGameBoard.h"
#include "gridlet/interaction/DragAndDropEngine.h"
#include "gridlet/interaction/DragAndDropService.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/persistence/GameDataInteractionService.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/persistence/IDataSource.h"

namespace gridlet::screens {

using engine::di::ContainerBuilder;
using engine::di::Lifetime;
using namespace gridlet::gameplay;
using namespace gridlet::interaction;

void RegisterShapeSources(ContainerBuilder& builder) {
    builder.RegisterComponentInHierarchy<ShapeProvider>().AsSelf();
    // The last dependency, ShapeFactory, is taken by value while the others are references; its
    // binding follows below.
    builder
        .Register<ShapeGenerationManager, IShapePanel&, ShapeProvider&, ShapeFactory>(
            Lifetime::Scoped)
        .As<IShapeGenerationManager>();
    builder
        .RegisterFactory<ShapeFactory>(
            [](engine::di::Resolver& resolver) {
                // The provider is resolved once, when the factory is made, and the inner lambda
                // keeps just this pointer. The factory therefore must not be called after the
                // provider is gone. Each call passes the id straight to GetShape.
                ShapeProvider* provider = &resolver.Resolve<ShapeProvider>();
                return ShapeFactory(
                    [provider](int shapeId) { return provider->GetShape(shapeId); });
            },
            Lifetime::Scoped)
        .AsSelf();
    builder.RegisterComponentInHierarchy<CellSpriteProvider>().AsSelf();
}

void BuildInstantiateWidgets(ContainerBuilder& builder) {
    builder.RegisterComponentInHierarchy<GameBoardCellSpawner>().AsSelf();
    builder.RegisterComponentInHierarchy<ShapePanel>().As<IShapePanel, IDropContainerProvider>();
    // Bound to three interfaces and not to its own type, so consumers ask for the narrow role they
    // need: the presenter takes two of them, the highlighting manager the third.
    builder.RegisterComponentInHierarchy<UniversalGameBoard>()
        .As<IGameBoard, IBoardCellSizeProvider, IBoardCellContainersProvider>();
    builder.RegisterComponentInHierarchy<ShapeHolder>().As<IShapeHolder, IDropContainer>();
    // AsSelf serves BoardLogbook, which asks for the concrete presenter. IDropContainer is a
    // second binding of that interface beside ShapeHolder's, and drag and drop takes them as a
    // vector.
    builder
        .Register<BoardPresenter, IGameBoard&, IBoardCellSizeProvider&, IScoreController&,
                  BoardHighlightingManager&>(Lifetime::Scoped)
        .AsSelf()
        .As<IDropContainer>();
    builder.Register<BoardHighlightingManager, IBoardCellContainersProvider&>(Lifetime::Scoped)
        .AsSelf();
    // Made anew on each call, so scopes built separately do not share a score. Within a scope, the
    // presenter, line clearing and saving reach the same object.
    builder.RegisterInstance(std::make_shared<ScoreController>()).As<IScoreController>();
    builder.RegisterEntryPoint<BoardLogbook, BoardPresenter&>()
        .AsImplementedInterfaces<IBoardLogbook>();
}

void BuildDragAndDropService(ContainerBuilder& builder) {
    builder.RegisterEntryPoint<DragAndDropService, std::vector<IDropContainer*>,
                               IDropContainerProvider&, DropContainersRegistry&>();
    builder.RegisterInstance(std::make_shared<DropContainersRegistry>()).AsSelf();
    builder.RegisterComponentInHierarchy<DragAndDropEngine>().AsSelf();
}

void BuildBoardStatusChecked(ContainerBuilder& builder) {
    // Head of the turn chain: this handler takes the validation controller, which takes the three
    // validators, and BoardValidator in turn takes LineDroppingService, which reaches combo and
    // score.
    builder
        .Register<GameStateChangeHandler, GameBoardValidationController&,
                  GameStatusConditionNotifier&, persistence::GameSessionDataLoadService&,
                  engine::async::ScopeWork&>(Lifetime::Scoped)
        .AsSelf()
        .As<IObjectInsertedListener>();
    builder.Register<BoardValidator, IGameBoard&, LineDroppingService&>(Lifetime::Scoped).AsSelf();
    builder
        .Register<ShapePanelValidator, IShapePanel&, IShapeGenerationManager&, IGameBoard&>(
            Lifetime::Scoped)
        .AsSelf();
    builder.Register<ShapeHolderValidator, IShapeHolder&, IGameBoard&>(Lifetime::Scoped).AsSelf();
    builder.RegisterInstance(std::make_shared<ComboHandler>()).As<IComboHandler>();
    builder
        .Register<GameBoardValidationController, BoardValidator&, ShapeHolderValidator&,
                  ShapePanelValidator&>(Lifetime::Scoped)
        .AsSelf();
    builder
        .Register<GameStatusConditionNotifier, IGameBoard&, IShapeHolder&, IShapePanel&>(
            Lifetime::Scoped)
        .AsSelf();
    builder
        .Register<LineDroppingService, IComboHandler&, IScoreController&, IGameBoard&>(
            Lifetime::Scoped)
        .AsSelf();
}

void BuildSaveLoadSystem(ContainerBuilder& builder) {
    // Takes both ShapeFactory and ShapeProvider, so RegisterShapeSources must have run on the same
    // builder or a parent scope must supply them.
    builder
        .Register<persistence::GameDataInteractionService, IBoardCellContainersProvider&,
                  IShapePanel&, IScoreController&, IShapeHolder&, GameBoardCellSpawner&,
                  ShapeFactory, ShapeProvider&>(Lifetime::Scoped)
        .AsSelf();
    builder
        .Register<persistence::GameSessionDataLoadService, persistence::GameDataInteractionService&,
                  persistence::IDataSource&>(Lifetime::Scoped)
        .AsSelf();
}

}  // namespace gridlet::screens
