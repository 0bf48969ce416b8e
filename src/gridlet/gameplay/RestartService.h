#pragma once

#include "engine/async/ScopeWork.h"

#include <vector>

#include "gridlet/common/InGameScreen.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/gameplay/ShapeGenerationManager.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"

namespace gridlet::common {
class GamesEventsHolder;
}

namespace gridlet::gameplay {

/// One piece of a restart. Every PreRestart runs before the first Restart.
class IRestartHandler {
  public:
    virtual ~IRestartHandler() = default;
    virtual void PreRestart(common::InGameScreen /*screenView*/) {}
    virtual void Restart(common::InGameScreen /*screenView*/) {}
};

/// Turns the running game into a fresh one on the same game screen.
class GameRestartService {
  public:
    GameRestartService(std::vector<IRestartHandler*> restartHandlers,
                       common::GamesEventsHolder& gamesEventsHolder)
        : _restartHandlers(std::move(restartHandlers)), _gamesEventsHolder(gamesEventsHolder) {}

    void Restart(common::InGameScreen placement);

  private:
    std::vector<IRestartHandler*> _restartHandlers;
    common::GamesEventsHolder& _gamesEventsHolder;
};

/// Shrinks every board cell away.
class BoardRestartHandler final : public IRestartHandler {
  public:
    BoardRestartHandler(IBoardCellContainersProvider& cellContainers, IGameBoard& gameBoard)
        : _cellContainers(cellContainers), _gameBoard(gameBoard) {}
    void Restart(common::InGameScreen screenView) override;

  private:
    IBoardCellContainersProvider& _cellContainers;
    IGameBoard& _gameBoard;
};

/// Shrinks the held shape away.
class HolderRestartHandler final : public IRestartHandler {
  public:
    explicit HolderRestartHandler(interaction::IShapeHolder& shapeHolder)
        : _shapeHolder(shapeHolder) {}
    void Restart(common::InGameScreen screenView) override;

  private:
    interaction::IShapeHolder& _shapeHolder;
};

/// Shrinks the panel's shapes away and deals new ones 0.4 s later.
class PanelRestartHandler final : public IRestartHandler {
  public:
    PanelRestartHandler(interaction::IShapePanel& shapePanel,
                        IShapeGenerationManager& shapeGenerationManager,
                        engine::async::ScopeWork& work)
        : _shapePanel(shapePanel), _shapeGenerationManager(shapeGenerationManager), _work(work) {}
    /// The shrinking shapes leave their slots at once (they are gone for every check), and the
    /// refill, work of the scope, fills only the slots still empty then.
    void Restart(common::InGameScreen screenView) override;

  private:
    engine::async::Task<> RefillAfterShrink_async();

    interaction::IShapePanel& _shapePanel;
    IShapeGenerationManager& _shapeGenerationManager;
    engine::async::ScopeWork& _work;
};

/// Score back to 0, best score kept, the new-best announcement armed again.
class ScoreRestartHandler final : public IRestartHandler {
  public:
    explicit ScoreRestartHandler(IScoreController& scoreController)
        : _scoreController(scoreController) {}
    void Restart(common::InGameScreen) override {
        _scoreController.Install(0, _scoreController.BestScore().Value(), false);
    }

  private:
    IScoreController& _scoreController;
};

}  // namespace gridlet::gameplay
