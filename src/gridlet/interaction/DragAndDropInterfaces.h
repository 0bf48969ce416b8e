#pragma once

#include <vector>

#include "engine/scene/Math.h"

namespace gridlet::interaction {

class IDropContainer;
class IDraggableObject;

/// Told when the counterpart starts or stops hovering.
template <class T>
class IOverContainerDragListener {
  public:
    virtual ~IOverContainerDragListener() = default;
    virtual void OnContainerEnter(T* /*dropContainer*/) {}
    virtual void OnContainerExit(T* /*dropContainer*/) {}
};

/// What the player moves.
class IDraggableObject : public IOverContainerDragListener<IDropContainer> {
  public:
    virtual void OnStartDragging() = 0;
    /// `position` is the pointer in world units.
    virtual void OnPositionChanged(engine::Vector2 position) = 0;
    virtual void OnRelease() = 0;
    /// Only when no pick-up container held the object.
    virtual void OnInserted(IDropContainer* fromContainer, IDropContainer* toDropContainer) = 0;
    /// The object has left the player's hand, by whatever path (release, insertion, another
    /// object picked up).
    virtual void OnDragEnded() {}
};

/// A place that can report hovering and take a released object.
class IDropContainer : public IOverContainerDragListener<IDraggableObject> {
  public:
    virtual bool CanBeInserted(IDraggableObject* draggableObject) = 0;
    virtual bool IsDraggingOver(IDraggableObject* draggableObject) = 0;
    /// Layout units an object should take while over or inside this container.
    virtual engine::Vector2 GetShapeContainerSize() { return {}; }
    virtual bool Insert(IDraggableObject* /*draggableObject*/) { return true; }
    /// A drag ended without insertion anywhere.
    virtual void Released(IDraggableObject* /*draggableObject*/) {}
};

/// A drop container that also holds an object at rest.
class IPickUpContainer : public IDropContainer {
  public:
    virtual IDraggableObject* GetObject() = 0;
    /// Its object was inserted elsewhere.
    virtual void OnShapeRemoved(IDraggableObject* /*draggableObject*/) {}
};

class IDropContainerProvider {
  public:
    virtual ~IDropContainerProvider() = default;
    virtual std::vector<IDropContainer*> GetDropContainers() = 0;
};

/// Told one frame after every successful insertion.
class IObjectInsertedListener {
  public:
    virtual ~IObjectInsertedListener() = default;
    /// At once, inside the pointer-up that inserted the object: a turn has begun.
    virtual void OnObjectInserting(IDropContainer* /*dropContainer*/) {}
    /// One frame later, once what the container destroyed in Insert is gone.
    virtual void OnObjectInserted(IDropContainer* dropContainer) = 0;
};

}  // namespace gridlet::interaction
