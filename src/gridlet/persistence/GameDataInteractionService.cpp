/*
 * Turns the live game into a session record and back. ConvertToData reads board, panel, holder and
 * scores; Setup feeds the same values into spawner, panel, holder and score controller, and
 * SetupDefault starts a fresh game along that same path. Setup does not validate the record as a
 * whole, so callers run FindDamage on a loaded one first. In both directions a negative number
 * stands for an empty cell or holder.
 */
#include "gridlet/persistence/GameDataInteractionService.h"

#include <stdexcept>

#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/interaction/ShapeComponent.h"

namespace gridlet::persistence {

GameSessionData GameDataInteractionService::ConvertToData() {
    return GameSessionData(GetBoardState(), GetPanelShapes(), GetHolderShape(), GetScore(),
                           GetBestScore());
}

std::vector<int> GameDataInteractionService::GetBoardState() const {
    const auto& containers = _boardCellContainersProvider.CellContainers();
    std::vector<int> state;
    state.reserve(containers.size());
    for (const gameplay::BoardCellContainer* container : containers) {
        state.push_back(container->IsFilled() ? 0 : -1);
    }
    return state;
}

// Empty slots leave no trace: slots with ids 5, nothing, 9 are saved as {5, 9} and come back in
// slots 0 and 1.
std::vector<int> GameDataInteractionService::GetPanelShapes() {
    std::vector<int> ids;
    for (const interaction::ShapeComponent* shape : _shapePanel.GetShapes()) {
        ids.push_back(shape->ShapeID);
    }
    return ids;
}

int GameDataInteractionService::GetHolderShape() {
    interaction::ShapeComponent* shape = nullptr;
    return _shapeHolder.TryGetShape(shape) ? shape->ShapeID : -1;
}

void GameDataInteractionService::Setup(const GameSessionData& sessionData) {
    // A missing board or panel list is treated as an empty one, so nothing is spawned for it.
    SetupBoard(sessionData.BoardCells.value_or(std::vector<int>()));
    SetupShapePanel(sessionData.ShapesPanelIds.value_or(std::vector<int>()));
    SetupHolder(sessionData.HolderShape);
    SetupScore(sessionData.Score, sessionData.BestScore);
}

void GameDataInteractionService::SetupBoard(const std::vector<int>& boardData) {
    const auto& containers = _boardCellContainersProvider.CellContainers();
    // Checked before the first spawn, so an oversized board changes nothing. A shorter one is
    // accepted and leaves the remaining containers as they are.
    if (boardData.size() > containers.size()) {
        throw std::invalid_argument("A saved board of " + std::to_string(boardData.size()) +
                                    " cells does not fit a board of " +
                                    std::to_string(containers.size()) + ".");
    }
    for (std::size_t i = 0; i < boardData.size(); ++i) {
        if (boardData[i] >= 0) {
            _gameBoardCellSpawner.SpawnTo(*containers[i]);
        }
    }
}

void GameDataInteractionService::SetupShapePanel(const std::vector<int>& shapePanelIds) {
    std::vector<const engine::scene::Template*> templates;
    templates.reserve(shapePanelIds.size());
    for (int id : shapePanelIds) {
        // An unknown id may yield a null template here; it is SetShapes that refuses it.
        templates.push_back(_shapeFactory(id));
    }
    _shapePanel.SetShapes(templates);
}

void GameDataInteractionService::SetupHolder(int shapeId) {
    _shapeHolder.Setup(shapeId < 0 ? nullptr : _shapeFactory(shapeId));
}

void GameDataInteractionService::SetupScore(int score, int bestScore) {
    // The last argument is derived from the two scores: 120 and 120 give true, 80 and 120 give
    // false.
    _scoreController.Install(score, bestScore, score == bestScore);
}

void GameDataInteractionService::SetupDefault(int bestScore) {
    const std::vector<int> shapes =
        _shapeProvider.GetShapePullGenerator().GenerateShapes(FRESH_GAME_SHAPES);
    // The empty board list spawns no cells and -1 leaves the holder empty. FindDamage would reject
    // this record, since it wants one entry per container, but Setup does not need that. The panel
    // needs a slot for each generated shape, or SetShapes throws.
    Setup(GameSessionData(std::vector<int>(), shapes, -1, 0, bestScore));
}

// Returns the first problem found, and changes nothing in the game. A missing panel list is no
// damage, because Setup reads it as empty.
std::optional<std::string> GameDataInteractionService::FindDamage(
    const GameSessionData& sessionData) const {
    const std::size_t cells = _boardCellContainersProvider.CellContainers().size();
    if (!sessionData.BoardCells) {
        return "it has no board";
    }
    // Stricter than SetupBoard, which takes a shorter board: here the sizes must match exactly.
    if (sessionData.BoardCells->size() != cells) {
        return "its board has " + std::to_string(sessionData.BoardCells->size()) +
               " cells instead of " + std::to_string(cells);
    }
    if (sessionData.ShapesPanelIds) {
        const auto& ids = *sessionData.ShapesPanelIds;
        if (static_cast<int>(ids.size()) > _shapePanel.ContainersCount()) {
            return "it has " + std::to_string(ids.size()) + " panel shapes for " +
                   std::to_string(_shapePanel.ContainersCount()) + " slots";
        }
        for (int id : ids) {
            if (_shapeFactory(id) == nullptr) {
                return "panel shape id " + std::to_string(id) + " has no template";
            }
        }
    }
    if (sessionData.Score < 0) {
        return "its score is negative (" + std::to_string(sessionData.Score) + ")";
    }
    if (sessionData.BestScore < 0) {
        return "its best score is negative (" + std::to_string(sessionData.BestScore) + ")";
    }
    return std::nullopt;
}

}  // namespace gridlet::persistence
