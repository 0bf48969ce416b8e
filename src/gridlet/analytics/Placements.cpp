#include "gridlet/analytics/Placements.h"

#include <array>
#include <utility>

namespace gridlet::analytics {

namespace {

// One row per screen, in the enumeration's order; one column per table, in PlacementTable's
// order. Null: the screen has no label in that table.
constexpr std::array<std::array<const char*, 5>, 10> kLabels{{
    // Columns: MainScreenShow, GameScreenShow, SessionStart, SessionFinish, SupportPlacement.
    {"AppOpen", nullptr, nullptr, nullptr, nullptr},                          // AppOpen
    {nullptr, "MainScreen", "MainScreen", nullptr, "MainScreen"},             // Main
    {nullptr, nullptr, nullptr, nullptr, "Settings"},                         // Settings
    {"GameScreen", nullptr, nullptr, nullptr, "GameScreen"},                  // GamePlay
    {nullptr, "PauseDialog", nullptr, nullptr, "PauseDialog"},                // Pause
    {nullptr, nullptr, "PauseDialog", "PauseDialog", "RestartConfirmation"},  // ConfirmationRestart
    {nullptr, nullptr, nullptr, nullptr, "NoMoreMovesToast"},                 // OutOfMoves
    {"GameOverDialog", "GameOverDialog", "GameOverDialog", "GameOverDialog",
     "GameOverDialog"},  // GameOver
    {"GameOverNewRecordDialog", "NewRecordDialog", "NewRecordDialog", "NewRecordDialog",
     "GameOverNewRecordDialog"},                    // GameOverNewRecord
    {nullptr, nullptr, nullptr, nullptr, nullptr},  // Debug
}};

}  // namespace

std::optional<std::string> PlacementLabel(PlacementTable table, common::InGameScreen screen) {
    const auto row = static_cast<std::size_t>(screen);
    const auto column = static_cast<std::size_t>(table);
    if (row >= kLabels.size() || column >= kLabels[row].size() || kLabels[row][column] == nullptr) {
        return std::nullopt;
    }
    return kLabels[row][column];
}

std::string ScoreInterval(int score) {
    static constexpr std::array<std::pair<int, const char*>, 9> bounds{{
        {100, "0-100"},
        {500, "101-500"},
        {1000, "501-1000"},
        {3000, "1001-3000"},
        {5000, "3001-5000"},
        {10000, "5001-10000"},
        {20000, "10001-20000"},
        {30000, "20001-30000"},
        {50000, "30001-50000"},
    }};
    for (const auto& [upper, label] : bounds) {
        if (score <= upper) {
            return label;
        }
    }
    return "50001+";
}

}  // namespace gridlet::analytics
