#pragma once

#include <vector>
#include "engine/di/Injectable.h"

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "gridlet/common/Observables.h"
#include "gridlet/interaction/DragAndDropInterfaces.h"
#include "gridlet/interaction/DropContainersRegistry.h"

namespace gridlet::interaction {

/// Turns the pointer into picking up, moving and dropping one object at a time. It sits on the
/// game screen's root, so presses on any draggable below it reach it.
class DragAndDropEngine final : public engine::scene::Component,
                                public engine::di::Injectable<DragAndDropEngine>,
                                public engine::ui::IPointerDownHandler,
                                public engine::ui::IDragHandler,
                                public engine::ui::IPointerUpHandler {
  public:
    common::Event<IDraggableObject*> OnObjectSelectedEvent;
    common::Event<> OnObjectReleasedEvent;
    common::Event<IDropContainer*> OnObjectInsertedEvent;
    common::Event<IPickUpContainer*> OnShapeLeftContainer;

    void Build(DropContainersRegistry* dropContainersRegistry,
               std::vector<IObjectInsertedListener*> insertedListeners);

    void OnPointerDown(engine::ui::PointerEventData& eventData) override {
        TryInitFocusableObject(eventData);
    }
    void OnDrag(engine::ui::PointerEventData& eventData) override {
        DragTo(eventData.worldPosition);
    }
    void OnPointerUp(engine::ui::PointerEventData&) override { Drop(); }

    // The pointer's steps, for other input (the keyboard, a controller) to drive the same path.
    /// Picks `object` up as a press on it would.
    void PickUp(IDraggableObject* object);
    /// A drag event with the pointer at `world`.
    void DragTo(engine::Vector2 world);
    /// The pointer-up: inserts where a hovered container accepts, else releases.
    void Drop();
    /// Releases the focussed object without asking any container to take it.
    void PutBack();

    void TryInitFocusableObject(const engine::ui::PointerEventData& pointerEventData);
    static bool TryGetDraggableObject(const engine::ui::PointerEventData& pointerEventData,
                                      IDraggableObject*& draggableObject);
    void DeinitFocusableObject() { SetFocussed(nullptr); }
    IDraggableObject* FocussedObject() const;

  private:
    void SetFocussed(IDraggableObject* object);
    void NotifyInsertionListeners(IDraggableObject* draggableObject, IDropContainer* dropContainer);

    IDraggableObject* _focussedObject = nullptr;
    // The focussed object is a scene component that may be destroyed mid-drag.
    engine::scene::Weak<engine::scene::Component> _focussedLife;
    DropContainersRegistry* _dropContainersRegistry = nullptr;
    std::vector<IObjectInsertedListener*> _insertedListeners;
};

}  // namespace gridlet::interaction
