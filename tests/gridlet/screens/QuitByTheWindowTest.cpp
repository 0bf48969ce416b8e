// Quitting through the window (Ctrl+Q, the close button) in the frames right after a drop, by
// the application's own loop and teardown. Run in the sanitizer build.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "engine/app/Application.h"
#include "engine/app/ScriptedWindow.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Camera.h"
#include "fixtures/TempDataDirectory.h"
#include "gridlet/GameEntry.h"
#include "gridlet/persistence/PreferenceKeys.h"

using namespace gridlet;
using engine::app::Key;
using engine::app::WindowEvent;
using engine::app::testing::ScriptedWindow;

namespace {

constexpr int kEnter = 240;  // the frame whose events hold the keyboard drop

enum class Quit { CtrlQ, CloseButton, None };

/// The saved game after a run that plays a fresh game's first shape from the keyboard and,
/// `quitAfter` frames after the drop, quits.
std::string SavedAfter(Quit quit, int quitAfter) {
    // Declared outside the block because the directory must outlive the application: the save is
    // read back from it after the teardown.
    fixtures::TempDataDirectory data;
    int failures = 0;
    engine::core::Subscription watch;  // through the teardown, which may log
    {
        engine::app::ApplicationConfig config;
        config.identity = Identity();
        config.headless = true;
        // The limit is 360 frames, so a run without a quit goes on for 120 frames after the drop
        // and then ends by itself.
        config.frames = kEnter + 120;
        config.dataDir = data.Path();
        // A fixed seed makes each run deal the same shapes. The saved records could not be
        // compared otherwise.
        config.seed = 3;
        auto owned = std::make_unique<ScriptedWindow>();
        // The reference is taken before ownership moves to the application. The window object
        // itself stays where it is, so events can still be scripted through it.
        ScriptedWindow& window = *owned;
        engine::app::Application app(std::move(config), std::move(owned));
        engine::core::Engine& engine = app.GetEngine();
        engine.GetLog().SetEchoToStderr(false);
        watch = engine.GetLog().Subscribe(
            [&failures](const std::string&, const std::string&, engine::core::LogType type) {
                failures += type == engine::core::LogType::Exception ||
                            type == engine::core::LogType::Error;
            });
        app.Open();
        auto store =
            std::make_shared<engine::storage::PreferenceStore>(data.Path(), engine.GetLog());
        // The tutorial is marked as shown, and the store put in place, before the game starts and
        // can read it.
        store->SetInt(persistence::INITIAL_TUTORIAL_SHOWN_PREFS, 1);
        engine.SetSystem(store);
        Start(app);

        WindowEvent press = ScriptedWindow::Event(WindowEvent::Type::PointerDown);
        press.position = engine.System<engine::ui::Camera>().WorldToScreen({0, -1.25f});  // Play
        WindowEvent release = press;
        release.type = WindowEvent::Type::PointerUp;
        window.At(120, press);
        window.At(123, release);
        // The first shape is picked up at frame 230 and dropped at 240. A quit with quitAfter = 1
        // thus arrives at frame 241.
        window.At(kEnter - 10, ScriptedWindow::KeyDown(Key::Digit1));
        window.At(kEnter, ScriptedWindow::KeyDown(Key::Enter));
        if (quit == Quit::CtrlQ) {
            window.At(kEnter + quitAfter, ScriptedWindow::KeyDown(Key::Q, true));
        } else if (quit == Quit::CloseButton) {
            window.At(kEnter + quitAfter, ScriptedWindow::Event(WindowEvent::Type::Quit));
        }
        EXPECT_EQ(app.Run(), 0);
    }
    EXPECT_EQ(failures, 0);
    // A new store reads the directory once the application is gone, so the result is what reached
    // the disk and not what was held in memory. With no saved game it is an empty string.
    engine::core::Log log;
    log.SetEchoToStderr(false);
    engine::storage::PreferenceStore store(data.Path(), log);
    return store.GetString(persistence::GAME_SESSION_DATA_PREF, "");
}

int FilledCells(const std::string& record) {
    const nlohmann::json parsed = nlohmann::json::parse(record);
    int n = 0;
    for (const auto& cell : parsed.at("BoardCells")) {
        // A cell of -1 is empty; each other value adds one.
        n += cell.get<int>() != -1;
    }
    return n;
}

// The reference run is made on first use and then shared by all the tests in the process.
const std::string& PlayedThrough() {
    static const std::string record = SavedAfter(Quit::None, 0);
    return record;
}

class QuitByTheWindow : public ::testing::TestWithParam<std::tuple<Quit, int>> {};

}  // namespace

// Without this check, two runs that both saved nothing would compare as equal and the tests below
// would pass.
TEST(QuitByTheWindowReference, TheDropIsSavedWhenTheTurnRunsItsCourse) {
    ASSERT_NE(PlayedThrough(), "");
    EXPECT_GT(FilledCells(PlayedThrough()), 0) << PlayedThrough();
}

TEST_P(QuitByTheWindow, InAnyFrameAfterTheDropKeepsTheMoveAsItsTurnWouldHaveSavedIt) {
    const auto [quit, after] = GetParam();
    EXPECT_EQ(SavedAfter(quit, after), PlayedThrough());
}

// The range excludes its end, so frames 1 to 7 with two ways to quit give 14 tests, with names
// such as CtrlQFrame1.
INSTANTIATE_TEST_SUITE_P(
    EveryFrame, QuitByTheWindow,
    ::testing::Combine(::testing::Values(Quit::CtrlQ, Quit::CloseButton), ::testing::Range(1, 8)),
    [](const auto& run) {
        return std::string(std::get<0>(run.param) == Quit::CtrlQ ? "CtrlQ" : "CloseButton") +
               "Frame" + std::to_string(std::get<1>(run.param));
    });
