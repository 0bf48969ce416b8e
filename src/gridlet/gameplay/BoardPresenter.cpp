/*
 * Turns a dragged shape's position into a board answer: the first block's world position picks a
 * cell, and the placement rule then decides whether the whole shape fits from there. Hovering
 * repaints the highlights from that answer, and a drop repeats the same lookup before it moves the
 * cells, reports the placement and destroys the shape. Nothing found while hovering is kept for
 * the drop, so Insert needs no hover or fit test before it.
 */
#include "gridlet/gameplay/BoardPresenter.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/HitArea.h"
#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/gameplay/BoardStatusCheckerUtil.h"
#include "gridlet/interaction/ShapeComponent.h"

namespace gridlet::gameplay {

namespace {
// Gives null for a null draggable as well as for one of another type, so callers need a single
// test.
interaction::ShapeComponent* AsShape(interaction::IDraggableObject* draggable) {
    return dynamic_cast<interaction::ShapeComponent*>(draggable);
}
}  // namespace

// Scans in board order and stops at the first enabled hit area that covers the point, so where
// areas overlap the earlier cell wins. `container` is null whenever the result is false.
bool BoardPresenter::TryGetFirstHittingBlockInShape(const std::vector<BoardCellContainer*>& board,
                                                    const ShapeBlock& firstShapeBlock,
                                                    BoardCellContainer*& container) {
    container = nullptr;
    engine::scene::RectTransform* block = firstShapeBlock.Block.Get();
    if (block == nullptr) {
        return false;
    }
    const engine::Vector3 p = block->WorldPosition();
    // Only the board's cells carry these hit areas, so the query asks them directly.
    for (BoardCellContainer* c : board) {
        auto* hit = c->GetObject().GetComponent<engine::ui::HitArea>();
        if (hit != nullptr && hit->IsActiveAndEnabled() && hit->OverlapPoint({p.x, p.y})) {
            container = c;
            return true;
        }
    }
    return false;
}

bool BoardPresenter::IsShapeCanBePlaced(BoardCellContainer& firstHittingBlockInShape,
                                        const interaction::ShapeComponent& shapeComponent) {
    return BoardStatusCheckerUtil::IsShapeCanPlace(
        _gameBoard.CellContainers(), firstHittingBlockInShape.Column, firstHittingBlockInShape.Row,
        shapeComponent.ShapeModel());
}

bool BoardPresenter::IsShapeCanBePlaced(const std::vector<BoardCellContainer*>& boardCellContainers,
                                        BoardCellContainer& firstHittingBlockInShape,
                                        const interaction::ShapeComponent& shapeComponent,
                                        std::vector<BoardCellContainer*>& cells) {
    return BoardStatusCheckerUtil::IsShapeCanPlace(
        boardCellContainers, firstHittingBlockInShape.Column, firstHittingBlockInShape.Row,
        shapeComponent.ShapeModel(), cells);
}

bool BoardPresenter::IsDraggingOver(interaction::IDraggableObject* draggable) {
    interaction::ShapeComponent* shape = AsShape(draggable);
    if (shape == nullptr) {
        return false;
    }
    const engine::Vector3 p = shape->RectTransform().WorldPosition();
    const bool over = _gameBoard.ContainsPosition({p.x, p.y});
    // Runs even when the shape is outside the board, so that highlights from an earlier position
    // are cleared.
    OnDraggingOver(*shape);
    return over;
}

// Takes the same two steps as Insert, without collecting the landing cells or changing anything.
bool BoardPresenter::CanBeInserted(interaction::IDraggableObject* draggable) {
    interaction::ShapeComponent* shape = AsShape(draggable);
    BoardCellContainer* hit = nullptr;
    if (shape == nullptr ||
        !TryGetFirstHittingBlockInShape(_gameBoard.CellContainers(), shape->FirstBlock(), hit)) {
        return false;
    }
    return IsShapeCanBePlaced(*hit, *shape);
}

void BoardPresenter::OnDraggingOver(interaction::ShapeComponent& shapeComponent) {
    // Old highlights go first, so a position where the shape doesn't fit ends with none.
    _boardHighlightingManager.RemoveEmptyContainerHighlighting();
    _boardHighlightingManager.RemoveBlockContainerHighlighting();
    const auto& board = _gameBoard.CellContainers();
    BoardCellContainer* hit = nullptr;
    std::vector<BoardCellContainer*> cells;
    // The order matters: `hit` is dereferenced only once the lookup has succeeded.
    if (TryGetFirstHittingBlockInShape(board, shapeComponent.FirstBlock(), hit) &&
        IsShapeCanBePlaced(board, *hit, shapeComponent, cells)) {
        _boardHighlightingManager.HighlightCells(cells, shapeComponent.Cells());
        _boardHighlightingManager.TryHighlightLineAsPreComboState(cells);
    }
}

bool BoardPresenter::Insert(interaction::IDraggableObject* draggable) {
    interaction::ShapeComponent* shape = AsShape(draggable);
    const auto& board = _gameBoard.CellContainers();
    BoardCellContainer* hit = nullptr;
    std::vector<BoardCellContainer*> cells;
    if (shape == nullptr || !TryGetFirstHittingBlockInShape(board, shape->FirstBlock(), hit) ||
        !IsShapeCanBePlaced(board, *hit, *shape, cells)) {
        return false;
    }
    _boardHighlightingManager.RemoveEmptyContainerHighlighting();
    _boardHighlightingManager.RemoveBlockContainerHighlighting();
    // A local list, so the pairing and the count scored below don't depend on what the shape lists
    // after its cells have moved.
    const std::vector<interaction::ShapeCell*> shapeCells = shape->Cells();
    // Landing cells and shape cells are paired by index: the third block in the mask's row-major
    // order goes to cells[2]. Both lists must therefore share that order.
    for (std::size_t k = 0; k < cells.size() && k < shapeCells.size(); ++k) {
        cells[k]->PlaceToContainer(*shapeCells[k], 0.3f);
    }
    // Read while the shape still exists; listeners get its id and position before the score
    // changes and the shape is destroyed.
    const engine::Vector3 p = shape->RectTransform().WorldPosition();
    OnShapePlaced.Invoke(shape->ShapeID, engine::Vector2{p.x, p.y});
    _scoreController.DoOnShapePlaced(static_cast<int>(shapeCells.size()));
    shape->GetScene().Destroy(&shape->GetObject());
    return true;
}

void BoardPresenter::Released(interaction::IDraggableObject*) {
    _boardHighlightingManager.RemoveEmptyContainerHighlighting();
    _boardHighlightingManager.RemoveBlockContainerHighlighting();
}

}  // namespace gridlet::gameplay
