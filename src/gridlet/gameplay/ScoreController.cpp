/*
 * Works out what a move earns and keeps the totals. A clearing move raises the streak, is
 * announced as a popup and is then added to the score; overtaking the best score moves it along
 * and announces that once.
 */
#include "gridlet/gameplay/ScoreController.h"

#include <cstdint>
#include <limits>

namespace gridlet::gameplay {

namespace {

// Scores stop at the largest int instead of wrapping round to a negative number, which the
// saved game would then refuse.
int Saturate(std::int64_t value) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    return static_cast<int>(value > kMax ? kMax : value < kMin ? kMin : value);
}

}  // namespace

void ScoreController::Install(int currentScore, int bestScore, bool bestScoreSubmitted) {
    _score.SetValue(currentScore);
    _bestScore.SetValue(bestScore);
    _bestScoreSubmitted = bestScoreSubmitted;
}

void ScoreController::DoOnCombo(int columnsCount, int rowsCount) {
    // The streak stops at the largest int, because overflowing a signed int is undefined.
    if (_streaks < std::numeric_limits<int>::max()) {
        _streaks += 1;
    }
    const int s = _streaks;
    const PopupScore popup(GetComboType(columnsCount, rowsCount, s),
                           GetScore(columnsCount, rowsCount, s),
                           GetMultiplication(columnsCount, rowsCount, s));
    // Listeners run before the total changes, so one that reads Score() here still sees it without
    // this move.
    _comboEvent.Invoke(popup);
    UpdateScore(popup.Score);
}

int ScoreController::GetScore(int columns, int rows, int streak) {
    const std::int64_t lines = static_cast<std::int64_t>(columns) + rows;
    // For n lines the base is 10 * n(n+1)/2, so two lines on streak 3 give 10 * 3 * 3 = 90. The
    // product is formed in 64 bits before it is capped.
    return Saturate(10 * static_cast<std::int64_t>(streak) * (lines * (lines + 1) / 2));
}

ComboType ScoreController::GetComboType(int columns, int rows, int streak) {
    // The streak outranks the line count: three lines on streak 2 are a Streak with multiplier 2,
    // on streak 1 a Combo with multiplier 3.
    if (streak >= 2) {
        return ComboType::Streak;
    }
    return columns + rows < 2 ? ComboType::None : ComboType::Combo;
}

int ScoreController::GetMultiplication(int columns, int rows, int streak) {
    return streak < 2 ? columns + rows : streak;
}

void ScoreController::UpdateScore(int score) {
    _score.SetValue(Saturate(static_cast<std::int64_t>(_score.Value()) + score));
    // Strictly greater, so merely equalling the best score announces nothing.
    if (_score.Value() > _bestScore.Value()) {
        _bestScore.SetValue(_score.Value());
        if (!_bestScoreSubmitted) {
            _bestScoreSubmitted = true;
            _newBesEvent.Invoke();
        }
    }
}

}  // namespace gridlet::gameplay
