/*
 * Plays the same seeded deal twice on one data directory and checks that the hint overlay shows in
 * the first run, goes once a shape is picked up, and stays away in the second. Timed input scripts
 * drive both runs and make them write scene dumps and screenshots. The dumps tell whether the
 * overlay is there; the screenshots tell how much it darkens the picture. The second run has to
 * come after the first, since it tests what the first left on disk.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameBinary.h"

using namespace gridlet::e2e;

namespace {

/// Whether a scene dump holds a live hint overlay.
bool HintShows(const fs::path& dumpFile) {
    const auto dump = nlohmann::json::parse(ReadFile(dumpFile));
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        // An overlay that is in the dump but inactive counts as not shown.
        if (path.ends_with("TutorialContainer/TutorialOverlay(Clone)") && o["active"] == true) {
            return true;
        }
    }
    return false;
}

/// The red, green and blue of a pixel of a 540 × 960 screenshot, summed.
std::vector<int> Brightness(const fs::path& png, const std::vector<std::pair<int, int>>& at) {
    std::vector<int> values;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (loaded == nullptr) {
        return values;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    for (const auto& [x, y] : at) {
        // Rows lie pitch bytes apart, which can be more than width × 4. RGBA32 puts red, green and
        // blue in the first three bytes on every machine, so a sum runs from 0 to 765.
        const auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
        values.push_back(p[0] + p[1] + p[2]);
    }
    SDL_FreeSurface(image);
    return values;
}

const char* kPlay = "0 -1.25";
const char* kFirstSlot = "-2.005 -2.917";

}  // namespace

TEST_F(GameBinary, TheFirstGameShowsTheHintUntilAPickUpAndNeverAgainAfterARestart) {
    const fs::path first = dir / "first.script";
    // The second dump is taken at 4.0, while the shape is still held; the release comes only at
    // 4.1.
    WriteFile(first, std::string("0.6 down ") + kPlay + "\n0.65 up " + kPlay + "\n3.0 dump " +
                         (dir / "shown.json").string() + "\n3.0 screenshot " +
                         (dir / "shown.png").string() + "\n3.5 down " + kFirstSlot +
                         "\n3.6 move -1.5 -2\n4.0 dump " + (dir / "picked.json").string() +
                         "\n4.1 up -1.5 -2\n4.2 quit\n");
    ASSERT_EQ(Run(Headless({"--seed", "3", "--input-script", first.string()})).exitCode, 0);
    EXPECT_TRUE(HintShows(dir / "shown.json"));
    EXPECT_FALSE(HintShows(dir / "picked.json"));

    const fs::path second = dir / "second.script";
    WriteFile(second, std::string("0.6 down ") + kPlay + "\n0.65 up " + kPlay + "\n3.0 dump " +
                          (dir / "again.json").string() + "\n3.0 screenshot " +
                          (dir / "again.png").string() + "\n3.1 quit\n");
    ASSERT_EQ(Run(Headless({"--seed", "3", "--input-script", second.string()})).exitCode, 0);
    EXPECT_FALSE(HintShows(dir / "again.json"));

    // Same deal both times: the paper beside the board is dimmed, the board stays as bright.
    const std::vector<std::pair<int, int>> spots{{150, 690}, {400, 300}};
    const std::vector<int> shown = Brightness(dir / "shown.png", spots);
    const std::vector<int> plain = Brightness(dir / "again.png", spots);
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(plain.size(), 2u);
    // Multiplying first keeps the integer division exact enough: a plain sum of 700 sets the limit
    // at 420.
    EXPECT_LT(shown[0], plain[0] * 6 / 10) << "the paper under the dimming";
    EXPECT_NEAR(shown[1], plain[1], 12) << "a cell of the raised board";
}
