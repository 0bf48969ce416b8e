#include "gridlet/analytics/Placements.h"

#include <array>
#include <utility>

namespace gridlet::analytics {

using screens::InGameScreen;

std::optional<std::string> PlacementLabel(PlacementTable table, InGameScreen screen) {
    switch (table) {
        case PlacementTable::MainScreenShow:
            switch (screen) {
                case InGameScreen::AppOpen:
                    return "AppOpen";
                case InGameScreen::GamePlay:
                    return "GameScreen";
                case InGameScreen::GameOver:
                    return "GameOverDialog";
                case InGameScreen::GameOverNewRecord:
                    return "GameOverNewRecordDialog";
                default:
                    return std::nullopt;
            }
        case PlacementTable::GameScreenShow:
            switch (screen) {
                case InGameScreen::Main:
                    return "MainScreen";
                case InGameScreen::Pause:
                    return "PauseDialog";
                case InGameScreen::GameOver:
                    return "GameOverDialog";
                case InGameScreen::GameOverNewRecord:
                    return "NewRecordDialog";
                default:
                    return std::nullopt;
            }
        case PlacementTable::SessionStart:
            switch (screen) {
                case InGameScreen::Main:
                    return "MainScreen";
                case InGameScreen::ConfirmationRestart:
                    return "PauseDialog";
                case InGameScreen::GameOver:
                    return "GameOverDialog";
                case InGameScreen::GameOverNewRecord:
                    return "NewRecordDialog";
                default:
                    return std::nullopt;
            }
        case PlacementTable::SessionFinish:
            switch (screen) {
                case InGameScreen::ConfirmationRestart:
                    return "PauseDialog";
                case InGameScreen::GameOver:
                    return "GameOverDialog";
                case InGameScreen::GameOverNewRecord:
                    return "NewRecordDialog";
                default:
                    return std::nullopt;
            }
        case PlacementTable::SupportPlacement:
            switch (screen) {
                case InGameScreen::Main:
                    return "MainScreen";
                case InGameScreen::Settings:
                    return "Settings";
                case InGameScreen::GamePlay:
                    return "GameScreen";
                case InGameScreen::Pause:
                    return "PauseDialog";
                case InGameScreen::ConfirmationRestart:
                    return "RestartConfirmation";
                case InGameScreen::OutOfMoves:
                    return "NoMoreMovesToast";
                case InGameScreen::GameOver:
                    return "GameOverDialog";
                case InGameScreen::GameOverNewRecord:
                    return "GameOverNewRecordDialog";
                default:
                    return std::nullopt;
            }
    }
    return std::nullopt;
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
