/*
 * Runs the real binary through its command line and checks what comes out: exit codes, error
 * messages, scene dumps and screenshots. Most of the tests are headless and put a script into the
 * test's directory before the run, then read the results back once the process has ended. Exit
 * code 0 stands for a normal end, 2 for refused arguments or scripts, and 1 for a display that
 * cannot be opened. One test plays in a window on a virtual X server, where time is not stepped
 * evenly.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameBinary.h"

using namespace gridlet::e2e;

namespace {

// Gives the first object whose text is exactly the one asked for, or a JSON null when there is
// none, which callers test with is_null.
nlohmann::json ObjectWithText(const nlohmann::json& dump, const std::string& text) {
    for (const auto& o : dump["objects"]) {
        if (o.contains("text") && o["text"] == text) {
            return o;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(GameBinary, ScriptedRunWritesItsScreenshotsAndSceneDumps) {
    const fs::path script = dir / "play.script";
    // The test never creates the shots directory, so the run has to do it for mid.png to be
    // written.
    WriteFile(script,
              "# press, drag and release, then back\n"
              "0.1 down 0 0\n"
              "0.2 move 0.5 -1\n"
              "0.3 up 0.5 -1\n"
              "0.4 key escape\n"
              "0.5 screenshot " +
                  (dir / "shots" / "mid.png").string() +
                  "\n"
                  "0.5 dump " +
                  (dir / "mid.json").string() + "\n");
    const RunResult run = Run(Headless(
        {"--frames", "45", "--seed", "7", "--screenshot", (dir / "last.png").string(),
         "--dump-scene", (dir / "scene.json").string(), "--input-script", script.string()}));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(fs::is_directory(dir / "data")) << "the data directory is made when missing";

    const auto dump = nlohmann::json::parse(ReadFile(dir / "scene.json"));
    EXPECT_EQ(dump["frame"], 45);
    // Without --time-step a frame lasts 1/60 s, so 45 frames end at 0.75 s.
    EXPECT_NEAR(dump["time"].get<double>(), 45 / 60.0, 1e-3);
    const nlohmann::json title = ObjectWithText(dump, "Gridlet");
    ASSERT_FALSE(title.is_null()) << "the label's text is in the dump";
    EXPECT_TRUE(title["active"]);
    EXPECT_EQ(title["components"].back(), "TextLabel");
    const auto mid = nlohmann::json::parse(ReadFile(dir / "mid.json"));
    // The scripted dump at 0.5 s falls on frame 0.5 × 60 = 30.
    EXPECT_EQ(mid["frame"], 30);

    for (const fs::path& png : {dir / "last.png", dir / "shots" / "mid.png"}) {
        SCOPED_TRACE(png.string());
        SDL_Surface* loaded = IMG_Load(png.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->w, 540);
        EXPECT_EQ(image->h, 960);
        // Takes the rows by pitch, as they may be padded, and leaves out alpha, so that two pixels
        // compare by colour alone.
        auto pixel = [&](int x, int y) {
            const auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
            return std::vector<int>{p[0], p[1], p[2]};
        };
        const std::vector<int> paper = pixel(5, 5);
        EXPECT_GT(paper[0], 200) << "the corner shows the warm paper background";
        // More red than blue is what makes the paper warm; a neutral grey or white would fail
        // here.
        EXPECT_GT(paper[0], paper[2]);
        int inked = 0;  // the title darkens the middle band
        // Every second pixel of the middle row is compared with the corner's colour, 270 samples
        // at a width of 540, and more than 10 of them have to differ.
        for (int x = 0; x < image->w; x += 2) {
            inked += pixel(x, image->h / 2) != paper ? 1 : 0;
        }
        EXPECT_GT(inked, 10);
        SDL_FreeSurface(image);
    }
}

TEST_F(GameBinary, AScriptedQuitEndsTheRunNormally) {
    WriteFile(dir / "quit.script", "0.25 quit\n");
    // No --frames is given, so the scripted quit is what ends this run, and the scene dump must
    // still be written.
    const RunResult run =
        Run(Headless({"--time-step", "0.05", "--input-script", (dir / "quit.script").string(),
                      "--dump-scene", (dir / "scene.json").string()}));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // With steps of 0.05 s the quit at 0.25 s comes on frame 0.25 / 0.05 = 5.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "scene.json"))["frame"], 5);
}

TEST_F(GameBinary, BadArgumentsAndScriptsExitWithCodeTwoAndSayWhy) {
    WriteFile(dir / "bad.script", "0 down 0 0\n0.5 hop 1 1\n");
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    const Case cases[] = {
        {{"--frames", "many"}, "--frames needs a whole number"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {Headless({"--input-script", (dir / "bad.script").string()}),
         "line 2: unknown event 'hop'"},
        {Headless({"--input-script", (dir / "missing.script").string()}),
         "Cannot read the input script"},
        {Headless({"--input-script", dir.string()}), "it is a directory"},
        {Headless({"--input-script", "/dev/zero"}), "larger than 64 MiB (or endless)"},
        {Headless({"--time-step", "1e-30"}), "--time-step needs a time in seconds from 0.0001"},
    };
    // Each case needs both the exit code and its message, so a refusal for some other reason does
    // not pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const RunResult run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
    }
}

TEST_F(GameBinary, AScriptSavedWithAByteOrderMarkPlays) {
    // The three bytes are the UTF-8 byte order mark. They stand right before the #, so unless they
    // are skipped the first line is not seen as a comment.
    WriteFile(dir / "bom.script",
              "\xEF\xBB\xBF# written by an editor that marks UTF-8\n0.5 quit\n");
    const RunResult run = Run(Headless({"--input-script", (dir / "bom.script").string()}));
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
}

TEST_F(GameBinary, NoDisplayIsAClearFailure) {
    // With a driver asked for, and with none (SDL would fall back to one that shows nothing).
    for (const char* driver : {"x11", ""}) {
        SCOPED_TRACE(driver);
        // Run removes variables with an empty value, so the second round has no SDL_VIDEODRIVER at
        // all, and neither round has an X or Wayland display to connect to.
        const RunResult run =
            Run({"--data-dir", (dir / "data").string(), "--frames", "1"},
                {{"SDL_VIDEODRIVER", driver}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.stderrText.find("Cannot open a display"), std::string::npos)
            << run.stderrText;
        // The message must also point to the option that works without a display.
        EXPECT_NE(run.stderrText.find("--headless"), std::string::npos) << run.stderrText;
    }
}

// The window loop sleeps while nothing animates; a script still playing must keep it going.
TEST_F(GameBinary, AScriptPlaysToItsEndInARealWindow) {
    // The set-up script installs xvfb; a missing one is a failure, not a skip.
    const char* xvfbRun = "/usr/bin/xvfb-run";
    ASSERT_TRUE(fs::exists(xvfbRun)) << "xvfb-run is missing: run scripts/setup.sh";
    // Nothing is scripted between 0.3 and 1.5 s, which gives the loop time to fall asleep before
    // the dump is due.
    WriteFile(dir / "late.script", "0.2 down 0 0\n0.3 up 0 0\n1.5 dump " +
                                       (dir / "late.json").string() + "\n1.6 quit\n");
    // Headless is not used here, as its option would avoid the window. The -a option picks a free
    // server number, and timeout ends a hanging game after 60 s with a code other than 0.
    const RunResult run = Run(
        {"--data-dir", (dir / "data").string(), "--input-script", (dir / "late.script").string()},
        {}, {xvfbRun, "-a", "-s", "-screen 0 640x1000x24", "timeout", "60"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto dump = nlohmann::json::parse(ReadFile(dir / "late.json"));
    // A window runs in real time, so the dump comes on the first frame at or after 1.5 s and not
    // at an exact time.
    EXPECT_GE(dump["time"].get<double>(), 1.5);
}
