/*
 * Deals shapes into the panel's slots, lets them rise into place and reports what the slots hold.
 * SetShapes passes each empty slot to AddShapeToContainer, which creates the view, initialises it
 * and starts its entrance. A slot stores no pointer to its shape: it searches its children, then
 * asks DragLayer for a shape lifted from it, so a shape in the player's hand still occupies its
 * slot in every query. ReorderShapes depends on that to keep the slot reserved.
 */
#include "gridlet/interaction/ShapePanel.h"

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TweenShortcuts.h"
#include "gridlet/interaction/DragLayer.h"
#include "gridlet/interaction/ShapeComponent.h"

namespace gridlet::interaction {

namespace {
constexpr float kSlideDuration = 0.3f;
constexpr float kRiseDistance = 300.f;
}  // namespace

IDraggableObject* ShapeContainer::GetObject() {
    if (auto* own = Component::GetObject().GetComponentInChildren<IDraggableObject>()) {
        return own;
    }
    return DragLayer::LiftedFrom(Component::GetObject());
}

bool ShapeContainer::TryGetShapeComponent(ShapeComponent*& shapeComponent) {
    shapeComponent = Component::GetObject().GetComponentInChildren<ShapeComponent>();
    if (shapeComponent == nullptr) {
        shapeComponent = DragLayer::LiftedFrom(Component::GetObject());
    }
    return shapeComponent != nullptr;
}

bool ShapeContainer::IsEmpty() const {
    engine::scene::SceneObject& slot = Component::GetObject();
    return slot.ChildCount() == 0 && DragLayer::LiftedFrom(slot) == nullptr;
}

void ShapePanel::SetShapes(const std::vector<const engine::scene::Template*>& templates) {
    // This check runs before any slot changes, but a null entry is met only on its turn: for {A,
    // null}, slot 0 may already have received A when the exception is thrown. Fewer templates than
    // slots leave the remaining slots untouched.
    if (templates.size() > _shapeContainers.size()) {
        throw std::invalid_argument("More shapes than panel slots.");
    }
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (templates[i] == nullptr) {
            throw std::invalid_argument("A panel shape has no template.");
        }
        // A slot that still holds a shape keeps it: a slot holds one shape, never two.
        if (_shapeContainers[i]->IsEmpty()) {
            AddShapeToContainer(*_shapeContainers[i], *templates[i]);
        }
    }
}

void ShapePanel::AddShapeToContainer(ShapeContainer& shapeContainer,
                                     const engine::scene::Template& shapeTemplate) {
    if (_cellSizeProvider == nullptr) {
        throw std::logic_error(
            "ShapePanel needs the board's cell size: Build it before adding shapes.");
    }
    auto* shape = shapeTemplate.Instantiate<ShapeComponent>(
        GetScene(), &shapeContainer.RectTransform().GetObject());
    if (shape == nullptr) {
        throw std::invalid_argument("Template '" + shapeTemplate.Name() + "' is not a shape view.");
    }
    shape->Init(_cellSizeProvider->GetCellSize());
    engine::scene::RectTransform& t = shape->RectTransform();
    const engine::Vector3 p = t.LocalPosition();
    // The entrance starts 300 below the template's position and ends at the slot's origin: a
    // template at (10, 0) starts at (10, -300) and slides to (0, 0).
    t.SetLocalPosition({p.x, p.y - kRiseDistance, p.z});
    shape->SetRestingSlide(engine::tween::DOLocalMove(t, {0, 0, 0}, kSlideDuration));
    if (engine::ui::CanvasGroup* group = shape->CanvasGroup()) {
        group->SetAlpha(0.6f);
        engine::ui::DOFade(group, 1, kSlideDuration);
    }
}

// The result follows slot order but skips empty slots, so an index is not a slot number: slots
// holding A, nothing, B give {A, B}.
std::vector<ShapeComponent*> ShapePanel::GetShapes() {
    std::vector<ShapeComponent*> shapes;
    for (ShapeContainer* slot : _shapeContainers) {
        ShapeComponent* shape = nullptr;
        if (slot->TryGetShapeComponent(shape)) {
            shapes.push_back(shape);
        }
    }
    return shapes;
}

// A shape being dragged keeps this false until it has really left its slot. A panel without slots
// counts as empty.
bool ShapePanel::IsAllContainersEmpty() {
    for (ShapeContainer* slot : _shapeContainers) {
        if (!slot->IsEmpty()) {
            return false;
        }
    }
    return true;
}

void ShapePanel::SetIsShapeCanBeInserted(const ShapePredicate& canBeInserted) {
    for (ShapeComponent* shape : GetShapes()) {
        shape->SetShapeIsValid(canBeInserted(shape->ShapeModel()));
    }
}

// Example: slots 0, 1, 2 hold nothing, A, B. A goes to slot 0 and B to slot 1. If A is in the
// player's hand, slot 1 is left out and B goes to slot 0.
void ShapePanel::ReorderShapes() {
    // A shape in the player's hand keeps its slot and is not moved; the others close the gaps
    // among the remaining slots.
    std::vector<ShapeContainer*> slots;
    std::vector<ShapeComponent*> shapes;
    for (ShapeContainer* slot : _shapeContainers) {
        ShapeComponent* shape = nullptr;
        const bool filled = slot->TryGetShapeComponent(shape);
        if (filled && shape->IsDragged()) {
            continue;
        }
        slots.push_back(slot);
        if (filled) {
            shapes.push_back(shape);
        }
    }
    // Each collected shape also added its slot, so slots[i] is in range. Shape i moves to its own
    // slot or an earlier one, whose former shape this loop has already moved on.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        engine::scene::RectTransform& t = shapes[i]->RectTransform();
        t.SetParent(&slots[i]->RectTransform().GetObject(), true);
        shapes[i]->SetRestingSlide(engine::tween::DOLocalMove(t, {0, 0, 0}, kSlideDuration));
    }
}

// Slots are listed although their CanBeInserted refuses every drop.
std::vector<IDropContainer*> ShapePanel::GetDropContainers() {
    return {_shapeContainers.begin(), _shapeContainers.end()};
}

void ShapePanel::ClearContainers() {
    // GetShapes returns a separate list, so destroying shapes does not disturb the loop.
    for (ShapeComponent* shape : GetShapes()) {
        GetScene().Destroy(&shape->GetObject());
    }
}

// Does nothing for null or for a shape that is not in one of this panel's slots.
void ShapePanel::ClearContainer(ShapeComponent* shapeComponent) {
    for (ShapeComponent* shape : GetShapes()) {
        if (shape == shapeComponent) {
            GetScene().Destroy(&shape->GetObject());
        }
    }
}

}  // namespace gridlet::interaction
