#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameBinary.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

using namespace gridlet::e2e;

namespace {

// A saved game whose last move is the single block of the first slot into the hole at the
// top left corner: single holes, a single and two dominoes in the panel, a domino held.
std::string OneMoveLeft() {
    const std::string rows[] = {".##.##.##", "#.##.##.#", "##.##.##."};
    std::string cells;
    for (int r = 0; r < 9; ++r) {
        for (char c : rows[r % 3]) {
            cells += std::string(cells.empty() ? "" : ",") + (c == '#' ? "0" : "-1");
        }
    }
    return "{\"BoardCells\":[" + cells +
           "],\"ShapesPanelIds\":[1,0,2],\"HolderShape\":0,\"Score\":12,\"BestScore\":40}";
}

int Count(const nlohmann::json& dump, const std::string& component) {
    int n = 0;
    for (const auto& o : dump["objects"]) {
        for (const auto& c : o["components"]) {
            n += c == component;
        }
    }
    return n;
}

}  // namespace

// Home pressed right after the last move, within the frames of its turn: the player is home,
// nothing of the left game comes over the main screen, and the next Play ends that game.
TEST_F(GameBinary, HomeRightAfterTheLastMoveGoesHomeAndTheNextPlayEndsTheGame) {
    {
        engine::core::Log log;
        log.SetEchoToStderr(false);
        engine::storage::PreferenceStore store(dir / "data", log);
        store.SetString("GAME_SESSION_DATA_PREF", OneMoveLeft());
        store.SetInt("INITIAL_TUTORIAL_SHOWN_PREFS", 1);  // a player who has played before
    }
    // World positions: the play button, the first slot, the hole (lifted shape), Home.
    const std::string play = "0 -1.25";
    const std::string home = "-2.24 4.09";
    const fs::path script = dir / "leave.script";
    WriteFile(script, "2.0 down " + play + "\n2.05 up " + play +
                          "\n3.5 down -2.005 -2.917\n3.6 move -1.5 -2\n3.7 move -2 1\n"
                          "3.9 move -2.2 2.78\n4.0 move -2.2 2.781\n4.05 up -2.2 2.781\n"
                          "4.1 down " +
                          home + "\n4.12 up " + home + "\n6.0 dump " +
                          (dir / "home.json").string() + "\n6.1 down " + play + "\n6.15 up " +
                          play + "\n6.5 dump " + (dir / "alert.json").string() + "\n7.8 dump " +
                          (dir / "over.json").string() + "\n7.9 quit\n");
    const RunResult run = Run(Headless({"--seed", "5", "--input-script", script.string(),
                                        "--screenshot", (dir / "last.png").string()}));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    const auto atHome = nlohmann::json::parse(ReadFile(dir / "home.json"));
    EXPECT_EQ(Count(atHome, "MainScreen"), 1);
    EXPECT_EQ(Count(atHome, "UniversalGameScreen"), 0);
    EXPECT_EQ(Count(atHome, "NoMoreMovesAlert"), 0);
    EXPECT_EQ(Count(atHome, "GameOverScreen"), 0);
    const auto alert = nlohmann::json::parse(ReadFile(dir / "alert.json"));
    EXPECT_EQ(Count(alert, "NoMoreMovesAlert"), 1) << "the next Play ends the left game";
    const auto over = nlohmann::json::parse(ReadFile(dir / "over.json"));
    EXPECT_EQ(Count(over, "GameOverScreen"), 1);
    EXPECT_EQ(Count(over, "NoMoreMovesAlert"), 0);
    EXPECT_EQ(run.stderrText.find("Exception"), std::string::npos) << run.stderrText;
}
