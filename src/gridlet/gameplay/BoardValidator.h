#pragma once

#include "engine/async/Cancellation.h"
#include "gridlet/gameplay/IValidator.h"
#include "gridlet/gameplay/LineDroppingService.h"

namespace gridlet::gameplay {

/// Clears and scores the full lines after a drop onto the board; drops into the holder neither
/// clear lines nor touch the streak.
class BoardValidator final : public IValidator {
  public:
    BoardValidator(IGameBoard& gameBoard, LineDroppingService& lineDroppingService)
        : _gameBoard(gameBoard), _lineDroppingService(lineDroppingService) {}
    ~BoardValidator() override { _lifetime.Cancel(); }

    engine::async::Task<> Validate_async(interaction::IDropContainer* dropContainer) override;
    void Validate(interaction::IDropContainer* dropContainer) override;

  private:
    IGameBoard& _gameBoard;
    LineDroppingService& _lineDroppingService;
    engine::async::CancellationSource _lifetime;  // cancelled on destruction: ends pending waits
};

}  // namespace gridlet::gameplay
