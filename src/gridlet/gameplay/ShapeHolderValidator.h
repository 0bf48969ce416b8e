#pragma once

#include "engine/async/Cancellation.h"
#include "gridlet/gameplay/IValidator.h"
#include "gridlet/interaction/ShapeHolder.h"

namespace gridlet::gameplay {

/// Marks whether the held shape still fits and refreshes the holder's frame.
class ShapeHolderValidator final : public IValidator {
  public:
    ShapeHolderValidator(interaction::IShapeHolder& shapeHolder, IGameBoard& gameBoard)
        : _shapeHolder(shapeHolder), _gameBoard(gameBoard) {}
    ~ShapeHolderValidator() override { _lifetime.Cancel(); }

    engine::async::Task<> Validate_async(interaction::IDropContainer* dropContainer) override;
    void Validate(interaction::IDropContainer* dropContainer) override;

  private:
    interaction::IShapeHolder& _shapeHolder;
    IGameBoard& _gameBoard;
    engine::async::CancellationSource _lifetime;  // cancelled on destruction: ends pending waits
};

}  // namespace gridlet::gameplay
