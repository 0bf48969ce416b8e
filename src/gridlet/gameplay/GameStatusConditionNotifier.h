#pragma once

#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "gridlet/common/Observables.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"

namespace gridlet::gameplay {

/// Decides after every move whether the player can go on.
class GameStatusConditionNotifier {
  public:
    GameStatusConditionNotifier(IGameBoard& gameBoard, interaction::IShapeHolder& shapeHolder,
                                interaction::IShapePanel& shapePanel)
        : _gameBoard(gameBoard), _shapeHolder(shapeHolder), _shapePanel(shapePanel) {}
    ~GameStatusConditionNotifier() { _lifetime.Cancel(); }
    GameStatusConditionNotifier(const GameStatusConditionNotifier&) = delete;
    GameStatusConditionNotifier& operator=(const GameStatusConditionNotifier&) = delete;

    /// No move is left.
    common::Event<> OnGameOverStateEvent;
    /// The last panel shape fits nowhere, but parking it in the empty holder brings new shapes.
    common::Event<> OnMoveShapeToHolder;

    /// (insertable, notInsertable) among the panel's shapes.
    std::pair<int, int> GetPanelInsertableShapesNumber();
    bool IsHolderCanReceiveShape() const { return !_shapeHolder.IsShapeExists(); }
    bool IsShapeInHolderInsertable();

    /// Waits one frame (so that cells cleared by the last move have left their containers),
    /// then raises one of the two events, or nothing when a move is left. Ends quietly, as
    /// cancelled, when this notifier is destroyed during the wait.
    engine::async::Task<> HandleState_async();
    /// The check itself, on the board as it is now.
    void HandleState();

  private:
    IGameBoard& _gameBoard;
    interaction::IShapeHolder& _shapeHolder;
    interaction::IShapePanel& _shapePanel;
    engine::async::CancellationSource _lifetime;  // cancelled on destruction: ends pending waits
};

}  // namespace gridlet::gameplay
