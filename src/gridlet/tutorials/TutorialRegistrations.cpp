/*
 * Puts the game screen's tutorials into its scope: a factory that copies the overlay template, the
 * introduction's service with its visibility manager, and the holder hint. The introduction's
 * service and the holder hint both receive the same kind of factory and call it when they need an
 * overlay, so no overlay is made by registering.
 */
#include "gridlet/tutorials/TutorialRegistrations.h"

#include <stdexcept>

#include "gridlet/common/Protocols.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/interaction/DragAndDropEngine.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/screens/UniversalGameScreen.h"
#include "gridlet/tutorials/IntroductionTutorial.h"
#include "gridlet/tutorials/ShapeHolderTutorial.h"

namespace gridlet::tutorials {

using engine::di::Lifetime;
using engine::di::Resolver;
using ComponentProvider = common::IComponentProvider<engine::scene::Component>;

void BuildTutorial(engine::di::ContainerBuilder& builder) {
    builder
        .RegisterFactory<TutorialFactory>(
            [](Resolver& resolver) {
                // The provider is resolved once, when the factory is made, while the template is
                // asked of it at each call.
                ComponentProvider* provider = &resolver.Resolve<ComponentProvider>();
                Resolver* container = &resolver;  // the scope's: it outlives the factory
                return TutorialFactory([provider, container](engine::scene::RectTransform& parent) {
                    const engine::scene::Template& prefab =
                        provider->ProvideComponent<TutorialOverlayComponent>();
                    // Each call gives a new copy under the parent's object, so a hint that was
                    // destroyed can be followed by another.
                    return container->Instantiate<TutorialOverlayComponent>(prefab,
                                                                            &parent.GetObject());
                });
            },
            Lifetime::Scoped)
        .AsSelf();
    builder
        .Register<IntroductionTutorialService, gameplay::IGameBoard&, interaction::IShapePanel&,
                  gameplay::IBoardCellSizeProvider&, TutorialFactory,
                  screens::GamePlayContainerProvider&>(Lifetime::Scoped)
        .AsSelf();
    builder.RegisterEntryPoint<IntroductionTutorialVisibilityManager, IntroductionTutorialService&,
                               interaction::DragAndDropEngine&, interaction::IShapePanel&>();
    // The listed types stand in the order of the constructor's parameters, and a change to one
    // needs the same change to the other. AsSelf also makes the hint resolvable by its own type.
    builder
        .RegisterEntryPoint<ShapeHolderTutorial, TutorialFactory,
                            screens::GamePlayContainerProvider&,
                            gameplay::GameStatusConditionNotifier&, interaction::IShapeHolder&,
                            interaction::IShapePanel&, interaction::DragAndDropEngine&>()
        .AsSelf();
}

}  // namespace gridlet::tutorials
