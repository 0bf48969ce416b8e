#pragma once

#include <vector>

#include "gridlet/gameplay/BoardValidator.h"
#include "gridlet/gameplay/ShapeHolderValidator.h"
#include "gridlet/gameplay/ShapePanelValidator.h"

namespace gridlet::gameplay {

/// Runs the validators one after the other: board, panel, holder.
class GameBoardValidationController {
  public:
    GameBoardValidationController(BoardValidator& boardValidator,
                                  ShapeHolderValidator& shapeHolderValidator,
                                  ShapePanelValidator& shapePanelValidator)
        : _validators{&boardValidator, &shapePanelValidator, &shapeHolderValidator} {}

    /// Each validator starts when the previous one has finished.
    engine::async::Task<> ValidateComponents_async(interaction::IDropContainer* dropContainer);
    /// In the order they run.
    const std::vector<IValidator*>& Validators() const { return _validators; }

  private:
    std::vector<IValidator*> _validators;
};

}  // namespace gridlet::gameplay
