/*
 * Checks how a saved window rectangle is fitted to the known displays, and when an application
 * tells its listener that the window has changed. The fitting half is a table run through
 * FitToDisplays with no window involved. The other half runs a headless Application on a
 * ScriptedWindow: a test opens it, may restore a placement, scripts moves and keys by frame
 * number, and then calls Run, which returns when the frames are used up or a quit arrives. The
 * listener fills two parallel lists, one of placements and one of frame numbers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedWindow.h"
#include "engine/app/Application.h"
#include "engine/app/WindowPlacement.h"

using namespace engine::app;
using engine::app::testing::ScriptedWindow;

namespace {

// The order, as the cases below bear out, is minimum width and height, then default width and
// height.
const WindowSizes kSizes{270, 480, 540, 960};
// A panel at the top of the primary display; a second display to its right.
const std::vector<ScreenRect> kTwoDisplays{{0, 32, 1920, 1048}, {1920, 0, 1280, 1024}};

struct FitCase {
    std::string name;
    ScreenRect wanted;
    ScreenRect fitted;
    // Cases that leave this out run on the two displays above; an explicit {} gives an empty list,
    // not this default.
    std::vector<ScreenRect> displays = kTwoDisplays;
};

}  // namespace

TEST(WindowPlacementFit, EveryPlacementEndsOnADisplayAtASaneSize) {
    // Centring is worked out within the display's rectangle: on the primary, x is (1920 - 540) / 2
    // = 690 and y is 32 + (1048 - 960) / 2 = 76. At the lower edge, the greatest y for a height of
    // 960 is 32 + 1048 - 960 = 120. The far-left case has its right edge at INT_MIN + INT_MAX =
    // -1, just short of the display, while INT_MAX + INT_MAX as a right edge would not fit an int.
    const FitCase cases[] = {
        {"on the primary display: unchanged", {100, 100, 540, 960}, {100, 100, 540, 960}},
        {"on the second display: unchanged", {2000, 50, 600, 900}, {2000, 50, 600, 900}},
        {"off every display: centred on the primary",
         {-5000, -5000, 540, 960},
         {690, 76, 540, 960}},
        {"over an edge: moved inside", {-200, 600, 540, 960}, {0, 120, 540, 960}},
        {"over the panel: moved below it", {100, 0, 540, 960}, {100, 32, 540, 960}},
        {"across both: on the one it covers most", {1800, 100, 800, 900}, {1920, 100, 800, 900}},
        {"bigger than its display: cut to it", {0, 0, 4000, 3000}, {0, 32, 1920, 1048}},
        {"below the minimum: grown to it", {100, 100, 10, 10}, {100, 100, 270, 480}},
        {"no size: the default", {100, 100, 0, 0}, {100, 100, 540, 960}},
        {"a negative size: the default", {100, 100, -540, 960}, {100, 100, 540, 960}},
        {"no size on a small display: the default shrunk, in proportion",
         {INT_MIN, INT_MIN, 0, 0},
         {467, 0, 432, 768},
         {{0, 0, 1366, 768}}},
        {"the largest numbers", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 32, 1920, 1048}},
        {"the smallest numbers", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {690, 76, 540, 960}},
        {"from the far left to just short of the display: centred",
         {INT_MIN, 100, INT_MAX, 500},
         {0, 306, 1920, 500}},
        {"a display smaller than the minimum: the display",
         {0, 0, 540, 960},
         {0, 0, 200, 300},
         {{0, 0, 200, 300}}},
        {"a display without a size is none",
         {-5000, 0, 540, 960},
         {1920 + 370, 32, 540, 960},
         {{0, 0, 0, 0}, {1920, 0, 1280, 1024}}},
        {"no display known: the size alone", {5, 6, 10, 100000}, {5, 6, 270, 16384}, {}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The two flags are opposites in both passes, so swapping them or dropping one on the way
        // through would show.
        for (const bool fullscreen : {false, true}) {
            const WindowPlacement fitted =
                FitToDisplays({c.wanted, fullscreen, !fullscreen}, c.displays, kSizes);
            EXPECT_EQ(fitted.rect, c.fitted) << fitted.rect.x << "," << fitted.rect.y << " "
                                             << fitted.rect.width << "x" << fitted.rect.height;
            EXPECT_EQ(fitted.fullscreen, fullscreen);
            EXPECT_EQ(fitted.maximized, !fullscreen);
        }
    }
}

namespace {

/// A headless application on a scripted window, with a listener that notes every placement
/// reported and the frame it came in.
class PlacementLoop : public ::testing::Test {
  protected:
    void Open(int frames) {
        ApplicationConfig config;
        config.headless = true;
        config.frames = frames;
        auto owned = std::make_unique<ScriptedWindow>();
        // Taken before the move hands the window over; it dangles once app is reset or replaced.
        window = owned.get();
        app = std::make_unique<Application>(std::move(config), std::move(owned));
        app->GetEngine().GetLog().SetEchoToStderr(false);
        app->Open();
        app->OnWindowPlacementChanged([this](const WindowPlacement& p) {
            reports.push_back(p);
            reportFrames.push_back(app->GetEngine().GetTime().FrameCount());
        });
    }

    std::unique_ptr<Application> app;
    ScriptedWindow* window = nullptr;  // owned by the application
    std::vector<WindowPlacement> reports;
    std::vector<int> reportFrames;
};

}  // namespace

TEST_F(PlacementLoop, ADragIsReportedOnceItSettlesNotPerMotion) {
    Open(300);
    app->RestoreWindowPlacement({{100, 100, 540, 960}});
    // The last motion comes at frame 69 with x = 100 + 69 = 169, the value both reports carry. The
    // motions are one frame apart, so no pause among them is long enough to count as settled.
    for (int f = 10; f < 70; ++f) {
        window->MoveAt(f, {100 + f, 100, 540, 960});
    }
    // Frame 150 lies well after the first report at about frame 99, so going full screen is a
    // change of its own with its own wait.
    window->At(150, ScriptedWindow::KeyDown(Key::F11));
    ASSERT_EQ(app->Run(), 0);

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], (WindowPlacement{{169, 100, 540, 960}}));
    // Half a second of frames after the last motion, handled after 69 frames.
    EXPECT_NEAR(reportFrames[0], 69 + 30, 1);
    EXPECT_EQ(reports[1], (WindowPlacement{{169, 100, 540, 960}, true}))
        << "full screen keeps the rectangle it returns to";
    EXPECT_LT(reportFrames[1], 300) << "settled before the end, not left to the quit";
}

TEST_F(PlacementLoop, QuittingRightAfterAChangeReportsItAtOnce) {
    for (const WindowEvent& quit :
         {ScriptedWindow::Event(WindowEvent::Type::Quit), ScriptedWindow::KeyDown(Key::Q, true)}) {
        SCOPED_TRACE(quit.type == WindowEvent::Type::Quit ? "close button" : "Ctrl+Q");
        reports.clear();
        Open(1000);
        app->RestoreWindowPlacement({{100, 100, 540, 960}});
        // One frame lies between the move and the quit, far short of the settling time, and with
        // 1000 frames allowed it is the quit that ends the run.
        window->MoveAt(10, {300, 200, 600, 800});
        window->At(11, quit);
        ASSERT_EQ(app->Run(), 0);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], (WindowPlacement{{300, 200, 600, 800}}));
        // Destroys this application and its window before the next pass; the assignment in Open
        // alone would build the new one while the old still lived.
        app.reset();
    }
}

TEST_F(PlacementLoop, TheRestoredPlacementIsFittedAndSavedAgainOnlyWhenFitting) {
    // The first run of all has nothing restored: what it ends with is saved.
    Open(5);
    ASSERT_EQ(app->Run(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], window->placement);

    reports.clear();
    Open(5);
    // The displays are set before restoring because the restore fits against them at once, before
    // Run: x becomes (1280 - 540) / 2 = 370 and y (1024 - 960) / 2 = 32.
    window->displays = {{0, 0, 1280, 1024}};
    app->RestoreWindowPlacement({{-9999, 0, 540, 960}, true});
    const WindowPlacement centred{{370, 32, 540, 960}, true};
    ASSERT_EQ(window->places, std::vector<WindowPlacement>{centred});
    ASSERT_EQ(app->Run(), 0);
    ASSERT_EQ(reports.size(), 1u) << "what was saved lay off the displays: saved as fitted";
    EXPECT_EQ(reports[0], centred);

    reports.clear();
    // Five frames are too few to settle, so the empty list below also shows that the end of a run
    // reports nothing for an unchanged placement.
    Open(5);
    app->RestoreWindowPlacement({{100, 100, 540, 960}});
    ASSERT_EQ(app->Run(), 0);
    EXPECT_TRUE(reports.empty()) << "nothing changed";
}
