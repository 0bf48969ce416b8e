#pragma once

#include "engine/async/Task.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/interaction/DragAndDropInterfaces.h"
#include "gridlet/interaction/ShapePanel.h"

namespace gridlet::gameplay {

/// One step of the turn pipeline.
class IValidator {
  public:
    virtual ~IValidator() = default;
    /// `dropContainer` received the shape; null for the pass when a game screen starts.
    /// Waits one frame, then runs Validate.
    virtual engine::async::Task<> Validate_async(interaction::IDropContainer* dropContainer) = 0;
    /// The step itself, without the wait (a turn finished at once when the game is left).
    virtual void Validate(interaction::IDropContainer* dropContainer) = 0;
};

/// Whether a shape fits anywhere on the board as it is when the predicate is called.
interaction::ShapePredicate CanBePlacedOn(IGameBoard& gameBoard);

}  // namespace gridlet::gameplay
