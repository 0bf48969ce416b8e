/*
 * Starts the game under different locale variables and compares the labels in its scene dumps with
 * the texts expected for that language. Run drops the language variables of the calling process,
 * so the ones named in a test are the only ones the game sees. The last test looks at fonts
 * instead and relies on a message in the error output.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "GameBinary.h"

using namespace gridlet::e2e;

namespace {

// Scripts take positions in world units, so this string goes into them unchanged.
const std::string kSettings = "0 -2.448";  // the main screen's settings button, world units

// Gives the text of the first object whose path has this ending and that carries a text. A missing
// label gives a readable placeholder, which then shows up in the failed comparison.
std::string LabelText(const nlohmann::json& dump, const std::string& pathEnd) {
    for (const auto& o : dump["objects"]) {
        if (o["path"].get<std::string>().ends_with(pathEnd) && o.contains("text")) {
            return o["text"].get<std::string>();
        }
    }
    return "(no label " + pathEnd + ")";
}

}  // namespace

// The language follows the player's locale variables as gettext reads them; a locale this
// system never generated (de_AT here) still gets its language's texts.
TEST_F(GameBinary, TheMainScreenSpeaksThePlayersLanguage) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string play;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG. LANGUAGE is a list tried from left to
    // right: ja:de stops at Japanese, while xx:de finds nothing for xx and goes on to German. An
    // empty map leaves no language variable at all.
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "Spielen"},
        {{{"LANG", "de_AT.UTF-8"}}, "Spielen"},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "C"}}, "Spielen"},
        {{{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "Spielen"},
        {{{"LANGUAGE", "ja:de"}, {"LANG", "de_DE.UTF-8"}}, "プレイ"},
        {{{"LANGUAGE", "xx:de"}, {"LANG", "fr_FR.UTF-8"}}, "Spielen"},
        {{{"LANGUAGE", "de"}}, "Play"},  // in the C locale gettext ignores LANGUAGE
        {{{"LANG", "eo_XX.UTF-8"}}, "Play"},
        {{}, "Play"},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const auto& [variable, value] : c.env) {
            // Names the failing case in the messages below, as the loop is the same for all of
            // them.
            name += variable + "=" + value + " ";
        }
        // Each case overwrites the same dump, so it has to be read before the next run.
        const fs::path dump = dir / "main.json";
        const RunResult run =
            Run(Headless({"--frames", "90", "--dump-scene", dump.string()}), c.env);
        ASSERT_EQ(run.exitCode, 0) << name << run.stderrText;
        EXPECT_EQ(LabelText(nlohmann::json::parse(ReadFile(dump)), "PlayButton/Label"), c.play)
            << name;
    }
}

TEST_F(GameBinary, AGermanPlayerSeesGermanDialogs) {
    const fs::path script = dir / "settings.script";
    const fs::path dump = dir / "settings.json";
    // The dump waits almost a second and a half after the click, so that the dialog is open by
    // then.
    WriteFile(script, "2.0 down " + kSettings + "\n2.05 up " + kSettings + "\n3.5 dump " +
                          dump.string() + "\n3.6 quit\n");
    const RunResult run =
        Run(Headless({"--input-script", script.string()}), {{"LANG", "de_DE.UTF-8"}});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto scene = nlohmann::json::parse(ReadFile(dump));
    EXPECT_EQ(LabelText(scene, "SettingsDialog(Clone)/Content/Dialog/Header/Title"),
              "Einstellungen");
    EXPECT_EQ(LabelText(scene, "RateUsButton/Label"), "Bewerte uns");
}

// Comfortaa has no Japanese: the labels are drawn in a fallback font that has every glyph.
TEST_F(GameBinary, JapaneseTextsFindAFontWithTheirGlyphs) {
    const fs::path shot = dir / "ja.png";
    const RunResult run =
        Run(Headless({"--frames", "90", "--screenshot", shot.string()}), {{"LANG", "ja_JP.UTF-8"}});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(fs::exists(shot));
    // Missing glyphs are noticed by this message; the picture itself is only checked to exist.
    EXPECT_EQ(run.stderrText.find("No installed font has every glyph"), std::string::npos)
        << run.stderrText;
}
