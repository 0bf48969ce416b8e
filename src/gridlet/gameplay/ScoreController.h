/*
 * Declares the score state and the calls that drive it: each move reports its placed blocks and
 * whether it cleared lines, and observers follow the result through the variables and events.
 */
#pragma once

#include "gridlet/common/Observables.h"
#include "gridlet/gameplay/PopupScore.h"

namespace gridlet::gameplay {

class IScoreController {
  public:
    virtual ~IScoreController() = default;
    virtual common::IVariable<int>& Score() = 0;
    virtual common::IVariable<int>& BestScore() = 0;
    virtual common::IEvent<PopupScore>& ComboEvent() = 0;
    virtual common::IEvent<>& NewBesEvent() = 0;
    // Sets the values directly and does not raise the new-best event; passing false for the flag
    // lets the next record announce itself.
    virtual void Install(int currentScore, int bestScore, bool bestScoreSubmitted) = 0;
    virtual void DoOnCombo(int columnsCount, int rowsCount) = 0;
    // Ends the streak, so the next clearing move counts as streak 1.
    virtual void DoOnNoCombo() = 0;
    // Adds one point per block and leaves the streak alone.
    virtual void DoOnShapePlaced(int cellCountInShape) = 0;
};

/// Score, best score and streak of one game screen. The stored best score is written elsewhere,
/// when a game ends and with every saved move.
class ScoreController final : public IScoreController {
  public:
    common::IVariable<int>& Score() override { return _score; }
    common::IVariable<int>& BestScore() override { return _bestScore; }
    common::IEvent<PopupScore>& ComboEvent() override { return _comboEvent; }
    common::IEvent<>& NewBesEvent() override { return _newBesEvent; }

    void Install(int currentScore, int bestScore, bool bestScoreSubmitted) override;
    void DoOnCombo(int columnsCount, int rowsCount) override;
    void DoOnNoCombo() override { _streaks = 0; }
    void DoOnShapePlaced(int cellCountInShape) override { UpdateScore(cellCountInShape); }

    static int GetScore(int columns, int rows, int streak);
    static ComboType GetComboType(int columns, int rows, int streak);
    // Goes into the popup only and is no factor of GetScore: two lines on streak 1 score 30 with
    // multiplier 2.
    static int GetMultiplication(int columns, int rows, int streak);

    int Streaks() const { return _streaks; }
    bool BestScoreSubmitted() const { return _bestScoreSubmitted; }

  private:
    void UpdateScore(int score);

    common::Variable<int> _score{0, true, true};
    common::Variable<int> _bestScore{0, true, true};
    common::Event<PopupScore> _comboEvent;
    common::Event<> _newBesEvent;
    // Clearing moves in a row; raised before scoring, so the current move is included.
    int _streaks = 0;
    // Once true, later records in the same game raise the best score silently.
    bool _bestScoreSubmitted = false;
};

}  // namespace gridlet::gameplay
