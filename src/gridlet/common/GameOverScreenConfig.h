#pragma once

#include <functional>
#include <utility>

#include "gridlet/common/InGameScreen.h"

namespace gridlet::common {

/// What the game-over screen shows and what its two buttons do. Either action may be empty.
struct GameOverScreenConfig {
    GameOverScreenConfig(int score, int bestScore, std::function<void()> onHomeClicked,
                         std::function<void()> onRestartClicked)
        : Score(score),
          BestScore(bestScore),
          OnHomeClicked(std::move(onHomeClicked)),
          OnRestartClicked(std::move(onRestartClicked)) {}

    int Score;
    int BestScore;
    std::function<void()> OnHomeClicked;
    std::function<void()> OnRestartClicked;

    /// Reaching the best score counts as a new record.
    bool IsBestScore() const { return Score >= BestScore; }
    InGameScreen GameOverScreenType() const {
        return IsBestScore() ? InGameScreen::GameOverNewRecord : InGameScreen::GameOver;
    }
};

}  // namespace gridlet::common
