#include "gridlet/gameplay/RestartService.h"

#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/interaction/ShapeComponent.h"

namespace gridlet::gameplay {

namespace {

void ShrinkAndDestroy(interaction::ShapeComponent& shape, float duration) {
    engine::scene::RectTransform* transform = &shape.RectTransform();
    // The transform is the target: a shape destroyed meanwhile ends the tween without this.
    engine::tween::DOScale(*transform, 0.f, duration).OnComplete([transform] {
        transform->GetScene().Destroy(&transform->GetObject());
    });
}

}  // namespace

void GameRestartService::Restart(common::InGameScreen placement) {
    for (IRestartHandler* handler : _restartHandlers) {
        handler->PreRestart(placement);
    }
    for (IRestartHandler* handler : _restartHandlers) {
        handler->Restart(placement);
    }
    _gamesEventsHolder.GameSessionStart_Event.Invoke(placement, true);
}

void BoardRestartHandler::Restart(common::InGameScreen) {
    for (BoardCellContainer* container : _cellContainers.CellContainers()) {
        container->DestroyCell(_gameBoard.DestroyPool());
    }
}

void HolderRestartHandler::Restart(common::InGameScreen) {
    interaction::ShapeComponent* shape = nullptr;
    if (!_shapeHolder.TryGetShape(shape)) {
        return;
    }
    // The shrinking shape leaves the holder at once, so that the holder shows its empty look
    // with the fresh game instead of an occupied one until the next drop.
    engine::scene::SceneObject* area = shape->GetObject().Parent();
    if (area != nullptr && area->Parent() != nullptr) {
        shape->RectTransform().SetParent(area->Parent(), true);
    }
    ShrinkAndDestroy(*shape, 0.5f);
    _shapeHolder.InvalidateBackground();
}

void PanelRestartHandler::Restart(common::InGameScreen) {
    engine::scene::SceneObject& panel = _shapePanel.RectTransform().GetObject();
    for (interaction::ShapeComponent* shape : _shapePanel.GetShapes()) {
        shape->RectTransform().SetParent(&panel, true);
        ShrinkAndDestroy(*shape, 0.4f);
    }
    _work.Spawn(RefillAfterShrink_async());
}

engine::async::Task<> PanelRestartHandler::RefillAfterShrink_async() {
    co_await engine::async::Delay(0.4);
    _shapeGenerationManager.FillRandomShapes();
}

}  // namespace gridlet::gameplay
