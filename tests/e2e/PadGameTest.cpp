#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "GameBinary.h"

using namespace gridlet::e2e;

namespace {

struct Outcome {
    std::set<std::string> filled;
    std::string heldShape;
    std::string score;
};

Outcome Read(const fs::path& dump) {
    const auto scene = nlohmann::json::parse(ReadFile(dump));
    Outcome outcome;
    const std::regex cell(R"(BoardCellsContainer/(\d-\d)/CellContainer/[^/]+$)");
    const std::regex heldShape(R"(ShapeHolder/.*/([^/]+-\d+\(Clone\))$)");
    for (const auto& o : scene["objects"]) {
        const std::string path = o["path"];
        std::smatch match;
        if (std::regex_search(path, match, cell)) {
            outcome.filled.insert(match[1]);
        }
        if (std::regex_search(path, match, heldShape)) {
            outcome.heldShape = match[1];
        }
        if (path.ends_with("ScoreComponent/Score")) {
            outcome.score = o["text"];
        }
    }
    return outcome;
}

}  // namespace

// A game played with a controller once it is open: A takes up a shape, the d-pad moves it, A
// drops it, the right shoulder chooses the next and X parks it. The same moves on the keys end
// in the same game.
TEST_F(GameBinary, AGameCanBePlayedWithAControllerAsWithTheKeys) {
    const auto play = [&](const std::string& name, const std::string& moves) {
        const fs::path script = dir / (name + ".script");
        const fs::path dump = dir / (name + ".json");
        WriteFile(script, "2.0 down 0 -1.25\n2.05 up 0 -1.25\n" + moves + "5.5 dump " +
                              dump.string() + "\n5.6 quit\n");
        // A data directory each: the second game must not continue the first.
        const RunResult run = Run({"--headless", "--data-dir", (dir / name).string(), "--seed", "3",
                                   "--input-script", script.string()});
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        return Read(dump);
    };
    const Outcome pad = play("pad",
                             "3.5 pad a\n3.6 pad right\n3.7 pad down\n3.8 pad a\n"
                             "4.5 pad rightshoulder\n4.6 pad x\n");
    const Outcome keys = play("keys",
                              "3.5 key 1\n3.6 key right\n3.7 key down\n3.8 key return\n"
                              "4.5 key tab\n4.6 key s\n");

    EXPECT_FALSE(pad.filled.empty()) << "the first shape was dropped";
    EXPECT_EQ(pad.filled.count("0-0"), 0u) << "one step right and down from its first place";
    EXPECT_EQ(pad.score, std::to_string(pad.filled.size()));
    EXPECT_FALSE(pad.heldShape.empty()) << "X parked the next shape";
    EXPECT_EQ(pad.filled, keys.filled);
    EXPECT_EQ(pad.heldShape, keys.heldShape);
    EXPECT_EQ(pad.score, keys.score);
}
