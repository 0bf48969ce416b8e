#pragma once

#include <vector>

#include "gridlet/interaction/DragAndDropInterfaces.h"

namespace gridlet::interaction {

/// The registered drop containers and those the dragged object hovered at the last check.
/// Both sets keep registration order and hold each container once.
class DropContainersRegistry {
  public:
    void RegisterContainers(const std::vector<IDropContainer*>& containers);
    void CheckContainersHovering(IDraggableObject* draggableObject);
    bool IsDraggableObjectCanInserted(IDraggableObject* draggableObject,
                                      IDropContainer*& dropContainer);
    bool TryGetContainer(IDraggableObject* draggableObject, IPickUpContainer*& dropContainer);
    void ObjectReleased(IDraggableObject* draggableObject);

    const std::vector<IDropContainer*>& Containers() const { return _containers; }
    const std::vector<IDropContainer*>& ContainersBelowShape() const {
        return _containersBelowShape;
    }

  private:
    std::vector<IDropContainer*> _containers;
    std::vector<IDropContainer*> _containersBelowShape;
};

}  // namespace gridlet::interaction
