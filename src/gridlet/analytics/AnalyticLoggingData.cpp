/*
 * Maps each analytics counter to one preference key, looking the store up in the current engine on
 * every call. Nothing here adds or resets: observers read a value, change it and write it back.
 */
#include "gridlet/analytics/AnalyticLoggingData.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "gridlet/persistence/PreferenceKeys.h"

namespace gridlet::analytics {

using namespace persistence;

namespace {

// Throws instead of falling back to zeros, which would look like real counts in the logged events.
// The reference is fetched afresh each time, so it follows a change of engine or store.
engine::storage::PreferenceStore& Store() {
    auto* store = engine::core::Engine::Current().FindSystem<engine::storage::PreferenceStore>();
    if (store == nullptr) {
        throw std::logic_error(
            "AnalyticLoggingData needs the preference store: install it in the engine first.");
    }
    return *store;
}

}  // namespace

std::int32_t AnalyticLoggingData::SafeBoxUsedInSessionCount() {
    return Store().GetInt(SAFE_BOX_USED_IN_CURRENT_SESSION_PREF, 0);
}
void AnalyticLoggingData::SetSafeBoxUsedInSessionCount(std::int32_t value) {
    Store().SetInt(SAFE_BOX_USED_IN_CURRENT_SESSION_PREF, value);
}
float AnalyticLoggingData::GameSessionDuration() {
    return Store().GetFloat(GAME_SESSION_DURATION_PREF, 0.f);
}
void AnalyticLoggingData::SetGameSessionDuration(float value) {
    Store().SetFloat(GAME_SESSION_DURATION_PREF, value);
}
// The streak has its own key, so the game-over observer can set it to 0 after a game without a
// record while the overall count stays.
std::int32_t AnalyticLoggingData::GameOverWithBestScoreTimesInRow() {
    return Store().GetInt(BEST_SCORE_GAME_OVER_DIALOG_IN_ROW_PREF, 0);
}
void AnalyticLoggingData::SetGameOverWithBestScoreTimesInRow(std::int32_t value) {
    Store().SetInt(BEST_SCORE_GAME_OVER_DIALOG_IN_ROW_PREF, value);
}
std::int32_t AnalyticLoggingData::GameOverWithBestScoreCount() {
    return Store().GetInt(BEST_SCORE_GAME_OVER_DIALOG_TIMES_PREF, 0);
}
void AnalyticLoggingData::SetGameOverWithBestScoreCount(std::int32_t value) {
    Store().SetInt(BEST_SCORE_GAME_OVER_DIALOG_TIMES_PREF, value);
}

}  // namespace gridlet::analytics
