/*
 * Runs one drag from pick-up to insertion or release. PickUp focuses an object, DragTo moves it
 * and refreshes the registry's set of hovered containers, and Drop asks that set for a container
 * that accepts it. A successful insertion is announced at once to the listeners and events, then
 * again to the listeners one frame later; a refused drop goes through PutBack. The focus is shared
 * by these steps and is paired with a weak handle, because the object can be destroyed during the
 * drag.
 */
#include "gridlet/interaction/DragAndDropEngine.h"

#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/scene/SceneObject.h"

namespace gridlet::interaction {

namespace {

// The parameters are taken by value because the coroutine outlives the call: the listener list is
// copied into its frame, and the weak handle tells after the wait whether the engine still exists.
engine::async::Task<> NotifyAsync(engine::scene::Weak<DragAndDropEngine> self,
                                  std::vector<IObjectInsertedListener*> listeners,
                                  IDropContainer* target) {
    co_await engine::async::NextFrame();
    // The listeners live in the game screen's scope, which dies with this component.
    if (!self) {
        co_return;
    }
    // A failing listener ends the loop; the failure goes to the unobserved-failure handler.
    for (IObjectInsertedListener* listener : listeners) {
        listener->OnObjectInserted(target);
    }
}

}  // namespace

void DragAndDropEngine::Build(DropContainersRegistry* dropContainersRegistry,
                              std::vector<IObjectInsertedListener*> insertedListeners) {
    _dropContainersRegistry = dropContainersRegistry;
    _insertedListeners = std::move(insertedListeners);
}

// The one place where the focus changes, so that OnDragEnded reaches the previous object on
// whichever path it leaves. Focusing the same object again does not end its drag; a destroyed one
// is skipped, since FocussedObject returns null for it.
void DragAndDropEngine::SetFocussed(IDraggableObject* object) {
    if (IDraggableObject* previous = FocussedObject(); previous != nullptr && previous != object) {
        previous->OnDragEnded();
    }
    _focussedObject = object;
    // Keeps a second, weak view of the same object as a component, since the interface pointer
    // alone cannot tell that it was destroyed.
    _focussedLife = dynamic_cast<engine::scene::Component*>(object);
}

IDraggableObject* DragAndDropEngine::FocussedObject() const {
    if (_focussedObject != nullptr && _focussedLife.Expired()) {
        return nullptr;
    }
    return _focussedObject;
}

bool DragAndDropEngine::TryGetDraggableObject(const engine::ui::PointerEventData& pointerEventData,
                                              IDraggableObject*& draggableObject) {
    draggableObject = nullptr;
    engine::scene::SceneObject* hit = pointerEventData.pointerCurrentRaycast.gameObject.Get();
    if (hit == nullptr) {
        return false;
    }
    draggableObject = hit->GetComponent<IDraggableObject>();
    return draggableObject != nullptr;
}

void DragAndDropEngine::TryInitFocusableObject(
    const engine::ui::PointerEventData& pointerEventData) {
    IDraggableObject* object = nullptr;
    if (!TryGetDraggableObject(pointerEventData, object)) {
        return;
    }
    PickUp(object);
}

void DragAndDropEngine::PickUp(IDraggableObject* object) {
    // Focus moves first, so an object still held gets OnDragEnded before the new one gets
    // OnStartDragging.
    SetFocussed(object);
    object->OnStartDragging();
    OnObjectSelectedEvent.Invoke(object);
}

void DragAndDropEngine::DragTo(engine::Vector2 world) {
    IDraggableObject* focussed = FocussedObject();
    if (focussed == nullptr) {
        return;
    }
    // The object moves first, so that the hover check, the preview and the release that
    // follows all judge the shape where it is drawn.
    focussed->OnPositionChanged(world);
    if (_dropContainersRegistry != nullptr) {
        _dropContainersRegistry->CheckContainersHovering(focussed);
    }
}

void DragAndDropEngine::Drop() {
    IDraggableObject* focussed = FocussedObject();
    if (focussed == nullptr) {
        // Null here can also mean a destroyed object, whose stale pointer is still stored; this
        // clears it.
        SetFocussed(nullptr);
        return;
    }
    IDropContainer* target = nullptr;
    const bool accepted = _dropContainersRegistry != nullptr &&
                          _dropContainersRegistry->IsDraggableObjectCanInserted(focussed, target);
    if (!accepted) {
        PutBack();
        return;
    }
    // The origin is looked up before Insert, because afterwards its container may no longer report
    // the object as its own. It stays null if no pick-up container held it.
    IPickUpContainer* origin = nullptr;
    _dropContainersRegistry->TryGetContainer(focussed, origin);
    if (!target->Insert(focussed)) {
        SetFocussed(nullptr);
        return;
    }
    // This pass runs inside the drop itself; OnObjectInserted follows from the coroutine on the
    // next frame.
    for (IObjectInsertedListener* listener : _insertedListeners) {
        listener->OnObjectInserting(target);
    }
    NotifyInsertionListeners(focussed, target);
    OnObjectInsertedEvent.Invoke(target);
    // An object that came from a pick-up container is reported to that container, which can then
    // react to being emptied; otherwise the object itself is told, with a null source.
    if (origin != nullptr) {
        origin->OnShapeRemoved(focussed);
        OnShapeLeftContainer.Invoke(origin);
    } else {
        focussed->OnInserted(nullptr, target);
    }
    SetFocussed(nullptr);
}

void DragAndDropEngine::PutBack() {
    IDraggableObject* focussed = FocussedObject();
    if (focussed == nullptr) {
        SetFocussed(nullptr);
        return;
    }
    // The object hears of the release first, then the registered containers, then the event's
    // subscribers. Focus is cleared last, so FocussedObject still returns the object during those
    // calls and OnDragEnded comes after them.
    focussed->OnRelease();
    if (_dropContainersRegistry != nullptr) {
        _dropContainersRegistry->ObjectReleased(focussed);
    }
    OnObjectReleasedEvent.Invoke();
    SetFocussed(nullptr);
}

void DragAndDropEngine::NotifyInsertionListeners(IDraggableObject*, IDropContainer* dropContainer) {
    // Nobody awaits the task: Drop goes on at once, and the coroutine holds the engine only
    // weakly.
    engine::async::Forget(NotifyAsync(this, _insertedListeners, dropContainer));
}

}  // namespace gridlet::interaction
