/*
 * Declares the drag preview of the board. Highlight draws landing marks and line marks together,
 * but each kind has its own Remove method, so ending a preview takes both calls.
 */
#pragma once

#include <vector>

#include "gridlet/gameplay/BoardInterfaces.h"

namespace gridlet::interaction {
class ShapeCell;
}

namespace gridlet::gameplay {

class BoardCellContainer;

/// Draws and removes the placement preview: landing highlights and completed-line highlights.
class BoardHighlightingManager {
  public:
    explicit BoardHighlightingManager(IBoardCellContainersProvider& boardCellContainersProvider)
        : _boardCellContainersProvider(boardCellContainersProvider) {}

    void HighlightCells(const std::vector<BoardCellContainer*>& containersToReceiveShape,
                        const std::vector<interaction::ShapeCell*>& shapeCells);
    void TryHighlightLineAsPreComboState(
        const std::vector<BoardCellContainer*>& containersToReceiveShape);
    void Highlight(const std::vector<BoardCellContainer*>& containersToReceiveShape,
                   const std::vector<interaction::ShapeCell*>& shapeCells);
    void RemoveEmptyContainerHighlighting();
    void RemoveBlockContainerHighlighting();

  private:
    // Held by reference, so the provider must outlive this manager.
    IBoardCellContainersProvider& _boardCellContainersProvider;
    // Not owned. These are the cells of lines found complete, kept so that their highlight can be
    // removed without testing the lines again. A cell where a complete row and column cross is
    // listed twice.
    std::vector<BoardCellContainer*> _boardCellContainers;
};

}  // namespace gridlet::gameplay
