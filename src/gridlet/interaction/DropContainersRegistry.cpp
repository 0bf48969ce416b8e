/*
 * Keeps the known drop containers and, in a second list, those the dragged object is over. Hover
 * checks update the second list and report the changes to both sides; the search for a place to
 * drop looks only there. Looking up an object's holder and announcing a release go through the
 * full list.
 */
#include "gridlet/interaction/DropContainersRegistry.h"

#include <algorithm>

namespace gridlet::interaction {

namespace {
bool Contains(const std::vector<IDropContainer*>& set, IDropContainer* c) {
    return std::find(set.begin(), set.end(), c) != set.end();
}
}  // namespace

void DropContainersRegistry::RegisterContainers(const std::vector<IDropContainer*>& containers) {
    for (IDropContainer* c : containers) {
        // Null entries and repeats are skipped, so a container gets one enter, exit or release
        // call per occasion.
        if (c != nullptr && !Contains(_containers, c)) {
            _containers.push_back(c);
        }
    }
}

void DropContainersRegistry::CheckContainersHovering(IDraggableObject* draggableObject) {
    // The hovered set outlives a drag: a new drag's first check reports the exits of the last.
    for (IDropContainer* c : _containers) {
        const bool over = c->IsDraggingOver(draggableObject);
        const bool known = Contains(_containersBelowShape, c);
        if (over && !known) {
            // The list is updated before the callbacks, so they already see the new state. Only
            // changes are reported: a container that stays hovered gets no second enter.
            _containersBelowShape.push_back(c);
            c->OnContainerEnter(draggableObject);
            draggableObject->OnContainerEnter(c);
        } else if (!over && known) {
            std::erase(_containersBelowShape, c);
            c->OnContainerExit(draggableObject);
            draggableObject->OnContainerExit(c);
        }
    }
}

bool DropContainersRegistry::IsDraggableObjectCanInserted(IDraggableObject* draggableObject,
                                                          IDropContainer*& dropContainer) {
    // Containers are tried in the order they were entered. If the object entered A, then B, and
    // both accept it, A is chosen; those entered in the same check follow registration order.
    for (IDropContainer* c : _containersBelowShape) {
        if (c->CanBeInserted(draggableObject)) {
            dropContainer = c;
            return true;
        }
    }
    dropContainer = nullptr;
    return false;
}

bool DropContainersRegistry::TryGetContainer(IDraggableObject* draggableObject,
                                             IPickUpContainer*& dropContainer) {
    for (IDropContainer* c : _containers) {
        auto* pickUp = dynamic_cast<IPickUpContainer*>(c);
        // The null test matters because an empty pick-up container may return null from GetObject
        // and would then match a null argument.
        if (pickUp != nullptr && draggableObject != nullptr &&
            pickUp->GetObject() == draggableObject) {
            dropContainer = pickUp;
            return true;
        }
    }
    dropContainer = nullptr;
    return false;
}

void DropContainersRegistry::ObjectReleased(IDraggableObject* draggableObject) {
    // Goes to the registered containers whether hovered or not, so one the object has already left
    // hears of the release too.
    for (IDropContainer* c : _containers) {
        c->Released(draggableObject);
    }
}

}  // namespace gridlet::interaction
