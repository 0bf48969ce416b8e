#include "gridlet/gameplay/ScoreController.h"

namespace gridlet::gameplay {

void ScoreController::Install(int currentScore, int bestScore, bool bestScoreSubmitted) {
    _score.SetValue(currentScore);
    _bestScore.SetValue(bestScore);
    _bestScoreSubmitted = bestScoreSubmitted;
}

void ScoreController::DoOnCombo(int columnsCount, int rowsCount) {
    _streaks += 1;
    const int s = _streaks;
    const PopupScore popup(GetComboType(columnsCount, rowsCount, s),
                           GetScore(columnsCount, rowsCount, s),
                           GetMultiplication(columnsCount, rowsCount, s));
    _comboEvent.Invoke(popup);
    UpdateScore(popup.Score);
}

int ScoreController::GetScore(int columns, int rows, int streak) {
    const int lines = columns + rows;
    return 10 * streak * lines * (lines + 1) / 2;
}

ComboType ScoreController::GetComboType(int columns, int rows, int streak) {
    if (streak >= 2) {
        return ComboType::Streak;
    }
    return columns + rows < 2 ? ComboType::None : ComboType::Combo;
}

int ScoreController::GetMultiplication(int columns, int rows, int streak) {
    return streak < 2 ? columns + rows : streak;
}

void ScoreController::UpdateScore(int score) {
    _score.SetValue(_score.Value() + score);
    if (_score.Value() > _bestScore.Value()) {
        _bestScore.SetValue(_score.Value());
        if (!_bestScoreSubmitted) {
            _bestScoreSubmitted = true;
            _newBesEvent.Invoke();
        }
    }
}

}  // namespace gridlet::gameplay
