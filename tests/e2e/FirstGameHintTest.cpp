#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameBinary.h"

using namespace gridlet::e2e;

namespace {

/// Whether a scene dump holds a live hint overlay.
bool HintShows(const fs::path& dumpFile) {
    const auto dump = nlohmann::json::parse(ReadFile(dumpFile));
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path.ends_with("TutorialContainer/TutorialOverlay(Clone)") && o["active"] == true) {
            return true;
        }
    }
    return false;
}

const char* kPlay = "0 -1.25";
const char* kFirstSlot = "-2.005 -2.917";

}  // namespace

TEST_F(GameBinary, TheFirstGameShowsTheHintUntilAPickUpAndNeverAgainAfterARestart) {
    const fs::path first = dir / "first.script";
    WriteFile(first, std::string("0.6 down ") + kPlay + "\n0.65 up " + kPlay + "\n3.0 dump " +
                         (dir / "shown.json").string() + "\n3.5 down " + kFirstSlot +
                         "\n3.6 move -1.5 -2\n4.0 dump " + (dir / "picked.json").string() +
                         "\n4.1 up -1.5 -2\n4.2 quit\n");
    ASSERT_EQ(Run(Headless({"--seed", "3", "--input-script", first.string()})).exitCode, 0);
    EXPECT_TRUE(HintShows(dir / "shown.json"));
    EXPECT_FALSE(HintShows(dir / "picked.json"));

    const fs::path second = dir / "second.script";
    WriteFile(second, std::string("0.6 down ") + kPlay + "\n0.65 up " + kPlay + "\n3.0 dump " +
                          (dir / "again.json").string() + "\n3.1 quit\n");
    ASSERT_EQ(Run(Headless({"--seed", "3", "--input-script", second.string()})).exitCode, 0);
    EXPECT_FALSE(HintShows(dir / "again.json"));
}
