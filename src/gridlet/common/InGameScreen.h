#pragma once

#include <cstdint>

namespace gridlet::common {

/// The place in the application an action came from (its placement). The numbers are part of
/// the analytics labels: never renumber.
enum class InGameScreen : std::int32_t {
    AppOpen = 0,
    Main = 1,
    Settings = 2,
    GamePlay = 3,
    Pause = 4,
    ConfirmationRestart = 5,
    OutOfMoves = 6,
    GameOver = 7,           // final score below the best score
    GameOverNewRecord = 8,  // final score equal to or above the best score
    Debug = 9,
};

}  // namespace gridlet::common
