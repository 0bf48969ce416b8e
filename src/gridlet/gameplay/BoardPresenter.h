/*
 * Connects drag and drop with the board: a dragged object comes in through the drop container
 * calls, is narrowed to a shape and is tested against the cells of the game board. The first
 * block's cell must be found before either fit test, since both take it as their anchor. A
 * successful insert reports through the event and the score controller.
 */
#pragma once

#include <vector>

#include "gridlet/common/Observables.h"
#include "gridlet/gameplay/BoardHighlightingManager.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/gameplay/Shape.h"
#include "gridlet/interaction/DragAndDropInterfaces.h"

namespace gridlet::interaction {
class ShapeComponent;
}

namespace gridlet::gameplay {

class BoardCellContainer;

/// The board as a drop container: hover, fit test and the drop itself.
class BoardPresenter final : public interaction::IDropContainer {
  public:
    BoardPresenter(IGameBoard& gameBoard, IBoardCellSizeProvider& boardCellSizeProvider,
                   IScoreController& scoreController,
                   BoardHighlightingManager& boardHighlightingManager)
        : _gameBoard(gameBoard),
          _boardCellSizeProvider(boardCellSizeProvider),
          _scoreController(scoreController),
          _boardHighlightingManager(boardHighlightingManager) {}

    /// (shape id, world position of the shape view at the drop)
    common::Event<int, engine::Vector2> OnShapePlaced;

    bool IsDraggingOver(interaction::IDraggableObject* draggable) override;
    bool CanBeInserted(interaction::IDraggableObject* draggable) override;
    bool Insert(interaction::IDraggableObject* draggable) override;
    void Released(interaction::IDraggableObject* draggable) override;
    // Five cells each way: a cell size of 40 by 40 gives 200 by 200.
    engine::Vector2 GetShapeContainerSize() override {
        return _boardCellSizeProvider.GetCellSize() * 5;
    }

    // Clears the old highlights, then marks the landing cells if the shape fits at its present
    // position.
    void OnDraggingOver(interaction::ShapeComponent& shapeComponent);
    /// The cell whose hit area holds the first block's world position.
    static bool TryGetFirstHittingBlockInShape(const std::vector<BoardCellContainer*>& board,
                                               const ShapeBlock& firstShapeBlock,
                                               BoardCellContainer*& container);
    // Answers for the presenter's own board; the other overload also hands back the landing cells.
    bool IsShapeCanBePlaced(BoardCellContainer& firstHittingBlockInShape,
                            const interaction::ShapeComponent& shapeComponent);
    bool IsShapeCanBePlaced(const std::vector<BoardCellContainer*>& boardCellContainers,
                            BoardCellContainer& firstHittingBlockInShape,
                            const interaction::ShapeComponent& shapeComponent,
                            std::vector<BoardCellContainer*>& cells);

  private:
    // These references are not owned here, so their objects must outlive the presenter.
    IGameBoard& _gameBoard;
    IBoardCellSizeProvider& _boardCellSizeProvider;
    IScoreController& _scoreController;
    BoardHighlightingManager& _boardHighlightingManager;
};

}  // namespace gridlet::gameplay
