#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/gameplay/GameBoardCellSpawner.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/gameplay/ShapeProvider.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/persistence/GameSessionData.h"

namespace gridlet::persistence {

/// Converts between the live game (board, panel, holder, score) and its saved record.
class GameDataInteractionService {
  public:
    /// The number of shapes a fresh game deals, whatever the number of panel slots.
    static constexpr int FRESH_GAME_SHAPES = 3;

    GameDataInteractionService(gameplay::IBoardCellContainersProvider& boardCellContainersProvider,
                               interaction::IShapePanel& shapePanel,
                               gameplay::IScoreController& scoreController,
                               interaction::IShapeHolder& shapeHolder,
                               gameplay::GameBoardCellSpawner& gameBoardCellSpawner,
                               gameplay::ShapeFactory shapeFactory,
                               gameplay::ShapeProvider& shapeProvider)
        : _boardCellContainersProvider(boardCellContainersProvider),
          _shapePanel(shapePanel),
          _scoreController(scoreController),
          _shapeHolder(shapeHolder),
          _gameBoardCellSpawner(gameBoardCellSpawner),
          _shapeFactory(std::move(shapeFactory)),
          _shapeProvider(shapeProvider) {}

    GameSessionData ConvertToData();
    /// 0 for a filled container, −1 for an empty one, for each of the 81 in board order.
    std::vector<int> GetBoardState() const;
    std::vector<int> GetPanelShapes();
    int GetHolderShape();
    int GetScore() const { return _scoreController.Score().Value(); }
    int GetBestScore() const { return _scoreController.BestScore().Value(); }

    /// Rebuilds the position on an empty board, panel and holder: board, panel, holder, score.
    /// A record that FindDamage rejects may fail half-way; check it first.
    void Setup(const GameSessionData& sessionData);
    /// Spawns a cell into container i for every entry i that is 0 or greater.
    void SetupBoard(const std::vector<int>& boardData);
    /// The i-th id goes to the i-th slot, so the restored panel has no gaps.
    void SetupShapePanel(const std::vector<int>& shapePanelIds);
    /// An id below 0, or one without a template, leaves the holder empty.
    void SetupHolder(int shapeId);
    void SetupScore(int score, int bestScore);
    /// An empty board, three newly drawn shapes, an empty holder, score 0 and this best score.
    void SetupDefault(int bestScore);

    /// Why this record cannot be restored onto this game screen, or nothing when it can: no
    /// board or one of another size, more panel shapes than slots, a panel id without a
    /// template, a negative score or best score.
    std::optional<std::string> FindDamage(const GameSessionData& sessionData) const;

  private:
    gameplay::IBoardCellContainersProvider& _boardCellContainersProvider;
    interaction::IShapePanel& _shapePanel;
    gameplay::IScoreController& _scoreController;
    interaction::IShapeHolder& _shapeHolder;
    gameplay::GameBoardCellSpawner& _gameBoardCellSpawner;
    gameplay::ShapeFactory _shapeFactory;
    gameplay::ShapeProvider& _shapeProvider;
};

}  // namespace gridlet::persistence
