#include "gridlet/persistence/GameSessionDataLoadService.h"

#include "engine/app/Engine.h"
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
        engine::app::Engine::Current().GetLog().Error(
            "The saved game is damaged (" + damage +
            "); a new game starts with the stored best score.");
        _dataInteractionService.SetupDefault(GlobalGameSettings::BestScore());
        return;
    }
    _dataInteractionService.Setup(record);
}

void GameSessionDataLoadService::Save() {
    _gameSessionDataSource.Save(_dataInteractionService.ConvertToData().Serialize());
}

void GameSessionDataLoadService::OnGameSessionFinished() {
    GlobalGameSettings::SetBestScore(_dataInteractionService.GetBestScore());
    _gameSessionDataSource.Delete();
}

}  // namespace gridlet::persistence
