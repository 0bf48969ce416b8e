/*
 * Starts the real game on a virtual X display, lets an input script quit it after half a second,
 * and checks the window placement it leaves behind. The preference store in the data directory
 * carries that placement both ways: the first test writes one before the run, and both tests read
 * one back afterwards. The display size given to the X server decides how the window has to be
 * fitted.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "GameBinary.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

using namespace gridlet::e2e;

namespace {

struct Stored {
    int x, y, width, height;
};

}  // namespace

// In a real X window (Xvfb, no window manager to move it): a saved placement is restored
// fitted to the display, and what the window then is gets saved at quit.
TEST_F(GameBinary, ARealWindowOpensWhereItWasSavedFittedToTheDisplay) {
    const char* xvfbRun = "/usr/bin/xvfb-run";
    ASSERT_TRUE(fs::exists(xvfbRun)) << "xvfb-run is missing: run scripts/setup.sh";
    WriteFile(dir / "quit.script", "0.5 quit\n");
    const struct {
        const char* name;
        Stored saved;
        Stored reopened;
    } cases[] = {
        {"on the display", {30, 40, 500, 700}, {30, 40, 500, 700}},
        {"over its edge and too big", {400, -50, 5000, 700}, {0, 0, 640, 700}},
        {"off it and of no size", {INT_MIN, INT_MAX, 0, -1}, {50, 20, 540, 960}},
        {"smaller than the texts can be read in", {10, 10, 100, 100}, {10, 10, 360, 640}},
    };
    // The display is 640x1000. A width of 5000 is cut to 640, which leaves x = 0 as the only
    // place, and y = -50 moves to 0. A size of nothing becomes 540x960, centred at (640 - 540) / 2
    // = 50 and (1000 - 960) / 2 = 20. 100x100 grows to 360x640 and keeps its corner, as it still
    // fits there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each store lives only for one call, so none is open in the test while the game uses the
        // same directory.
        auto withStore = [&](auto act) {
            engine::core::Log log;
            log.SetEchoToStderr(false);
            engine::storage::PreferenceStore store(dir / "data", log);
            act(store);
        };
        withStore([&](engine::storage::PreferenceStore& store) {
            store.SetInt("WINDOW_X_PREFS", c.saved.x);
            store.SetInt("WINDOW_Y_PREFS", c.saved.y);
            store.SetInt("WINDOW_WIDTH_PREFS", c.saved.width);
            store.SetInt("WINDOW_HEIGHT_PREFS", c.saved.height);
        });
        // A hung game is ended by timeout after 60 seconds with a non-zero exit code, which the
        // assertion below catches.
        const RunResult run =
            Run({"--data-dir", (dir / "data").string(), "--input-script",
                 (dir / "quit.script").string()},
                {}, {xvfbRun, "-a", "-s", "-screen 0 640x1000x24", "timeout", "60"});
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        withStore([&](engine::storage::PreferenceStore& store) {
            EXPECT_EQ(store.GetInt("WINDOW_X_PREFS", -1), c.reopened.x);
            EXPECT_EQ(store.GetInt("WINDOW_Y_PREFS", -1), c.reopened.y);
            EXPECT_EQ(store.GetInt("WINDOW_WIDTH_PREFS", -1), c.reopened.width);
            EXPECT_EQ(store.GetInt("WINDOW_HEIGHT_PREFS", -1), c.reopened.height);
            EXPECT_EQ(store.GetInt("WINDOW_FULLSCREEN_PREFS", 0), 0);
        });
    }
}

// The first start on a display lower than the default window: the window fits it, still
// portrait, and that is what is saved.
TEST_F(GameBinary, AFirstWindowOnALowDisplayIsShrunkInProportion) {
    const char* xvfbRun = "/usr/bin/xvfb-run";
    ASSERT_TRUE(fs::exists(xvfbRun)) << "xvfb-run is missing: run scripts/setup.sh";
    WriteFile(dir / "quit.script", "0.5 quit\n");
    const RunResult run = Run(
        {"--data-dir", (dir / "data").string(), "--input-script", (dir / "quit.script").string()},
        {}, {xvfbRun, "-a", "-s", "-screen 0 1024x768x24", "timeout", "60"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    engine::core::Log log;
    log.SetEchoToStderr(false);
    engine::storage::PreferenceStore store(dir / "data", log);
    // The height is limited to 768, and 768 * 540 / 960 = 432 keeps the proportions. The window is
    // then centred: x = (1024 - 432) / 2 = 296.
    EXPECT_EQ(store.GetInt("WINDOW_WIDTH_PREFS", -1), 432);
    EXPECT_EQ(store.GetInt("WINDOW_HEIGHT_PREFS", -1), 768);
    EXPECT_EQ(store.GetInt("WINDOW_X_PREFS", -1), 296);
    EXPECT_EQ(store.GetInt("WINDOW_Y_PREFS", -1), 0);
}
