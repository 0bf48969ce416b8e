/*
 * Checks that the game's window opens where the last run left it, and that no stored value can put
 * it off the screen. Each run builds a headless application around a scripted window, installs a
 * store over the shared data directory and lets RememberWindowPlacement restore the placement and
 * save it on quitting. Between runs the tests open the same directory with a store of their own,
 * to read what was saved or to plant odd values. The directory is thus all that one run hands to
 * the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/ScriptedWindow.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "fixtures/TempDataDirectory.h"
#include "gridlet/persistence/PreferenceKeys.h"
#include "gridlet/persistence/WindowPlacementPrefs.h"

using namespace gridlet::persistence;
using engine::app::Key;
using engine::app::ScreenRect;
using engine::app::WindowPlacement;
using engine::app::testing::ScriptedWindow;
using engine::storage::PreferenceStore;

namespace {

const char* const kKeys[] = {WINDOW_X_PREFS,      WINDOW_Y_PREFS,          WINDOW_WIDTH_PREFS,
                             WINDOW_HEIGHT_PREFS, WINDOW_FULLSCREEN_PREFS, WINDOW_MAXIMIZED_PREFS};

class WindowPlacementPrefs : public ::testing::Test {
  protected:
    /// One run of the game's window for `frames` frames over the data directory; `set` acts on
    /// the window before the run (its displays, the player's moves). Returns every Place.
    std::vector<WindowPlacement> Run(const std::function<void(ScriptedWindow&)>& set,
                                     int frames = 60) {
        engine::app::ApplicationConfig config;
        config.headless = true;
        config.frames = frames;
        auto owned = std::make_unique<ScriptedWindow>();
        // The application takes ownership of the window below; this reference stays good as long
        // as app lives, which covers the copy made by the return.
        ScriptedWindow& window = *owned;
        engine::app::Application app(std::move(config), std::move(owned));
        app.GetEngine().GetLog().SetEchoToStderr(false);
        app.Open();
        // The store has to be installed before RememberWindowPlacement, which reads the old
        // placement from it. The window is also prepared before that, so that a restored placement
        // is fitted to the displays set by the test.
        app.GetEngine().SetSystem(
            std::make_shared<PreferenceStore>(data.Path(), app.GetEngine().GetLog()));
        set(window);
        RememberWindowPlacement(app);
        EXPECT_EQ(app.Run(), 0);
        return window.places;
    }
    template <class Act>
    void WithStore(Act&& act) {
        engine::core::Log log;
        log.SetEchoToStderr(false);
        // Lives only for this call, so the next run opens the directory after this store is gone.
        PreferenceStore store(data.Path(), log);
        act(store);
    }
    std::optional<WindowPlacement> Saved() {
        std::optional<WindowPlacement> saved;
        WithStore([&](PreferenceStore& store) { saved = LoadWindowPlacement(store); });
        return saved;
    }

    gridlet::fixtures::TempDataDirectory data;
};

}  // namespace

TEST_F(WindowPlacementPrefs, WhereTheLastRunLeftTheWindowIsWhereTheNextOneOpensIt) {
    EXPECT_TRUE(Run([](ScriptedWindow&) {}).empty()) << "the first run has nothing to restore";
    EXPECT_EQ(Saved(), (WindowPlacement{{100, 100, 540, 960}})) << "its quit saved where it was";

    Run([](ScriptedWindow& w) {
        // The move at frame 5 and the key at frame 40 both fall within the 60 frames of the run.
        w.MoveAt(5, {300, 200, 600, 800});
        w.At(40, ScriptedWindow::KeyDown(Key::F11));
    });
    // Full screen is saved as a flag beside the windowed rectangle, so the size to return to is
    // not lost.
    const WindowPlacement full{{300, 200, 600, 800}, true};
    EXPECT_EQ(Saved(), full);
    EXPECT_EQ(Run([](ScriptedWindow&) {}), std::vector<WindowPlacement>{full});

    // The next start has only a small display: fitted to it.
    const auto places = Run([](ScriptedWindow& w) { w.displays = {{0, 0, 800, 600}}; });
    // The height is cut from 800 to the display's 600, and x goes from 300 to 800 − 600 = 200 so
    // that the width of 600 still fits. The fitted placement is then what gets saved.
    const WindowPlacement fitted{{200, 0, 600, 600}, true};
    EXPECT_EQ(places, std::vector<WindowPlacement>{fitted});
    EXPECT_EQ(Saved(), fitted);
}

TEST_F(WindowPlacementPrefs, NoValueInTheStorePutsTheWindowOutOfSight) {
    using Write = std::function<void(PreferenceStore&)>;
    auto all = [](const std::function<void(PreferenceStore&, const char*)>& write) {
        // Captures write by copy: the parameter refers to a temporary that is gone by the time the
        // loop below calls the returned function.
        return [write](PreferenceStore& s) {
            for (const char* key :
                 {WINDOW_X_PREFS, WINDOW_Y_PREFS, WINDOW_WIDTH_PREFS, WINDOW_HEIGHT_PREFS,
                  WINDOW_FULLSCREEN_PREFS, WINDOW_MAXIMIZED_PREFS}) {
                write(s, key);
            }
        };
    };
    // The display is 1920 by 1080. Without a usable size the window gets 540 by 960 in the centre:
    // (1920 − 540) / 2 = 690 and (1080 − 960) / 2 = 60. One bad side is enough, so in the last
    // case the valid height of 600 is dropped with the width of −5. Sizes too large shrink to the
    // display. A height of 10 grows to 640, which centres at (1080 − 640) / 2 = 220. Flags other
    // than 1 count as off.
    const struct {
        const char* name;
        Write write;
        WindowPlacement restored;
    } cases[] = {
        {"text in every key",
         all([](PreferenceStore& s, const char* k) { s.SetString(k, "x"); }),
         {{690, 60, 540, 960}}},
        {"floats in every key",
         all([](PreferenceStore& s, const char* k) { s.SetFloat(k, 1.5f); }),
         {{690, 60, 540, 960}}},
        {"the smallest ints",
         all([](PreferenceStore& s, const char* k) { s.SetInt(k, INT_MIN); }),
         {{690, 60, 540, 960}}},
        {"the largest ints",
         all([](PreferenceStore& s, const char* k) { s.SetInt(k, INT_MAX); }),
         {{0, 0, 1920, 1080}}},
        {"a size alone",
         [](PreferenceStore& s) {
             s.SetInt(WINDOW_WIDTH_PREFS, 700);
             s.SetInt(WINDOW_HEIGHT_PREFS, 10);
         },
         {{610, 220, 700, 640}}},
        {"a place far off, a negative size, a flag that is not 1",
         [](PreferenceStore& s) {
             s.SetInt(WINDOW_X_PREFS, 1000000000);
             s.SetInt(WINDOW_Y_PREFS, -1000000000);
             s.SetInt(WINDOW_WIDTH_PREFS, -5);
             s.SetInt(WINDOW_HEIGHT_PREFS, 600);
             s.SetInt(WINDOW_FULLSCREEN_PREFS, 7);
         },
         {{690, 60, 540, 960}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WithStore([&](PreferenceStore& s) {
            // Removes what the previous case's run saved, or "a size alone" would find a position
            // as well.
            s.DeleteAll();
            c.write(s);
        });
        // Exactly one Place is expected: unlike an empty store, one with unusable values still
        // leads to a placement.
        EXPECT_EQ(Run([](ScriptedWindow&) {}, 2), std::vector<WindowPlacement>{c.restored});
        EXPECT_EQ(Saved(), c.restored) << "saved again as it was restored";
        WithStore([](PreferenceStore& s) {
            for (const char* key : kKeys) {
                // GetInt falls back to 12345 if the key is missing or holds another type, and no
                // restored value equals it. The run has therefore replaced even text and floats
                // with integers.
                EXPECT_NE(s.GetInt(key, 12345), 12345) << key << " holds an int again";
            }
        });
    }
}
