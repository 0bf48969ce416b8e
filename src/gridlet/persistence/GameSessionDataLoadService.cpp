#include "gridlet/persistence/GameSessionDataLoadService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "gridlet/persistence/GlobalGameSettings.h"

namespace gridlet::persistence {

void GameSessionDataLoadService::Load() {
    std::string text;
    if (!_gameSessionDataSource.TryLoad(text)) {
        _dataInteractionService.SetupDefault(GlobalGameSettings::BestScore());
        return;
    }
    // Everything is checked before the board is touched, so a damaged record leaves nothing
    // half-restored behind the fresh game.
    std::string damage;
    GameSessionData record;
    try {
        record = GameSessionData::Deserialize(text);
        damage = _dataInteractionService.FindDamage(record).value_or(std::string());
    } catch (const GameSessionDataFormatError& e) {
        damage = e.what();
    }
    if (!damage.empty()) {
        // The first move would overwrite it: nothing the player had goes without a copy.
        const std::string copy = _gameSessionDataSource.KeepCopy();
        engine::core::Engine::Current().GetLog().Error(
            "The saved game is damaged (" + damage +
            "); a new game starts with the stored best score. " +
            (copy.empty() ? std::string("No copy of the damaged record could be kept.")
                          : "The damaged record is kept as \"" + copy + "\"."));
        _dataInteractionService.SetupDefault(GlobalGameSettings::BestScore());
        return;
    }
    // A record can lag behind the stored best (a copy restored from a backup, an edit); the
    // game shows and defends the true best.
    record.BestScore = std::max(record.BestScore, GlobalGameSettings::BestScore());
    _dataInteractionService.Setup(record);
}

void GameSessionDataLoadService::Save() {
    _gameSessionDataSource.Save(_dataInteractionService.ConvertToData().Serialize());
}

void GameSessionDataLoadService::OnGameSessionFinished() {
    // The stored best never goes down.
    GlobalGameSettings::SetBestScore(
        std::max(GlobalGameSettings::BestScore(), _dataInteractionService.GetBestScore()));
    _gameSessionDataSource.Delete();
}

}  // namespace gridlet::persistence
