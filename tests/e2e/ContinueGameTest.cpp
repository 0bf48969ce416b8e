/*
 * Runs the game twice on one data directory and checks that the second run shows the board and
 * score the first one left. Both states are read from scene dumps, which the input scripts request
 * shortly before quitting.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "GameBinary.h"

using namespace gridlet::e2e;

namespace {

// The cells are a set, so the order in which a dump lists its objects does not matter.
struct Position {
    std::set<std::string> filledCells;
    std::string score;
};

/// The board cells that hold a cell view, and the score label, as a scene dump shows them.
Position ReadPosition(const fs::path& dumpFile) {
    const auto dump = nlohmann::json::parse(ReadFile(dumpFile));
    Position position;
    // A path ending in "BoardCellsContainer/3-4/CellContainer/X" gives "3-4". A cell with nothing
    // in its container has no such path, and objects deeper than one level do not match.
    const std::regex cell(R"(BoardCellsContainer/(\d-\d)/CellContainer/[^/]+$)");
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        std::smatch match;
        if (std::regex_search(path, match, cell)) {
            position.filledCells.insert(match[1]);
        }
        if (path.size() > 21 && path.ends_with("ScoreComponent/Score")) {
            position.score = o["text"];
        }
    }
    return position;
}

// World positions of the main screen's play button, the first panel slot and the board.
const char* kPlay = "0 -1.25";
const char* kFirstSlot = "-2.005 -2.917";

}  // namespace

TEST_F(GameBinary, AGameLeftByQuittingContinuesWhereItWas) {
    const fs::path first = dir / "first.script";
    // The dump comes at 5.0, a second after the shape is let go, so the drop has time to settle.
    WriteFile(
        first,
        std::string("2.0 down ") + kPlay + "\n2.05 up " + kPlay + "\n" + "3.5 down " + kFirstSlot +
            "\n3.6 move -1.5 -2\n3.7 move -0.5 0\n3.8 move 0 0.6\n3.9 move 0 0.61\n4.0 up 0 0.61\n"
            "5.0 dump " +
            (dir / "before.json").string() + "\n5.1 quit\n");
    ASSERT_EQ(Run(Headless({"--seed", "3", "--input-script", first.string()})).exitCode, 0);

    const fs::path second = dir / "second.script";
    WriteFile(second, std::string("2.0 down ") + kPlay + "\n2.05 up " + kPlay + "\n3.5 dump " +
                          (dir / "after.json").string() + "\n3.6 quit\n");
    // The seed differs from the first run's and the script drops nothing, so an equal position has
    // to come from the stored game.
    ASSERT_EQ(Run(Headless({"--seed", "4", "--input-script", second.string()})).exitCode, 0);

    const Position before = ReadPosition(dir / "before.json");
    const Position after = ReadPosition(dir / "after.json");
    // Without this check and the next, two untouched boards would compare equal and prove nothing.
    EXPECT_FALSE(before.filledCells.empty()) << "the drop landed on the board";
    EXPECT_NE(before.score, "0");
    EXPECT_EQ(after.filledCells, before.filledCells);
    EXPECT_EQ(after.score, before.score);
}
