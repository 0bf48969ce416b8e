/*
 * Gives static access to the best score and the tutorial flag, with nothing cached: each call
 * looks up the current engine's preference store again.
 */
#include "gridlet/persistence/GlobalGameSettings.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "gridlet/persistence/PreferenceKeys.h"

namespace gridlet::persistence {

engine::storage::PreferenceStore& GlobalGameSettings::Store() {
    auto* store = engine::core::Engine::Current().FindSystem<engine::storage::PreferenceStore>();
    if (store == nullptr) {
        throw std::logic_error(
            "GlobalGameSettings needs a preference store: install one with "
            "engine.SetSystem<engine::storage::PreferenceStore>(...) before the game starts.");
    }
    return *store;
}

int GlobalGameSettings::BestScore() {
    // The default 0 stands for no best score stored yet.
    return Store().GetInt(BEST_SCORE_PREFS, 0);
}

void GlobalGameSettings::SetBestScore(int bestScore) {
    // Writes without comparing, so a caller that must not lower the best takes the maximum first.
    Store().SetInt(BEST_SCORE_PREFS, bestScore);
}

bool GlobalGameSettings::IsInitialTutorialShow() {
    // Any stored value other than exactly 1 reads as not shown.
    return Store().GetInt(INITIAL_TUTORIAL_SHOWN_PREFS, 0) == 1;
}

void GlobalGameSettings::SetIsInitialTutorialShow(bool shown) {
    Store().SetInt(INITIAL_TUTORIAL_SHOWN_PREFS, shown ? 1 : 0);
}

}  // namespace gridlet::persistence
