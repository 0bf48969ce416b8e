// scripts/screenshots.sh, which makes the README's pictures: each picture shows what it is
// named after (read from the scene dump taken with it).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "GameBinary.h"

using namespace gridlet::e2e;

namespace {

// Holds the dump that belongs to one picture. All returns pointers into it, so a Picture must
// outlive the lists taken from it.
struct Picture {
    nlohmann::json dump;

    /// Active objects whose path ends with `suffix` (a name, or "Parent/Name").
    std::vector<const nlohmann::json*> All(const std::string& suffix) const {
        std::vector<const nlohmann::json*> found;
        for (const auto& o : dump["objects"]) {
            const auto path = o["path"].get<std::string>();
            // The suffix has to begin at a whole name: Score matches ScoreComponent/Score but not
            // BestScore. Testing for equal sizes first keeps the index from going below zero when
            // the path is nothing but the suffix.
            if (o["active"].get<bool>() && path.ends_with(suffix) &&
                (path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/')) {
                found.push_back(&o);
            }
        }
        return found;
    }
    std::string Text(const std::string& suffix) const {
        const auto found = All(suffix);
        return found.empty() ? "<none>" : (*found.front()).value("text", "");
    }
};

}  // namespace

TEST_F(GameBinary, TheScreenshotScriptsPicturesShowWhatTheyAreNamedAfter) {
    // Run puts the script first and the game binary second, so the script receives the binary,
    // this directory and --dumps in that order.
    const fs::path out = dir / "pictures";
    // The script runs the game binary it is given (the wrapper puts the script first).
    const RunResult run =
        Run({out.string(), "--dumps"}, {{"TMPDIR", dir.string()}}, {GRIDLET_SCREENSHOTS_SCRIPT});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    auto picture = [&](const std::string& name) {
        const std::string png = ReadFile(out / (name + ".png"));
        // These are the eight bytes that begin a PNG file. A picture that was not written reads as
        // an empty string and fails here too.
        EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n")) << name;
        return Picture{nlohmann::json::parse(ReadFile(out / (name + ".json")))};
    };

    const Picture main = picture("main-screen");
    EXPECT_EQ(main.All("MainScreen(Clone)").size(), 1u);
    EXPECT_TRUE(main.All("GameScreen(Clone)").empty());

    const Picture ghost = picture("keyboard-ghost");
    EXPECT_EQ(ghost.All("Shape-1(Clone)").size(), 1u) << "the single block is chosen";
    EXPECT_EQ(ghost.All("LandingHighlight").size(), 1u) << "the preview shows where it lands";
    EXPECT_EQ(ghost.Text("ScoreComponent/Score"), "46") << "not dropped yet";

    const Picture combo = picture("combo");
    // The parent is part of the suffix, since Text alone could match other objects.
    EXPECT_EQ(combo.Text("PopupScore(Clone)/Text"), "COMBO x2");
    EXPECT_EQ(combo.Text("ScoreComponent/Score"), "77");

    const Picture hint = picture("hint");
    EXPECT_EQ(hint.All("HintGlow/HintCell").size(), 4u) << "the 2 x 2 square's move glows";

    const Picture help = picture("help-card");
    ASSERT_EQ(help.All("HelpCard(Clone)").size(), 1u);
    // Only the end is compared, because the home directory before it differs between machines.
    EXPECT_TRUE(help.Text("DataDirectory").ends_with("/.local/share/gridlet"))
        << "the usual place: " << help.Text("DataDirectory");

    const Picture pause = picture("pause-dialog");
    EXPECT_EQ(pause.All("PauseDialog(Clone)").size(), 1u);
    // The dialog has to offer the hint as well, so its button must be there and active.
    EXPECT_EQ(pause.All("HintButton").size(), 1u);

    const Picture over = picture("game-over");
    EXPECT_EQ(over.All("GameOverScreen(Clone)").size(), 1u);
    EXPECT_EQ(over.Text("Content/Score"), "1284");
}
