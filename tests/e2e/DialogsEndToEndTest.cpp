/*
 * Clicks through the pause, settings and restart dialogs of the real game binary and reads the
 * outcome from scene dumps. Click writes the script lines, and Scene answers questions about a
 * dump. Both runs of the first test share one data directory, so what the first one sets and plays
 * is there for the second.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameBinary.h"

using namespace gridlet::e2e;

namespace {

// World positions, as the scene dumps of a headless run show them.
const std::string kPlay = "0 -1.25";
const std::string kSettings = "0 -2.448";
const std::string kPause = "2.24 4.09";
const std::string kPauseSound = "0 1.562";
const std::string kPauseMusic = "0 0.781";
const std::string kPauseContinue = "0 -0.927";
const std::string kPauseRestart = "0 -1.854";
const std::string kConfirmRestart = "0.99 -0.625";
const std::string kSettingsSound = "0 1.417";
const std::string kSettingsClose = "1.74 2.281";

// Click(2.0, kSettings) gives "2.000000 down 0 -2.448" and "2.050000 up 0 -2.448". Each line ends
// with a break, so clicks and other commands can be joined by plain addition.
std::string Click(double at, const std::string& where) {
    return std::to_string(at) + " down " + where + "\n" + std::to_string(at + 0.05) + " up " +
           where + "\n";
}

struct Scene {
    nlohmann::json dump;

    // Gives the first object whose path ends this way, or null. The pointer leads into `dump` and
    // is good only while this Scene lives.
    const nlohmann::json* Find(const std::string& pathEnd) const {
        for (const auto& o : dump["objects"]) {
            if (o["path"].get<std::string>().ends_with(pathEnd)) {
                return &o;
            }
        }
        return nullptr;
    }
    // Looks at an object's own name and not its path, so children of a dialog count only if their
    // names begin the same way. Names with something added at the end count too.
    int Count(const std::string& nameStart) const {
        int n = 0;
        for (const auto& o : dump["objects"]) {
            n += o["name"].get<std::string>().starts_with(nameStart) ? 1 : 0;
        }
        return n;
    }
    std::string Score() const {
        const auto* score = Find("ScoreComponent/Score");
        return score != nullptr ? (*score)["text"].get<std::string>() : "";
    }
    /// On when the knob sits right of the middle of its track.
    bool SwitchOn(const std::string& row) const {
        const auto* track = Find(row + "/Toggle");
        const auto* knob = Find(row + "/Toggle/Circle");
        EXPECT_TRUE(track != nullptr && knob != nullptr) << row;
        // EXPECT_TRUE notes the failure but lets the function run on, so the pointers are tested
        // again before use. ASSERT_TRUE cannot stand here because the function returns a value.
        if (track == nullptr || knob == nullptr) {
            return false;
        }
        // Averages the two horizontal edges. A track from 10 to 50 has its middle at 30; a knob
        // from 32 to 48 has it at 40, so the switch is on.
        const auto middle = [](const nlohmann::json& o) {
            return (o["rect"][0].get<double>() + o["rect"][2].get<double>()) / 2;
        };
        return middle(*knob) > middle(*track);
    }
};

Scene ReadScene(const fs::path& file) {
    return {nlohmann::json::parse(ReadFile(file))};
}

}  // namespace

TEST_F(GameBinary, MusicOffInThePauseStaysOffAndAConfirmedRestartDealsAFreshGame) {
    const fs::path first = dir / "first.script";
    // Music is clicked at 6.3 and read at 7.0, while the pause is still open; Continue follows at
    // 7.2. The shape dropped at 3.5 gives the score that both runs look for.
    WriteFile(first, Click(1.0, kPlay) +
                         "3.0 down -2.005 -2.917\n3.1 move -1.5 -2\n3.2 move -0.5 0\n"
                         "3.3 move 0 0.9\n3.4 move 0 0.95\n3.5 up 0 0.95\n" +
                         Click(5.0, kPause) + Click(6.3, kPauseMusic) + "7.0 dump " +
                         (dir / "paused.json").string() + "\n" + Click(7.2, kPauseContinue) +
                         "8.5 dump " + (dir / "continued.json").string() + "\n8.6 quit\n");
    ASSERT_EQ(Run(Headless({"--seed", "7", "--input-script", first.string()})).exitCode, 0);
    const Scene paused = ReadScene(dir / "paused.json");
    EXPECT_FALSE(paused.SwitchOn("MusicButton"));
    // The sound switch was not touched, so this shows that the click changed the music alone.
    EXPECT_TRUE(paused.SwitchOn("SoundEffectButton"));
    const Scene continued = ReadScene(dir / "continued.json");
    EXPECT_EQ(continued.Count("PauseDialog"), 0);
    EXPECT_NE(continued.Score(), "0");

    const fs::path second = dir / "second.script";
    // The dump at 4.3 records the continued game before Restart is clicked at 4.5. The
    // confirmation at 6.0 then leads to the fresh game read at 8.0.
    WriteFile(second, Click(1.0, kPlay) + Click(3.0, kPause) + "4.3 dump " +
                          (dir / "again.json").string() + "\n" + Click(4.5, kPauseRestart) +
                          Click(6.0, kConfirmRestart) + "8.0 dump " +
                          (dir / "fresh.json").string() + "\n8.1 quit\n");
    ASSERT_EQ(Run(Headless({"--seed", "8", "--input-script", second.string()})).exitCode, 0);
    const Scene again = ReadScene(dir / "again.json");
    EXPECT_FALSE(again.SwitchOn("MusicButton")) << "kept across the restart of the program";
    EXPECT_NE(again.Score(), "0") << "the game was continued";
    const Scene fresh = ReadScene(dir / "fresh.json");
    EXPECT_EQ(fresh.Score(), "0");
    // Neither count can be negative, so a sum of zero means that both dialogs are gone.
    EXPECT_EQ(fresh.Count("PauseDialog") + fresh.Count("RestartConfirmationDialog"), 0);
    // Exactly one, so the restart has neither lost the game screen nor left an old one beside the
    // new.
    EXPECT_EQ(fresh.Count("GameScreen"), 1);
}

TEST_F(GameBinary, TheMainScreensSettingsSwitchTheSoundAndPlayWaitsUnderThem) {
    const fs::path script = dir / "settings.script";
    // Play is clicked at 3.8, between the opening of the settings at 2.0 and their closing at 4.5,
    // so the dialog has to keep that click from the button.
    WriteFile(script, Click(2.0, kSettings) + Click(3.5, kSettingsSound) + Click(3.8, kPlay) +
                          "4.3 dump " + (dir / "open.json").string() + "\n" +
                          Click(4.5, kSettingsClose) + "5.8 dump " +
                          (dir / "closed.json").string() + "\n5.9 quit\n");
    ASSERT_EQ(Run(Headless({"--input-script", script.string()})).exitCode, 0);
    const Scene open = ReadScene(dir / "open.json");
    EXPECT_FALSE(open.SwitchOn("SoundEffectButton"));
    EXPECT_TRUE(open.SwitchOn("MusicButton"));
    EXPECT_EQ(open.Count("GameScreen"), 0) << "Play lies under the dialog";
    const Scene closed = ReadScene(dir / "closed.json");
    EXPECT_EQ(closed.Count("SettingsDialog"), 0);
    // The main screen is still there after the dialog closes, so the covered click did not take
    // effect later either.
    EXPECT_EQ(closed.Count("MainScreen"), 1);
}
