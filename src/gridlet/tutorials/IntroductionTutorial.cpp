/*
 * Shows a hint once over a game and takes it away as soon as the player handles a shape. The
 * manager waits, checks and sets a stored flag, starts the service's hint and subscribes to three
 * drag events, each of which leads to Close. The service makes an overlay, raises the board and
 * the first shape above it through their canvases, fades it in and starts the hand's loop. What
 * ReorderCanvasLayers changes is noted in two lists, and RevertCanvasReordering uses them to undo
 * it after the overlay's fade-out. The token given at the start is kept for Close, because after a
 * wait the service itself may no longer exist.
 */
#include "gridlet/tutorials/IntroductionTutorial.h"

#include <stdexcept>
#include <utility>

#include "engine/async/TweenWaits.h"
#include "engine/async/Waits.h"
#include "engine/scene/SceneObject.h"
#include "gridlet/interaction/ShapeComponent.h"
#include "gridlet/persistence/GlobalGameSettings.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::tutorials {

using engine::async::CancellationToken;
using engine::async::Task;
using engine::async::WaitForTween;
using engine::scene::RectTransform;
using engine::scene::SceneObject;
using engine::ui::Canvas;

IntroductionTutorialService::IntroductionTutorialService(
    gameplay::IGameBoard& gameBoard, interaction::IShapePanel& shapePanel,
    gameplay::IBoardCellSizeProvider& boardCellSizeProvider, TutorialFactory tutorialFactory,
    screens::GamePlayContainerProvider& containerProvider)
    : _gameBoard(gameBoard),
      _shapePanel(shapePanel),
      _boardCellSizeProvider(boardCellSizeProvider),
      _tutorialFactory(std::move(tutorialFactory)),
      _containerProvider(containerProvider) {}

// An overlay whose destruction has been requested can still be reached through the weak pointer
// for a while. It counts as absent here, so nobody starts to close or use it again.
TutorialOverlayComponent* IntroductionTutorialService::Overlay() const {
    TutorialOverlayComponent* overlay = _tutorialOverlayComponent.Get();
    return overlay != nullptr && !overlay->GetObject().IsDestroyRequested() ? overlay : nullptr;
}

// The transform belongs to the shape's view, which can be destroyed after a drop, so fetch it anew
// and do not keep it across a wait.
RectTransform* IntroductionTutorialService::FirstShape() const {
    const std::vector<interaction::ShapeComponent*> shapes = _shapePanel.GetShapes();
    return shapes.empty() ? nullptr : &shapes.front()->RectTransform();
}

Task<> IntroductionTutorialService::StartIntroductionTutorialAnimation(
    CancellationToken cancellation) {
    _cancellation = cancellation;
    TutorialOverlayComponent* overlay = _tutorialFactory(_containerProvider.TutorialContainer());
    if (overlay == nullptr) {
        throw std::logic_error(
            "The tutorial factory made no TutorialOverlayComponent: its template's root needs "
            "one.");
    }
    // Must be set before the canvases are reordered: ReorderCanvasLayers finds the overlay through
    // this member and throws when there is none.
    _tutorialOverlayComponent = overlay;
    overlay->Init(0, 0);
    RectTransform* firstShape = FirstShape();
    if (firstShape != nullptr) {
        overlay->MoveHandTo(firstShape->WorldPosition());
    }
    // The shape gets 3 and the board 2 on the same layer, so the shape stays in front when it is
    // dragged across the board.
    ReorderCanvasLayers(GameBoard().GetObject(), BOARD_SORTING_ORDER);
    if (firstShape != nullptr) {
        ReorderCanvasLayers(firstShape->GetObject(), SHAPE_SORTING_ORDER);
    }
    // Listeners run when the overlay stands and the canvases are raised, but before either fade
    // has begun.
    OnTutorialShow.Invoke();

    // Without a shape the hand starts (and returns) where it stands.
    const engine::Vector3 to = GameBoard().WorldPosition();
    const engine::Vector3 from = firstShape != nullptr
                                     ? firstShape->WorldPosition()
                                     : overlay->HandRectTransform().WorldPosition();
    // The fades take several frames, in which the overlay can be destroyed. The weak pointer turns
    // null then, where the plain one would dangle.
    engine::scene::Weak<TutorialOverlayComponent> shown = overlay;
    co_await engine::async::WhenAll(WaitForTween(overlay->ShowHand(), cancellation),
                                    WaitForTween(overlay->ShowBackground(), cancellation));
    // Only locals are read here, as the service may be gone after the wait. A hint that began to
    // close during its fade-in must not start the loop, or the hand would move on during the
    // fade-out.
    if (cancellation.IsCancellationRequested() || !shown || shown->IsClosing()) {
        co_return;
    }
    // Both ends are points copied before the fades, so the loop does not depend on the shape still
    // being there.
    shown->StartHandAnimation(to, from);
}

Task<> IntroductionTutorialService::Close() {
    TutorialOverlayComponent* overlay = Overlay();
    // One drag can raise the selected, released and inserted events, and each calls Close. The
    // first call does the work, and the later ones return here.
    if (overlay == nullptr || overlay->IsClosing()) {
        co_return;
    }
    // A copy: once the screen is gone, this service is too, and only the token still says so.
    const CancellationToken cancellation = _cancellation;
    co_await overlay->DestroyComponent(cancellation);
    if (cancellation.IsCancellationRequested()) {
        co_return;
    }
    // Done after the fade-out, so the board and the shape do not drop behind the dimming while it
    // is still visible.
    RevertCanvasReordering();
}

void IntroductionTutorialService::ReorderCanvasLayers(SceneObject& element, int sortingOrder) {
    TutorialOverlayComponent* overlay = Overlay();
    Canvas* overlayCanvas =
        overlay != nullptr ? overlay->GetObject().GetComponentInChildren<Canvas>() : nullptr;
    if (overlayCanvas == nullptr) {
        throw std::logic_error(
            "ReorderCanvasLayers needs a showing overlay with a Canvas on its object.");
    }
    Canvas* canvas = element.GetComponent<Canvas>();
    if (canvas != nullptr) {
        // Only the first state of a canvas is kept. If its order was 0 and it is raised to 2 and
        // later to 3, the second call finds it recorded, and the revert restores 0 and not 2.
        bool recorded = false;
        for (const CanvasSettings& settings : _canvasInitialValues) {
            recorded = recorded || settings.canvas == canvas;
        }
        if (!recorded) {
            _canvasInitialValues.push_back({canvas, canvas->SortingLayerID(),
                                            canvas->SortingOrder(), canvas->OverrideSorting()});
        }
    } else {
        // An element without a canvas gets one for the time of the hint. It goes into a separate
        // list, because undoing this means removing the canvas, not restoring values.
        canvas = element.AddComponent<Canvas>();
        _tempCanvasesForAnimation.emplace_back(canvas);
    }
    canvas->SetOverrideSorting(true);
    // Sorting orders compare only within one layer, so the element joins the overlay's layer
    // before its order can place it above the dimming.
    canvas->SetSortingLayerID(overlayCanvas->SortingLayerID());
    canvas->SetSortingOrder(sortingOrder);
}

// Canvases destroyed in the meantime are skipped. Both lists end up empty, so a second call
// changes nothing and a later hint records afresh.
void IntroductionTutorialService::RevertCanvasReordering() {
    for (const auto& added : _tempCanvasesForAnimation) {
        if (Canvas* canvas = added.Get()) {
            canvas->GetObject().RemoveComponent(canvas);
        }
    }
    _tempCanvasesForAnimation.clear();
    for (const CanvasSettings& settings : _canvasInitialValues) {
        if (Canvas* canvas = settings.canvas.Get()) {
            canvas->SetOverrideSorting(settings.overrideSorting);
            canvas->SetSortingLayerID(settings.sortingLayerId);
            canvas->SetSortingOrder(settings.sortingOrder);
        }
    }
    _canvasInitialValues.clear();
}

Task<> IntroductionTutorialVisibilityManager::StartAsync(CancellationToken cancellation) {
    co_await engine::async::Delay(START_DELAY, cancellation);
    // Leaving within the first second ends here before the flag is stored, so the hint is still
    // due in the next game.
    if (cancellation.IsCancellationRequested() ||
        persistence::GlobalGameSettings::IsInitialTutorialShow()) {
        co_return;
    }
    // Stored before the hint shows: leaving or quitting while it shows never shows it again.
    persistence::GlobalGameSettings::SetIsInitialTutorialShow(true);
    // Not awaited, so the subscriptions below are made while the overlay is still fading in.
    // Otherwise a shape picked up during the fade would not close the hint.
    engine::async::Forget(
        _introductionTutorialService.StartIntroductionTutorialAnimation(cancellation));
    // Reached only when the hint is shown; in later games the manager listens to nothing.
    _onObjectSelected = _dragAndDropEngine.OnObjectSelectedEvent.Connect(
        this, &IntroductionTutorialVisibilityManager::OnObjectSelected);
    _onObjectReleased = _dragAndDropEngine.OnObjectReleasedEvent.Connect(
        this, &IntroductionTutorialVisibilityManager::OnObjectReleased);
    _onObjectInserted = _dragAndDropEngine.OnObjectInsertedEvent.Connect(
        this, &IntroductionTutorialVisibilityManager::OnObjectInserted);
}

// The drag engine is held by reference and calls back into this object, so the connections must be
// cut before the manager goes.
void IntroductionTutorialVisibilityManager::Dispose() {
    _onObjectSelected.Reset();
    _onObjectReleased.Reset();
    _onObjectInserted.Reset();
}

void IntroductionTutorialVisibilityManager::OnObjectSelected(interaction::IDraggableObject*) {
    engine::async::Forget(_introductionTutorialService.Close());
}

void IntroductionTutorialVisibilityManager::OnObjectReleased() {
    engine::async::Forget(_introductionTutorialService.Close());
}

void IntroductionTutorialVisibilityManager::OnObjectInserted(interaction::IDropContainer*) {
    engine::async::Forget(_introductionTutorialService.Close());
}

}  // namespace gridlet::tutorials
