/*
 * Runs the one-slot holder beside the panel. A shape arrives from a template through Setup or from
 * a drop through Insert; both call SetupShape, which parents it under the container and slides it
 * to the local origin. No pointer to the held shape is stored: lookups search the scene tree, then
 * ask DragLayer for a shape lifted from the container. The frame's look is derived from the same
 * lookup and from hovering.
 */
#include "gridlet/interaction/ShapeHolder.h"

#include "gridlet/interaction/DragLayer.h"

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TweenShortcuts.h"
#include "gridlet/interaction/ShapeComponent.h"

namespace gridlet::interaction {

// Scale and cross-fade start together and last equally long. With the default factor of 1 the
// target scale is 1 either way, so only the fade differs.
void ShapeHolderBackground::SetIsOverlappedAnimated(bool isOverlapped) {
    engine::tween::DOScale(Transform(), isOverlapped ? _scaleDuringOverlapping : 1.f,
                           ANIMATION_DURATION);
    Fade(isOverlapped, ANIMATION_DURATION);
}

void ShapeHolderBackground::Fade(bool occupied, float duration) {
    engine::ui::DOFade(_active, occupied ? 1.f : 0.f, duration);
    engine::ui::DOFade(_inactive, occupied ? 0.f : 1.f, duration);
}

// The instant path sets the same end alphas that Fade tweens towards: exactly one of the two looks
// is at 1.
void ShapeHolderBackground::SetIsActive(bool isActive, bool animated) {
    if (animated) {
        Fade(isActive, 0.3f);
        return;
    }
    _active->SetAlpha(isActive ? 1.f : 0.f);
    _inactive->SetAlpha(isActive ? 0.f : 1.f);
}

bool ShapeHolder::IsShapeExists() const {
    return _shapeContainer->GetObject().ChildCount() > 0 ||
           DragLayer::LiftedFrom(_shapeContainer->GetObject()) != nullptr;
}

// The out pointer is written on each path, so it is null whenever the result is false.
bool ShapeHolder::TryGetShape(ShapeComponent*& shapeComponent) {
    shapeComponent = _shapeContainer->GetObject().GetComponentInChildren<ShapeComponent>();
    if (shapeComponent == nullptr) {
        shapeComponent = DragLayer::LiftedFrom(_shapeContainer->GetObject());
    }
    return shapeComponent != nullptr;
}

void ShapeHolder::Setup(const engine::scene::Template* shapeTemplate) {
    if (shapeTemplate != nullptr) {
        // Checked only for a real template, so Setup(nullptr) works before Build, and checked
        // before Instantiate, so a failure here leaves no copy in the scene.
        if (_cellSizeProvider == nullptr) {
            throw std::logic_error(
                "ShapeHolder needs the board's cell size: Build it before Setup.");
        }
        auto* shape =
            shapeTemplate->Instantiate<ShapeComponent>(GetScene(), &_shapeContainer->GetObject());
        if (shape == nullptr) {
            throw std::invalid_argument("Template '" + shapeTemplate->Name() +
                                        "' is not a shape view.");
        }
        SetupShape(*shape);
        shape->Init(_cellSizeProvider->GetCellSize());
    }
    _safeBoxBackground->SetIsOverlappedAnimated(shapeTemplate != nullptr);
}

void ShapeHolder::SetupShape(ShapeComponent& shapeComponent) {
    // Reparent first: the tween's target {0, 0, 0} is relative to the parent, so it means the
    // container's origin only from here on.
    shapeComponent.RectTransform().SetParent(&_shapeContainer->GetObject(), true);
    engine::tween::DOLocalMove(shapeComponent.RectTransform(), {0, 0, 0}, 0.3f);
}

void ShapeHolder::InvalidateBackground() {
    _safeBoxBackground->Fade(IsShapeExists(), 0.3f);
}

void ShapeHolder::SetIsShapeCanBeInserted(const ShapePredicate& canBeInserted) {
    ShapeComponent* shape = nullptr;
    if (TryGetShape(shape)) {
        shape->SetShapeIsValid(canBeInserted(shape->ShapeModel()));
    }
}

bool ShapeHolder::IsOverShapeArea(IDraggableObject* draggableObject) const {
    auto* shape = dynamic_cast<ShapeComponent*>(draggableObject);
    if (shape == nullptr) {
        return false;
    }
    const engine::Vector3 p = shape->RectTransform().WorldPosition();
    // Tests one point, the shape's own position, in the container's local space; neither the
    // shape's outline nor the pointer counts.
    return _shapeContainer->GetRect().Contains(_shapeContainer->WorldToLocal({p.x, p.y}));
}

bool ShapeHolder::IsDraggingOver(IDraggableObject* draggableObject) {
    return IsOverShapeArea(draggableObject);
}

bool ShapeHolder::CanBeInserted(IDraggableObject* draggableObject) {
    ShapeComponent* held = nullptr;
    // A shape lifted out of this holder still counts as held, so the holder refuses it as a new
    // drop.
    return IsOverShapeArea(draggableObject) && !TryGetShape(held);
}

bool ShapeHolder::Insert(IDraggableObject* draggableObject) {
    auto* shape = dynamic_cast<ShapeComponent*>(draggableObject);
    if (shape == nullptr) {
        return false;
    }
    SetupShape(*shape);
    // Raised after the reparenting, so listeners already find the shape through TryGetShape.
    _onShapePlaced.Invoke();
    return true;
}

IDraggableObject* ShapeHolder::GetObject() {
    // The qualifier is needed because this class's own GetObject hides the one from Component.
    if (auto* own = Component::GetObject().GetComponentInChildren<IDraggableObject>()) {
        return own;
    }
    return DragLayer::LiftedFrom(_shapeContainer->GetObject());
}

}  // namespace gridlet::interaction
