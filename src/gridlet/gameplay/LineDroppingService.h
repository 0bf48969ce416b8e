/*
 * Declares the step that joins line detection, scoring and cell removal in one call; it keeps no
 * state between calls.
 */
#pragma once

#include <vector>

#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/gameplay/ComboHandler.h"
#include "gridlet/gameplay/ScoreController.h"

namespace gridlet::gameplay {

/// Scores the full lines of the board and clears their cells.
class LineDroppingService {
  public:
    LineDroppingService(IComboHandler& comboHandler, IScoreController& scoreController,
                        IGameBoard& gameBoard)
        : _comboHandler(comboHandler), _scoreController(scoreController), _gameBoard(gameBoard) {}

    void CheckBoard(const std::vector<BoardCellContainer*>& cellContainers);

  private:
    // None of the three collaborators is owned, so each must outlive the service.
    IComboHandler& _comboHandler;
    IScoreController& _scoreController;
    IGameBoard& _gameBoard;
};

}  // namespace gridlet::gameplay
