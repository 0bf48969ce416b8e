/*
 * Judges whether the player can go on by trying the holder's shape and then the panel's shapes on
 * the board. A check raises at most one event: none while a move is left, the parking event for a
 * lone stuck panel shape with an empty holder, and game over otherwise.
 */
#include "gridlet/gameplay/GameStatusConditionNotifier.h"

#include "engine/async/Waits.h"
#include "gridlet/gameplay/BoardStatusCheckerUtil.h"
#include "gridlet/interaction/ShapeComponent.h"

namespace gridlet::gameplay {

// Each shape is tried alone on the present board, so two shapes competing for the same gap both
// count as insertable. An empty panel gives {0, 0}.
std::pair<int, int> GameStatusConditionNotifier::GetPanelInsertableShapesNumber() {
    int insertable = 0;
    int notInsertable = 0;
    for (const interaction::ShapeComponent* shape : _shapePanel.GetShapes()) {
        if (BoardStatusCheckerUtil::IsShapeCanBePlace(_gameBoard.CellContainers(),
                                                      shape->ShapeModel())) {
            ++insertable;
        } else {
            ++notInsertable;
        }
    }
    return {insertable, notInsertable};
}

bool GameStatusConditionNotifier::IsShapeInHolderInsertable() {
    interaction::ShapeComponent* shape = nullptr;
    if (!_shapeHolder.TryGetShape(shape)) {
        return false;
    }
    return BoardStatusCheckerUtil::IsShapeCanBePlace(_gameBoard.CellContainers(),
                                                     shape->ShapeModel());
}

engine::async::Task<> GameStatusConditionNotifier::HandleState_async() {
    co_await engine::async::NextFrame(_lifetime.Token());
    HandleState();
}

void GameStatusConditionNotifier::HandleState() {
    if (IsShapeInHolderInsertable() && !IsHolderCanReceiveShape()) {
        return;
    }
    const auto [insertable, notInsertable] = GetPanelInsertableShapesNumber();
    if (insertable >= 1) {
        return;
    }
    // Exactly one: two stuck shapes end the game even when the holder is empty.
    if (notInsertable == 1 && IsHolderCanReceiveShape()) {
        OnMoveShapeToHolder.Invoke();
        return;
    }
    OnGameOverStateEvent.Invoke();
}

}  // namespace gridlet::gameplay
