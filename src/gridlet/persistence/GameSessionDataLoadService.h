#pragma once

#include "gridlet/persistence/GameDataInteractionService.h"
#include "gridlet/persistence/IDataSource.h"

namespace gridlet::persistence {

/// Reads and writes the saved game through the data source.
class GameSessionDataLoadService {
  public:
    GameSessionDataLoadService(GameDataInteractionService& dataInteractionService,
                               IDataSource& gameSessionDataSource)
        : _dataInteractionService(dataInteractionService),
          _gameSessionDataSource(gameSessionDataSource) {}

    /// Restores the saved game, or sets up a fresh one (with the stored best score) when there
    /// is none. A damaged record is logged as an error and also starts a fresh game; a copy of
    /// it is kept (see IDataSource::KeepCopy) before the first move overwrites it.
    void Load();
    /// Writes the current position over the saved one.
    void Save();
    /// Stores the best score and empties the saved game, so that the next game starts fresh.
    void OnGameSessionFinished();

  private:
    GameDataInteractionService& _dataInteractionService;
    IDataSource& _gameSessionDataSource;
};

}  // namespace gridlet::persistence
