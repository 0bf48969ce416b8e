#pragma once

#include <functional>
#include <vector>
#include "engine/di/Injectable.h"

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/gameplay/Shape.h"
#include "gridlet/interaction/DragAndDropInterfaces.h"

namespace gridlet::interaction {

class ShapeComponent;

using ShapePredicate = std::function<bool(const gameplay::Shape&)>;

/// The panel as the rest of the game sees it; its layout node slides with the game screen.
class IShapePanel : public gameplay::ITransformProvider {
  public:
    virtual int ContainersCount() const = 0;
    /// The i-th template goes to the i-th slot; null entries are refused.
    virtual void SetShapes(const std::vector<const engine::scene::Template*>& templates) = 0;
    virtual std::vector<ShapeComponent*> GetShapes() = 0;
    virtual bool IsAllContainersEmpty() = 0;
    virtual void SetIsShapeCanBeInserted(const ShapePredicate& canBeInserted) = 0;
    virtual void ReorderShapes() = 0;
};

/// One panel slot: holds a shape view at rest and never takes a drop.
class ShapeContainer final : public engine::scene::Component, public IPickUpContainer {
  public:
    engine::scene::RectTransform& RectTransform() const { return Transform(); }
    IDraggableObject* GetObject() override;
    bool CanBeInserted(IDraggableObject*) override { return false; }
    bool IsDraggingOver(IDraggableObject*) override { return false; }
    bool TryGetShapeComponent(ShapeComponent*& shapeComponent);
    /// A shape the player drags out of this slot still counts as its own.
    bool IsEmpty() const;
};

/// The row of slots below the board.
class ShapePanel final : public engine::scene::Component,
                         public engine::di::Injectable<ShapePanel>,
                         public IShapePanel,
                         public IDropContainerProvider {
  public:
    explicit ShapePanel(std::vector<ShapeContainer*> shapeContainers)
        : _shapeContainers(std::move(shapeContainers)) {}

    void Build(gameplay::IBoardCellSizeProvider* sizeProvider) { _cellSizeProvider = sizeProvider; }

    int ContainersCount() const override { return static_cast<int>(_shapeContainers.size()); }
    void SetShapes(const std::vector<const engine::scene::Template*>& templates) override;
    std::vector<ShapeComponent*> GetShapes() override;
    bool IsAllContainersEmpty() override;
    void SetIsShapeCanBeInserted(const ShapePredicate& canBeInserted) override;
    void ReorderShapes() override;
    engine::scene::RectTransform& RectTransform() override { return Transform(); }
    std::vector<IDropContainer*> GetDropContainers() override;

    void AddShapeToContainer(ShapeContainer& shapeContainer,
                             const engine::scene::Template& shapeTemplate);
    void ClearContainers();
    void ClearContainer(ShapeComponent* shapeComponent);
    const std::vector<ShapeContainer*>& Containers() const { return _shapeContainers; }

  private:
    std::vector<ShapeContainer*> _shapeContainers;  // children of the panel, in panel order
    gameplay::IBoardCellSizeProvider* _cellSizeProvider = nullptr;
};

}  // namespace gridlet::interaction
