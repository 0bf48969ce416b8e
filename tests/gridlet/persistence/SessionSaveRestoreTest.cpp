/*
 * Checks that a game in progress can be saved, left and resumed, and that a record that cannot be
 * used leads to a fresh game. The fixture assembles the game with its turn pipeline, writes
 * records straight into the preference store, loads them through the session service and compares
 * board, panel, holder and score. It can also open a new game screen over the same store, or
 * restart with a new store on the same directory. The parameterized suite at the end runs one
 * damaged record after another through the same load and expects the same outcome for each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/GameplayAssembly.h"
#include "gridlet/persistence/GameSessionData.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"

using namespace gridlet;
using persistence::GameSessionData;

namespace {

const std::vector<std::string> kEmptyBoard(9, ".........");

// Turns a picture into the 81 cells of a record, row by row: row 8, column 8 lands at 8 * 9 + 8 =
// 80. Rows left out at the bottom stay empty, so {"#........"} is a whole board, but each row
// given needs nine characters.
std::vector<int> Cells(const std::vector<std::string>& picture) {
    std::vector<int> cells(81, -1);
    for (int r = 0; r < static_cast<int>(picture.size()); ++r) {
        for (int c = 0; c < 9; ++c) {
            cells[r * 9 + c] = picture[r][c] == '#' ? 0 : -1;
        }
    }
    return cells;
}

class SessionRestore : public fixtures::GameplayAssembly {
  protected:
    void SetUp() override {
        Assemble([this](engine::di::ContainerBuilder& b) { RegisterTurnPipeline(b); });
    }

    persistence::GameSessionDataLoadService& Session() {
        return Resolve<persistence::GameSessionDataLoadService>();
    }
    void Load() {
        Session().Load();
        Seconds(0.4f);
    }
    /// Leaves the game screen and opens a new one (a new scope, the same store).
    void NewGameScreen() {
        engine.GetScene().Destroy(canvas);
        Frame();
        SetUp();
    }
    /// Quits the game and starts it again: a new store object on the same directory too.
    void RestartGame() {
        engine.GetScene().Destroy(canvas);
        Frame();
        // The new store has to be in place before SetUp assembles the game, or the screen would
        // work on the old store and the test would not show what reached the disk.
        InstallPreferenceStore();
        SetUp();
    }
    void Store(const std::string& record) {
        preferences->SetString(persistence::GAME_SESSION_DATA_PREF, record);
    }
    std::string Stored() {
        // The fallback tells a key that was never written from one that holds the empty string,
        // which is what a finished game leaves behind.
        return preferences->GetString(persistence::GAME_SESSION_DATA_PREF, "<absent>");
    }

    /// The shape id of each slot, −1 for an empty one: gaps show.
    std::vector<int> SlotIds() {
        std::vector<int> ids;
        for (int i = 0; i < panel->ContainersCount(); ++i) {
            ids.push_back(SlotShape(i) != nullptr ? SlotShape(i)->ShapeID : -1);
        }
        return ids;
    }
    int HeldId() { return HeldShape() != nullptr ? HeldShape()->ShapeID : -1; }
    bool BestScoreSubmitted() {
        // BestScoreSubmitted is asked of the concrete controller. The cast is to a reference, so
        // another score class would end the test with std::bad_cast.
        return dynamic_cast<gameplay::ScoreController&>(*score).BestScoreSubmitted();
    }
    int Errors() {
        int n = 0;
        for (const auto& entry : engine.GetLog().Recent()) {
            // Each comparison yields a bool that adds 0 or 1; exceptions count as errors.
            n += entry.type == engine::core::LogType::Error ||
                 entry.type == engine::core::LogType::Exception;
        }
        return n;
    }

    // Returns void because ASSERT_EQ needs that. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    void ExpectFreshGame(int bestScore) {
        EXPECT_EQ(Picture(), kEmptyBoard);
        const std::vector<int> slots = SlotIds();
        ASSERT_EQ(slots.size(), 3u);
        for (int id : slots) {
            EXPECT_GE(id, 0) << "three new shapes in slots 1 to 3";
        }
        EXPECT_EQ(HeldId(), -1);
        // The score starts at 0, but the best score is the one from the preferences and never one
        // taken from a rejected record.
        EXPECT_EQ(score->Score().Value(), 0);
        EXPECT_EQ(score->BestScore().Value(), bestScore);
    }
};

}  // namespace

TEST_F(SessionRestore, WithNothingStoredAFreshGameStartsWithTheStoredBestAndNothingIsSaved) {
    preferences->SetInt(persistence::BEST_SCORE_PREFS, 25);
    Load();
    ExpectFreshGame(25);
    EXPECT_EQ(Stored(), "<absent>") << "a fresh game is first saved after its first move";
}

TEST_F(SessionRestore, TheSavedRecordOfAPositionIsExact) {
    // Sets up a position by hand, with one filled cell, two shapes in the panel and nothing in the
    // holder, so that each member of the record has a known value. The empty third slot is not
    // written: the list has just two ids.
    FillCells({"#........"});
    DealShapes({4, 11});
    score->Install(12, 40, false);
    Session().Save();
    std::string cells = "0";
    for (int i = 1; i < 81; ++i) {
        cells += ",-1";
    }
    EXPECT_EQ(Stored(),
              R"({"BoardCells":[)" + cells +
                  R"(],"ShapesPanelIds":[4,11],"HolderShape":-1,"Score":12,"BestScore":40})");
}

TEST_F(SessionRestore, RestoreRebuildsBoardPanelWithoutGapsHolderAndScore) {
    const std::vector<std::string> picture{"#........", ".........", "...###...",
                                           ".........", ".........", ".........",
                                           ".........", ".........", "########."};
    struct Case {
        int score, best;
        bool submitted;
    };
    // With 12 of 40 the best score is still to be beaten. With 40 of 40 the player has already
    // reached it, so the restored controller must count it as submitted and not announce it again.
    for (const Case c : {Case{12, 40, false}, Case{40, 40, true}}) {
        Store(GameSessionData(Cells(picture), std::vector<int>{8}, 7, c.score, c.best).Serialize());
        Load();
        EXPECT_EQ(Picture(), picture);
        // A record with one panel shape fills the first slot and leaves the other two empty; no
        // new shapes are dealt to fill them up.
        EXPECT_EQ(SlotIds(), (std::vector<int>{8, -1, -1}));
        EXPECT_EQ(HeldId(), 7);
        EXPECT_EQ(score->Score().Value(), c.score);
        EXPECT_EQ(score->BestScore().Value(), c.best);
        EXPECT_EQ(BestScoreSubmitted(), c.submitted) << c.score << "/" << c.best;
        EXPECT_EQ(Errors(), 0);
        // Each case needs a new screen, as the board, panel and holder are filled by now.
        NewGameScreen();
    }
}

TEST_F(SessionRestore, AFinishedGameStoresItsBestScoreAndTheNextGameScreenStartsFresh) {
    // Lower than the best score of 30 in the record, so the 35 expected below can only come from
    // the play: 30 + 5, written when the session finishes.
    preferences->SetInt(persistence::BEST_SCORE_PREFS, 10);
    Store(GameSessionData(Cells({"##......."}), std::vector<int>{1, 2, 3}, -1, 30, 30).Serialize());
    Load();
    score->DoOnShapePlaced(5);  // the best score grows with the score during play
    Session().OnGameSessionFinished();
    // Finishing empties the record instead of removing the key, and the next load takes the empty
    // string for no saved game.
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(preferences->GetInt(persistence::BEST_SCORE_PREFS, -1), 35);

    NewGameScreen();
    Load();
    ExpectFreshGame(35);
}

TEST_F(SessionRestore, APlayerWhoQuitsAfterAMoveFindsTheGameWhereItWas) {
    DealShapes({7, 1, 8});
    // The holder gets shape 0, the id that is easiest to mistake for nothing: an empty holder is
    // −1.
    holder->Setup(&ShapeTemplate(0));
    Seconds(0.4f);
    Up(DragFirstBlockTo(*SlotShape(0), CellCentre(4, 5)));
    Frames(6);  // the pipeline saves four frames after the drop
    const std::vector<std::string> before = Picture();
    // Shape 7 has left the first slot and the other two have moved up, so the saved list [1,8]
    // restores to the same slots.
    ASSERT_EQ(SlotIds(), (std::vector<int>{1, 8, -1}));

    RestartGame();
    Load();
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(SlotIds(), (std::vector<int>{1, 8, -1}));
    EXPECT_EQ(HeldId(), 0);
    EXPECT_EQ(score->Score().Value(), 4);
    EXPECT_EQ(score->BestScore().Value(), 4);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SessionRestore, ARecordWithOddButReadableValuesRestoresWithoutComplaint) {
    // Entries ≥ 0 are filled and < 0 empty; a holder id without a template leaves it empty; a
    // missing panel list restores no shape (the start-up pass then refills the panel).
    std::vector<int> cells(81, -7);
    cells[0] = 5;
    // The last cell, index 80, is row 8, column 8. Together with the first it shows that the whole
    // list is read in order.
    cells[80] = 0;
    std::string text = R"({"boardcells":[)";
    for (int i = 0; i < 81; ++i) {
        text += (i ? "," : "") + std::to_string(cells[i]);
    }
    // The member names are in lower case and "version" is unknown, which the reader accepts.
    // Holder id 99 is merely dropped, whereas the same id in the panel list makes the whole record
    // damaged.
    text += R"(],"holdershape":99,"score":3,"bestscore":9,"version":2})";
    Store(text);
    Load();
    std::vector<std::string> picture = kEmptyBoard;
    picture[0][0] = '#';
    picture[8][8] = '#';
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(SlotIds(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(HeldId(), -1);
    EXPECT_EQ(score->Score().Value(), 3);
    EXPECT_EQ(Errors(), 0);
}

namespace {

// One damaged record: the test's name, the stored text and a fragment that the logged error must
// contain.
struct DamagedCase {
    const char* name;
    std::string text;
    const char* reason;
};
// GoogleTest finds this function by its name and the argument's type. Without it a failure would
// print the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

// A sound record with one fault each: nothing of the good parts may reach the board.
std::string Record(const std::string& board, const std::string& panel = "[4,11]",
                   const std::string& score = "12", const std::string& best = "40") {
    // The holder always gets shape 7, so a load that restored part of a bad record would leave
    // something in the holder, which ExpectFreshGame requires to be empty.
    return R"({"BoardCells":)" + board + R"(,"ShapesPanelIds":)" + panel +
           R"(,"HolderShape":7,"Score":)" + score + R"(,"BestScore":)" + best + "}";
}
// All cells are 0, that is filled, so even a partly restored board would differ from the empty
// one. The count is free, for boards that are too short or too long.
std::string Board(int cells) {
    std::string text = "[";
    for (int i = 0; i < cells; ++i) {
        text += i ? ",0" : "0";
    }
    return text + "]";
}

class DamagedSession : public SessionRestore, public ::testing::WithParamInterface<DamagedCase> {};

}  // namespace

TEST_P(DamagedSession, StartsAFreshGameWithTheStoredBestScoreAndLogsAnError) {
    // Differs from the best score of 40 in most of the records, so the result tells which of the
    // two was used.
    preferences->SetInt(persistence::BEST_SCORE_PREFS, 25);
    Store(GetParam().text);
    Load();
    ExpectFreshGame(25);
    const auto& log = engine.GetLog().Recent();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().type, engine::core::LogType::Error);
    EXPECT_NE(log.back().message.find("The saved game is damaged"), std::string::npos)
        << log.back().message;
    EXPECT_NE(log.back().message.find("a new game starts"), std::string::npos)
        << log.back().message;
    EXPECT_NE(log.back().message.find(GetParam().reason), std::string::npos) << log.back().message;
    EXPECT_EQ(Errors(), 1);

    // The record is kept aside, and stays when the first move overwrites the saved game.
    const std::string& message = log.back().message;
    const std::size_t from = message.find("kept as \"");
    ASSERT_NE(from, std::string::npos) << message;
    // The searched text, with its opening quote, is 9 characters long, so start is the first
    // character of the key; the key ends before the next quote.
    const std::size_t start = from + 9;
    const std::string copy = message.substr(start, message.find('"', start) - start);
    // rfind with position 0 can match only at the start, which makes it a test for a prefix.
    EXPECT_EQ(copy.rfind(std::string(persistence::GAME_SESSION_DATA_PREF) + ".unreadable-", 0), 0u)
        << copy;
    // Overwrites the session slot, as the first move would. The copy under its own key must still
    // hold the damaged text unchanged.
    Session().Save();
    EXPECT_NE(Stored(), GetParam().text);
    EXPECT_EQ(preferences->GetString(copy), GetParam().text);
}

// The first five records fail while the text is read, the rest when their values are checked.
// Cutting at 150 characters ends inside the board list: 14 characters come before it and the list
// itself has 163. Panel id −1 is an error, although −1 in HolderShape means empty. The last
// argument names each test after its case, so the names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    EachKind, DamagedSession,
    ::testing::Values(
        DamagedCase{"NotJson", Record(Board(81)).substr(0, 150), "not valid JSON"},
        DamagedCase{"DeeplyNested",
                    Record(Board(81), std::string(90000, '[') + std::string(90000, ']')),
                    "nested more than 16 levels deep"},
        DamagedCase{"NotAnObject", "[" + Record(Board(81)) + "]", "not an object"},
        DamagedCase{"BoardOfWrongType", Record(R"("full")"), "BoardCells must be a list"},
        DamagedCase{"ScoreOfWrongType", Record(Board(81), "[4,11]", "12.5"), "Score must be"},
        DamagedCase{"ShortBoard", Record(Board(80)), "80 cells instead of 81"},
        DamagedCase{"LongBoard", Record(Board(82)), "82 cells instead of 81"},
        DamagedCase{"NoBoard", R"({"ShapesPanelIds":[4],"HolderShape":7,"Score":1})", "no board"},
        DamagedCase{"PanelIdWithoutTemplate", Record(Board(81), "[4,99]"), "id 99 has no template"},
        DamagedCase{"NegativePanelId", Record(Board(81), "[-1]"), "id -1 has no template"},
        DamagedCase{"MorePanelShapesThanSlots", Record(Board(81), "[1,1,1,1]"), "4 panel shapes"},
        DamagedCase{"NegativeScore", Record(Board(81), "[4]", "-3"), "score is negative"},
        DamagedCase{"NegativeBestScore", Record(Board(81), "[4]", "3", "-1"),
                    "best score is negative"}),
    [](const ::testing::TestParamInfo<DamagedCase>& test) { return std::string(test.param.name); });

// The record says 40 of 40, but the preferences hold 500, and the higher one wins. The score is
// then 40 of 500, so nothing is submitted yet; five more points make 45, and finishing leaves the
// 500 alone.
TEST_F(SessionRestore, ARecordBehindTheStoredBestNeitherShowsNorStoresALowerBest) {
    preferences->SetInt(persistence::BEST_SCORE_PREFS, 500);
    Store(GameSessionData(Cells({"#........"}), std::vector<int>{4}, -1, 40, 40).Serialize());
    Load();
    EXPECT_EQ(score->Score().Value(), 40);
    EXPECT_EQ(score->BestScore().Value(), 500);
    EXPECT_FALSE(BestScoreSubmitted()) << "passing 500 is still a new best";
    score->DoOnShapePlaced(5);
    Session().OnGameSessionFinished();
    EXPECT_EQ(preferences->GetInt(persistence::BEST_SCORE_PREFS, -1), 500);
}
