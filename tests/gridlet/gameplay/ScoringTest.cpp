/*
 * Checks ScoreController's arithmetic and events without a scene. A combo of L lines at streak s
 * is worth 10 × s × L(L+1)/2 points, where L adds columns and rows and s counts combos in a row
 * until DoOnNoCombo ends the streak. Other tests cover the best score and its single announcement,
 * Install, and the cap at the largest int.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/persistence/GameSessionData.h"

using namespace gridlet;
using gameplay::ComboType;
using gameplay::PopupScore;
using gameplay::ScoreController;

namespace {

struct Recorder {
    std::vector<PopupScore> popups;
    int newBest = 0;
    void OnCombo(PopupScore p) { popups.push_back(p); }
    void OnNewBest() { ++newBest; }
};

}  // namespace

TEST(Scoring, StreaksAndCombosFollowThePointsTable) {
    ScoreController score;
    Recorder r;
    score.ComboEvent().Subscribe(&r, &Recorder::OnCombo);

    score.DoOnCombo(0, 1);  // s = 1, one row
    score.DoOnCombo(1, 1);  // s = 2, a row and a column: L = 2
    score.DoOnCombo(0, 3);  // s = 3
    score.DoOnNoCombo();
    score.DoOnCombo(2, 0);  // the streak restarts
    // The second call gives 10 × 2 × 3 = 60 and the third 10 × 3 × 6 = 180. A streak above 1
    // decides the type even with several lines; Combo appears here when two lines fall at streak
    // 1.
    EXPECT_EQ(r.popups, (std::vector<PopupScore>{{ComboType::None, 10, 1},
                                                 {ComboType::Streak, 60, 2},
                                                 {ComboType::Streak, 180, 3},
                                                 {ComboType::Combo, 30, 2}}));
    EXPECT_EQ(score.Score().Value(), 10 + 60 + 180 + 30);

    for (auto [lines, points] : std::vector<std::pair<int, int>>{
             {1, 10}, {2, 30}, {3, 60}, {4, 100}, {5, 150}, {6, 210}}) {
        EXPECT_EQ(ScoreController::GetScore(lines, 0, 1), points);
        EXPECT_EQ(ScoreController::GetScore(0, lines, 3), 3 * points);
    }
}

TEST(Scoring, NewBestIsRaisedOnceAboveTheBestNotAtEquality) {
    ScoreController score;
    Recorder r;
    score.NewBesEvent().Subscribe(&r, &Recorder::OnNewBest);
    score.Install(0, 5, false);
    score.DoOnShapePlaced(5);
    EXPECT_EQ(r.newBest, 0);
    EXPECT_EQ(score.BestScore().Value(), 5);
    // This point lifts the score to 6, above 5, and raises the event; the next four move the best
    // on to 10 without raising it again.
    score.DoOnShapePlaced(1);
    score.DoOnShapePlaced(4);
    EXPECT_EQ(r.newBest, 1);
    EXPECT_EQ(score.BestScore().Value(), 10);

    score.Install(0, 500, false);  // a restart allows one more announcement
    score.DoOnShapePlaced(501);
    EXPECT_EQ(r.newBest, 2);
}

TEST(Scoring, InstallNotifiesAndKeepsTheStreak) {
    ScoreController score;
    std::vector<int> seen;
    score.Score().Subscribe(
        gridlet::common::Callback<int>::Lambda(&seen, [&](int v) { seen.push_back(v); }));
    EXPECT_EQ(seen, (std::vector<int>{0}));  // emitted on subscribe
    score.DoOnCombo(0, 1);
    score.Install(0, 10, false);
    EXPECT_EQ(score.Streaks(), 1);
    // Install has set the score to 0 but left the streak at 1, so this row counts at streak 2: 10
    // × 2 × 1 = 20.
    score.DoOnCombo(0, 1);
    EXPECT_EQ(score.Score().Value(), 20);
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 0, 20}));
}

TEST(Scoring, TheScoreStopsAtTheLargestIntInsteadOfTurningNegative) {
    constexpr int kMax = std::numeric_limits<int>::max();
    ScoreController score;
    score.Install(kMax - 5, kMax - 5, true);
    // The plain sum would be four above the largest int.
    score.DoOnShapePlaced(9);
    EXPECT_EQ(score.Score().Value(), kMax);
    EXPECT_EQ(score.BestScore().Value(), kMax);
    score.DoOnCombo(3, 3);
    EXPECT_EQ(score.Score().Value(), kMax);

    EXPECT_EQ(ScoreController::GetScore(9, 9, kMax), kMax);
    EXPECT_EQ(ScoreController::GetScore(9, 9, 2000000), kMax) << "10 × 2000000 × 171 > 2³¹";
    // The saved record of such a game reads back as it was written.
    const gridlet::persistence::GameSessionData saved(std::vector<int>(81, -1), std::vector<int>{1},
                                                      -1, score.Score().Value(),
                                                      score.BestScore().Value());
    EXPECT_EQ(gridlet::persistence::GameSessionData::Deserialize(saved.Serialize()).Score, kMax);
}
