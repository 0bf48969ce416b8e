/*
 * Shows a hand that moves from the panel's first shape to the holder whenever the notifier asks
 * for it, until the player selects a shape. Start connects both events and StartAsync keeps the
 * scope's token. Each ShowTutorial drops the previous overlay, makes a new one and runs the loop
 * under a fresh cancellation source linked to that token. The source is what the parts share:
 * DropCurrent, Dispose and a finished close cancel it, and the loop tests it after its waits
 * before it touches the overlay or the tutorial.
 */
#include "gridlet/tutorials/ShapeHolderTutorial.h"

#include <stdexcept>
#include <utility>

#include "engine/async/TweenWaits.h"
#include "engine/async/Waits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "gridlet/interaction/ShapeComponent.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::tutorials {

using engine::async::CancellationSource;
using engine::async::CancellationToken;
using engine::async::Task;
using engine::async::WaitForTween;
using engine::scene::RectTransform;
using engine::scene::Weak;

namespace {

// The holder's interface is not used to reach a transform, so the object is asked for a second
// interface at run time. The constructor calls this, so an unsuitable holder fails when the
// tutorial is made and not at the first hint.
RectTransform& HolderTransform(interaction::IShapeHolder& holder) {
    auto* provider = dynamic_cast<gameplay::ITransformProvider*>(&holder);
    if (provider == nullptr) {
        throw std::invalid_argument(
            "ShapeHolderTutorial points at the holder's transform: the holder must be an "
            "ITransformProvider.");
    }
    return provider->RectTransform();
}

}  // namespace

ShapeHolderTutorial::ShapeHolderTutorial(
    TutorialFactory tutorialFactory, screens::GamePlayContainerProvider& containerProvider,
    gameplay::GameStatusConditionNotifier& gameStatusConditionNotifier,
    interaction::IShapeHolder& shapeHolder, interaction::IShapePanel& shapePanel,
    interaction::DragAndDropEngine& dragAndDropEngine)
    : _tutorialFactory(std::move(tutorialFactory)),
      _containerProvider(containerProvider),
      _shapeHolder(shapeHolder),
      _shapeHolderTransform(HolderTransform(shapeHolder)),
      _shapePanel(shapePanel),
      _gameStatusConditionNotifier(gameStatusConditionNotifier),
      _dragAndDropEngine(dragAndDropEngine) {}

void ShapeHolderTutorial::Start() {
    _onMoveShapeToHolder = _gameStatusConditionNotifier.OnMoveShapeToHolder.Connect(
        this, &ShapeHolderTutorial::ShowTutorial);
    _onObjectSelected =
        _dragAndDropEngine.OnObjectSelectedEvent.Connect(this, &ShapeHolderTutorial::Close);
}

Task<> ShapeHolderTutorial::StartAsync(CancellationToken cancellation) {
    // Has to be stored before the first hint: ShowTutorial links its source to the token held at
    // that moment, and a token that arrives later would not end a hint already running.
    _scopeCancellation = std::move(cancellation);
    co_return;
}

void ShapeHolderTutorial::Dispose() {
    // The subscriptions go first, so no event can start a new hint after the running one is
    // cancelled.
    _onMoveShapeToHolder.Reset();
    _onObjectSelected.Reset();
    // The overlay goes with the screen; its loop must not outlive this tutorial.
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
    }
}

// An overlay already asked to go counts as absent even while the weak pointer still finds it, so
// it is neither closed nor destroyed a second time.
TutorialOverlayComponent* ShapeHolderTutorial::Overlay() const {
    TutorialOverlayComponent* overlay = _tutorialOverlayComponent.Get();
    return overlay != nullptr && !overlay->GetObject().IsDestroyRequested() ? overlay : nullptr;
}

RectTransform* ShapeHolderTutorial::FirstShape() const {
    const std::vector<interaction::ShapeComponent*> shapes = _shapePanel.GetShapes();
    return shapes.empty() ? nullptr : &shapes.front()->RectTransform();
}

// Takes a hint away at once, without a fade. The source is cancelled before the overlay is
// destroyed, so a loop or a close that wakes afterwards sees the cancelled token and leaves. With
// no hint showing it does nothing of note.
void ShapeHolderTutorial::DropCurrent() {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
    }
    if (TutorialOverlayComponent* overlay = Overlay()) {
        overlay->GetScene().Destroy(&overlay->GetObject());
    }
    _tutorialOverlayComponent.Reset();
}

void ShapeHolderTutorial::ShowTutorial() {
    // Asked again while a hint shows: one hand at a time.
    DropCurrent();
    TutorialOverlayComponent* overlay = _tutorialFactory(_containerProvider.TutorialContainer());
    if (overlay == nullptr) {
        throw std::logic_error(
            "The tutorial factory made no TutorialOverlayComponent: its template's root needs "
            "one.");
    }
    // Set before the loop starts, because ShowTutorial_async takes its weak pointer from this
    // member.
    _tutorialOverlayComponent = overlay;
    overlay->Init(0, 0);
    // Invisible, the dimming must not stop the player from parking the shape.
    overlay->SetBackgroundCatchesPresses(false);
    // Nothing is raised: a dialog opened over the game (pause) must cover the hand.
    overlay->DrawInScreenOrder();
    overlay->SetHandVertical();
    // Ends when either the scope or this hint is cancelled. A new source is made for each hint,
    // since the old one stays cancelled, and it is shared so that a close can hold it across its
    // wait.
    _cancellationTokenSource = std::make_shared<CancellationSource>(
        CancellationSource::CreateLinked({_scopeCancellation}));
    engine::async::Forget(ShowTutorial_async(_cancellationTokenSource->Token()));
    // Raised while the start delay is still running, so listeners hear of the hint before the
    // hand's first fade-in.
    OnTutorialShow.Invoke();
}

Task<> ShapeHolderTutorial::ShowTutorial_async(CancellationToken cancellationToken) {
    // After every wait, only the token says whether this tutorial still exists.
    const Weak<TutorialOverlayComponent> overlay = _tutorialOverlayComponent;
    // Reads only the coroutine's own token and weak pointer, not the tutorial's members, so it can
    // be called even after the tutorial has been destroyed.
    const auto gone = [&] { return cancellationToken.IsCancellationRequested() || !overlay; };
    co_await engine::async::Delay(START_DELAY, cancellationToken);
    if (gone()) {
        co_return;
    }
    if (RectTransform* first = FirstShape()) {
        overlay->MoveHandTo(first->WorldPosition());
    }
    // A round fades the hand in, moves it to the holder, holds it there and brings it back.
    // Closing is tested only between rounds; within a round the loop stops once the token is
    // cancelled.
    while (!gone() && !overlay->IsClosing()) {
        co_await WaitForTween(overlay->ShowHand(), cancellationToken);
        if (gone()) {
            co_return;
        }
        co_await WaitForTween(
            overlay->MoveHandTo(ShapeHolder()).SetEase(engine::tween::Ease::InQuad),
            cancellationToken);
        if (gone()) {
            co_return;
        }
        co_await engine::async::Delay(HOLD_DURATION, cancellationToken);
        if (gone()) {
            co_return;
        }
        // Looked up again: the panel may have changed. Without a shape the hand stays put.
        if (RectTransform* first = FirstShape()) {
            co_await WaitForTween(overlay->MoveHandTo(*first), cancellationToken);
        } else {
            // Takes the place of the move back, so a round without a shape still pauses before the
            // next one begins.
            co_await engine::async::Delay(overlay->Duration(), cancellationToken);
        }
    }
}

void ShapeHolderTutorial::Close(interaction::IDraggableObject*) {
    engine::async::Forget(Close_async());
}

Task<> ShapeHolderTutorial::Close_async() {
    TutorialOverlayComponent* shown = Overlay();
    // Every selection in the game arrives here, mostly with no hint showing, and then there is
    // nothing to do. A second selection during the fade-out stops here too.
    if (shown == nullptr || shown->IsClosing() || !_cancellationTokenSource) {
        co_return;
    }
    // Marked before the first wait, so that another call during the fade finds the mark.
    shown->MarkClosing();
    const Weak<TutorialOverlayComponent> overlay = shown;
    // During the fade the tutorial may be destroyed, or a new hint may replace the member. The
    // local copy makes sure this close tests and cancels the source of its own overlay and leaves
    // a newer hint's source alone.
    const std::shared_ptr<CancellationSource> source = _cancellationTokenSource;
    // The loop's fade-in would fight the fade-out.
    engine::tween::KillAll(&shown->HandImage());
    co_await WaitForTween(shown->HideHand(), source->Token());
    if (source->IsCancellationRequested()) {
        co_return;  // the screen (or a newer hint) took it away
    }
    // Stops the loop before its overlay is destroyed. It cannot be done before the fade, since the
    // wait above uses the same token and the check after it would take this for an outside cancel.
    source->Cancel();
    if (overlay) {
        overlay->GetScene().Destroy(&overlay->GetObject());
    }
}

}  // namespace gridlet::tutorials
