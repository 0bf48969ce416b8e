#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "engine/scene/Weak.h"
#include "gridlet/common/Observables.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/interaction/DragAndDropEngine.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/tutorials/TutorialOverlayComponent.h"

namespace gridlet::screens {
class GamePlayContainerProvider;
}

namespace gridlet::tutorials {

/// When only parking the last shape keeps the game going, a tilted hand moves again and again
/// from the panel's first shape to the holder, until a shape is picked up. Only the overlay's
/// hand shows; its dimming stays invisible and lets presses through.
class ShapeHolderTutorial final : public engine::di::IStartable,
                                  public engine::di::IAsyncStartable,
                                  public engine::di::IDisposable {
  public:
    static constexpr float START_DELAY = 0.4f;
    static constexpr float HOLD_DURATION = 0.4f;

    ShapeHolderTutorial(TutorialFactory tutorialFactory,
                        screens::GamePlayContainerProvider& containerProvider,
                        gameplay::GameStatusConditionNotifier& gameStatusConditionNotifier,
                        interaction::IShapeHolder& shapeHolder,
                        interaction::IShapePanel& shapePanel,
                        interaction::DragAndDropEngine& dragAndDropEngine);

    common::Event<> OnTutorialShow;

    void Start() override;
    /// Only keeps the scope's token: every hint's loop ends with the scope.
    engine::async::Task<> StartAsync(engine::async::CancellationToken cancellation) override;
    void Dispose() override;

    void ShowTutorial();
    void Close(interaction::IDraggableObject* obj);
    engine::async::Task<> Close_async();

    engine::scene::RectTransform& ShapeHolder() const { return _shapeHolderTransform; }
    /// Null when no hint shows.
    TutorialOverlayComponent* Overlay() const;

  private:
    engine::async::Task<> ShowTutorial_async(engine::async::CancellationToken cancellationToken);
    engine::scene::RectTransform* FirstShape() const;
    void DropCurrent();

    TutorialFactory _tutorialFactory;
    screens::GamePlayContainerProvider& _containerProvider;
    interaction::IShapeHolder& _shapeHolder;
    engine::scene::RectTransform& _shapeHolderTransform;
    interaction::IShapePanel& _shapePanel;
    gameplay::GameStatusConditionNotifier& _gameStatusConditionNotifier;
    interaction::DragAndDropEngine& _dragAndDropEngine;
    engine::scene::Weak<TutorialOverlayComponent> _tutorialOverlayComponent;
    // One per hint, so that a later hint animates again; linked to the scope's token.
    std::shared_ptr<engine::async::CancellationSource> _cancellationTokenSource;
    engine::async::CancellationToken _scopeCancellation;
    engine::core::Subscription _onMoveShapeToHolder;
    engine::core::Subscription _onObjectSelected;
};

}  // namespace gridlet::tutorials
