/*
 * Presents the one-slot holder to two kinds of callers: IShapeHolder lets game code fill and query
 * it, and IPickUpContainer lets dragging take shapes out and drop them in. ShapeHolder joins both
 * over two scene parts, the container that parents a resting shape and the background that shows
 * the state. The background remembers no occupancy; enter, exit and hint calls ask IsShapeExists
 * again each time. Build has to run before Setup receives a template.
 */
#pragma once

#include "engine/di/Injectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "gridlet/common/Observables.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/interaction/DragAndDropInterfaces.h"
#include "gridlet/interaction/ShapePanel.h"

namespace gridlet::interaction {

class ShapeComponent;

// The narrow view used to save and restore a session, free of any dragging or frame details.
class IShapeHolder {
  public:
    virtual ~IShapeHolder() = default;
    virtual bool IsShapeExists() const = 0;
    virtual bool TryGetShape(ShapeComponent*& shapeComponent) = 0;
    // Raised when a dragged shape is inserted, not when Setup creates one, so restoring a game
    // does not trigger it.
    virtual common::IEvent<>& OnShapePlaced() = 0;
    /// Puts a copy of the template into the (empty) holder, or nothing when null.
    virtual void Setup(const engine::scene::Template* shapeTemplate) = 0;
    // Fades the frame to match what the holder contains now; the frame's scale stays as it is.
    virtual void InvalidateBackground() = 0;
    virtual void SetIsShapeCanBeInserted(const ShapePredicate& canBeInserted) = 0;
};

/// The holder's frame: an empty look and an occupied-or-hovered look.
class ShapeHolderBackground final : public engine::scene::Component {
  public:
    static constexpr float ANIMATION_DURATION = 0.2f;

    // The active group is the occupied-or-hovered look, the inactive group the empty one; their
    // target alphas are always opposite.
    ShapeHolderBackground(engine::ui::CanvasGroup* active, engine::ui::CanvasGroup* inactive,
                          float scaleDuringOverlapping = 1)
        : _active(active), _inactive(inactive), _scaleDuringOverlapping(scaleDuringOverlapping) {}

    void SetIsOverlappedAnimated(bool isOverlapped);
    void SetIsActive(bool isActive, bool animated);
    void Fade(bool occupied, float duration);

  private:
    engine::scene::Part<engine::ui::CanvasGroup> _active;
    engine::scene::Part<engine::ui::CanvasGroup> _inactive;
    float _scaleDuringOverlapping;
};

/// The one-slot holder beside the panel.
class ShapeHolder final : public engine::scene::Component,
                          public engine::di::Injectable<ShapeHolder>,
                          public IShapeHolder,
                          public gameplay::ITransformProvider,
                          public IPickUpContainer {
  public:
    ShapeHolder(engine::scene::RectTransform* shapeContainer,
                ShapeHolderBackground* safeBoxBackground)
        : _shapeContainer(shapeContainer), _safeBoxBackground(safeBoxBackground) {}

    // The provider is kept as a plain pointer and not owned, so it must stay alive for as long as
    // Setup may be called with a template.
    void Build(gameplay::IBoardCellSizeProvider* sizeProvider) { _cellSizeProvider = sizeProvider; }

    /// The held shape counts also while the player drags it (it is drawn on the drag layer).
    bool IsShapeExists() const override;
    bool TryGetShape(ShapeComponent*& shapeComponent) override;
    common::IEvent<>& OnShapePlaced() override { return _onShapePlaced; }
    void Setup(const engine::scene::Template* shapeTemplate) override;
    // Shared last step of Setup and Insert; it raises no event and leaves the background alone.
    void SetupShape(ShapeComponent& shapeComponent);
    void InvalidateBackground() override;
    void SetIsShapeCanBeInserted(const ShapePredicate& canBeInserted) override;
    engine::scene::RectTransform& RectTransform() override { return Transform(); }
    // The same rectangle decides whether a dragged shape is over the holder.
    engine::scene::RectTransform& ShapeArea() const { return *_shapeContainer; }

    bool IsDraggingOver(IDraggableObject* draggableObject) override;
    bool CanBeInserted(IDraggableObject* draggableObject) override;
    bool Insert(IDraggableObject* draggableObject) override;
    engine::Vector2 GetShapeContainerSize() override { return _shapeContainer->GetRect().size(); }
    IDraggableObject* GetObject() override;
    void OnContainerEnter(IDraggableObject*) override {
        _safeBoxBackground->SetIsOverlappedAnimated(true);
    }
    // Leaving does not simply mean empty: while a shape is held, even one being dragged out of
    // here, the frame keeps its occupied look.
    void OnContainerExit(IDraggableObject*) override {
        _safeBoxBackground->SetIsOverlappedAnimated(IsShapeExists());
    }

    /// The hint to park a shape here: the frame takes its hovered look, or goes back.
    void ShowHintLook(bool on) {
        // With the hint off and a shape held, false || true still gives the occupied look; only an
        // empty holder goes back.
        _safeBoxBackground->SetIsOverlappedAnimated(on || IsShapeExists());
    }

  private:
    bool IsOverShapeArea(IDraggableObject* draggableObject) const;

    engine::scene::Part<engine::scene::RectTransform> _shapeContainer;
    engine::scene::Part<ShapeHolderBackground> _safeBoxBackground;
    common::Event<> _onShapePlaced;
    // Null until Build; Setup throws std::logic_error if it is given a template before that.
    gameplay::IBoardCellSizeProvider* _cellSizeProvider = nullptr;
};

}  // namespace gridlet::interaction
