#pragma once

#include <optional>
#include <string>

#include "gridlet/common/InGameScreen.h"

namespace gridlet::analytics {

/// The labels analytics gives a placement. Each event family has its own table, and the same
/// screen is labelled differently in different tables; a screen without a label sends nothing.
enum class PlacementTable {
    MainScreenShow,    // "MainScreenShow"
    GameScreenShow,    // "GameScreenShow"
    SessionStart,      // "GameSessionStart"
    SessionFinish,     // "GameSessionFinish"
    SupportPlacement,  // the native support channel
};

std::optional<std::string> PlacementLabel(PlacementTable table, common::InGameScreen screen);

/// The score's bucket: inclusive upper bounds 100, 500, 1000, 3000, 5000, 10000, 20000, 30000,
/// 50000, then "50001+".
std::string ScoreInterval(int score);

inline std::string BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace gridlet::analytics
