/*
 * Opens a game with one click and plays the rest with keys, then reads the outcome from a single
 * scene dump. The board, the holder and the score are recognised by the paths of their objects, so
 * renaming those objects breaks the test. The fixed seed keeps the deal the same in each run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "GameBinary.h"

using namespace gridlet::e2e;

// A game played from the keyboard alone, once it is open: choose, move, drop, park.
TEST_F(GameBinary, AGameCanBePlayedWithTheKeys) {
    const fs::path script = dir / "keys.script";
    const fs::path dump = dir / "after.json";
    WriteFile(script,
              "2.0 down 0 -1.25\n2.05 up 0 -1.25\n"
              "3.5 key 1\n3.6 key right\n3.7 key down\n3.8 key return\n"
              "4.5 key tab\n4.6 key s\n"
              "5.5 dump " +
                  dump.string() + "\n5.6 quit\n");
    const RunResult run = Run(Headless({"--seed", "3", "--input-script", script.string()}));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    const auto scene = nlohmann::json::parse(ReadFile(dump));
    // A set, so a cell counts once even if several objects lie in it.
    std::set<std::string> filled;
    bool held = false;
    std::string scoreText;
    // Captures the cell's name, such as 1-1, and matches only direct children of CellContainer,
    // because nothing after it may contain a slash.
    const std::regex cell(R"(BoardCellsContainer/(\d-\d)/CellContainer/[^/]+$)");
    const std::regex heldShape(R"(ShapeHolder/.*-\d+\(Clone\)$)");
    for (const auto& o : scene["objects"]) {
        const std::string path = o["path"];
        std::smatch match;
        if (std::regex_search(path, match, cell)) {
            filled.insert(match[1]);
        }
        held = held || std::regex_search(path, heldShape);
        if (path.ends_with("ScoreComponent/Score")) {
            scoreText = o["text"];
        }
    }
    EXPECT_FALSE(filled.empty()) << "the first shape was dropped";
    EXPECT_EQ(filled.count("0-0"), 0u) << "one step right and down from its first place";
    // One point for each cell filled: a shape of four cells leaves four names in the set and a
    // score of 4.
    EXPECT_EQ(scoreText, std::to_string(filled.size()));
    EXPECT_TRUE(held) << "S parked the next shape";
}
