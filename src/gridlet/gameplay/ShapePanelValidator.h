#pragma once

#include "engine/async/Cancellation.h"
#include "gridlet/gameplay/IValidator.h"
#include "gridlet/gameplay/ShapeGenerationManager.h"

namespace gridlet::gameplay {

/// Refills an empty panel or closes the gaps of a partly used one, then marks which of its
/// shapes still fit.
class ShapePanelValidator final : public IValidator {
  public:
    ShapePanelValidator(interaction::IShapePanel& shapePanel,
                        IShapeGenerationManager& shapeGenerationManager, IGameBoard& gameBoard)
        : _shapePanel(shapePanel),
          _shapeGenerationManager(shapeGenerationManager),
          _gameBoard(gameBoard) {}
    ~ShapePanelValidator() override { _lifetime.Cancel(); }

    engine::async::Task<> Validate_async(interaction::IDropContainer* dropContainer) override;
    void Validate(interaction::IDropContainer* dropContainer) override;

  private:
    interaction::IShapePanel& _shapePanel;
    IShapeGenerationManager& _shapeGenerationManager;
    IGameBoard& _gameBoard;
    engine::async::CancellationSource _lifetime;  // cancelled on destruction: ends pending waits
};

}  // namespace gridlet::gameplay
