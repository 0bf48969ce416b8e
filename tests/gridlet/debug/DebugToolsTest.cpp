/*
 * Drives the debug toast, the debug dialog and the screens they open, mostly through button
 * presses on the assembled application with simulated time. The fixture supplies the way in: the
 * settings title or a direct activation shows the toast, the toast opens the dialog, and the
 * dialog's buttons open the screens under test. Two tests build engines of their own instead,
 * because they need a new application for each pass of a loop. The waits between presses matter,
 * since screens open and close over several frames.
 */
#include <gtest/gtest.h>

#include "engine/app/Input.h"

#include <memory>
#include <string>

#include "engine/native/Bridge.h"
#include "engine/native/RecordingBackend.h"
#include "gridlet/AppAssembly.h"
#include "gridlet/debug/DebugDialog.h"
#include "gridlet/debug/DebugToast.h"
#include "gridlet/debug/SettingsScreenTitleObserver.h"
#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/InGameBestScore.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/NoMoreMovesAlert.h"
#include "gridlet/screens/SettingsDialog.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::debug {
namespace {

/// The whole application over a recording native bridge, driven by presses.
class DebugTools : public fixtures::AppAssembly {
  protected:
    // Keeps the recording backend at hand so that Count can look through the calls made to it.
    DebugTools() { native = InstallRecordingBridge(); }
    engine::scene::SceneObject& Canvas() { return *engine.GetScene().FindRoot("Canvas"); }
    // The search includes inactive objects, because the toast starts out inactive and must be
    // found in that state too. It has to exist in the tree, since front() on an empty result is
    // undefined.
    engine::scene::SceneObject& Toast() {
        return Canvas().GetComponentsInChildren<DebugToast>(true).front()->GetObject();
    }
    // The assertion only leaves this helper, not the test that called it. A test carries on after
    // a failure here.
    void OpenSettings() {
        Click("SettingsButton");
        Seconds(1.1f);
        ASSERT_NE(Open<screens::SettingsDialog>(), nullptr);
    }
    void ClickTitle(int times) {
        for (int i = 0; i < times; ++i) {
            ClickIn(Open<screens::SettingsDialog>()->GetObject(), "Title");
        }
    }
    // Switches the toast on directly, which saves the ten title clicks. The result is null when
    // the dialog did not open, so callers check it before use.
    DebugDialog* OpenDebugDialog() {
        Toast().SetActive(true);
        ClickIn(Toast(), "GamePlayButton");
        Seconds(1.1f);
        return Open<DebugDialog>();
    }
    // Each comparison adds 0 or 1, so the result is the number of recorded calls with exactly this
    // method name.
    int Count(const std::string& method) const {
        int count = 0;
        for (const auto& call : native->Calls()) {
            count += call.method == method;
        }
        return count;
    }
    engine::native::RecordingBackend* native = nullptr;
};

TEST_F(DebugTools, TheTenthTitleClickShowsTheToastAndANewDialogCountsAgain) {
    Start();
    Seconds(1.f);
    EXPECT_FALSE(Toast().ActiveSelf()) << "inactive in the first scene";
    OpenSettings();
    ClickTitle(9);
    EXPECT_FALSE(Toast().ActiveSelf());
    ClickTitle(1);
    EXPECT_TRUE(Toast().ActiveSelf());
    ClickIn(Toast(), "CloseButton");
    EXPECT_FALSE(Toast().ActiveSelf());
    // Closing the toast does not restart the count, so further clicks on the same dialog do not
    // bring it back.
    ClickTitle(1);  // the eleventh
    EXPECT_FALSE(Toast().ActiveSelf());

    ClickIn(Open<screens::SettingsDialog>()->GetObject(), "CloseButton");
    Seconds(1.1f);
    // The count belongs to one opened dialog. Nine clicks on this new one are again too few, even
    // though the previous dialog had eleven.
    OpenSettings();
    ClickTitle(9);
    EXPECT_FALSE(Toast().ActiveSelf()) << "a new dialog needs ten new clicks";
    ClickTitle(1);
    EXPECT_TRUE(Toast().ActiveSelf());
    ClickIn(Toast(), "RedistButton");
    EXPECT_EQ(Count("OpenDebugRedistScreen"), 1);
}

TEST_F(DebugTools, TheFixedGameOverScreensCloseOnlyThemselves) {
    struct Case {
        const char* button;
        bool record;
        const char* leaveBy;
    };
    Start();
    Seconds(1.f);
    // Pairs both kinds of game-over screen with both ways of leaving. The passes share one
    // application, so each must end back on the main screen for the next to start from there.
    for (const Case c : {Case{"ShowGameOverScreen", false, "HomeButton"},
                         Case{"ShowGameOverBestScreen", true, "RestartButton"},
                         Case{"ShowGameOverScreen", false, "RestartButton"},
                         Case{"ShowGameOverBestScreen", true, "HomeButton"}}) {
        SCOPED_TRACE(std::string(c.button) + " " + c.leaveBy);
        DebugDialog* dialog = OpenDebugDialog();
        ASSERT_NE(dialog, nullptr);
        ClickIn(dialog->GetObject(), c.button);
        // Checked without letting time pass: the dialog gives way to the game-over screen within
        // the click itself.
        EXPECT_EQ(Open<DebugDialog>(), nullptr);
        auto* gameOver = Open<screens::GameOverScreen>();
        ASSERT_NE(gameOver, nullptr);
        EXPECT_EQ(gameOver->IsBestScore(), c.record);
        Seconds(2.f);
        ClickIn(gameOver->GetObject(), c.leaveBy);
        Seconds(2.f);
        EXPECT_EQ(Open<screens::GameOverScreen>(), nullptr);
        EXPECT_EQ(Open<screens::UniversalGameScreen>(), nullptr) << "no game is started";
        EXPECT_NE(Open<screens::MainScreen>(), nullptr);
    }
}

TEST_F(DebugTools, TheFlowOpensAGameAtOnceTheAlertTwoSecondsLaterThenTheGameOverScreen) {
    Start();
    Seconds(1.f);
    OpenSettings();
    ClickTitle(10);
    // The toast was reached through the title here, so the settings dialog is still open
    // underneath. That is why its disappearance is checked below along with the debug dialog's.
    ClickIn(Toast(), "GamePlayButton");
    Seconds(1.1f);
    ClickIn(Open<DebugDialog>()->GetObject(), "StartGameOverFlow");
    EXPECT_NE(Open<screens::UniversalGameScreen>(), nullptr);
    EXPECT_EQ(Open<DebugDialog>(), nullptr);
    EXPECT_EQ(Open<screens::MainScreen>(), nullptr);
    EXPECT_EQ(Open<screens::SettingsDialog>(), nullptr) << "nothing stays between";
    // Brackets the delay from both sides: no alert after 1.8 seconds, an alert after 2.1. Another
    // 1.1 seconds later the alert is gone and the game-over screen has taken its place.
    Seconds(1.8f);
    EXPECT_EQ(Open<screens::NoMoreMovesAlert>(), nullptr);
    Seconds(0.3f);
    EXPECT_NE(Open<screens::NoMoreMovesAlert>(), nullptr);
    Seconds(1.1f);
    EXPECT_EQ(Open<screens::NoMoreMovesAlert>(), nullptr);
    auto* gameOver = Open<screens::GameOverScreen>();
    ASSERT_NE(gameOver, nullptr);
    EXPECT_FALSE(gameOver->IsBestScore());
}

TEST_F(DebugTools, HomeAtAnyFrameOfTheDebugGameOverLeavesNothingOverTheMainScreen) {
    // Home at every fourth frame until the game-over screen covers the action bar.
    for (int frame = 1; frame < 3 * 60; frame += 4) {
        SCOPED_TRACE(frame);
        // Declared before the engine, so it is destroyed after it and the preference store's
        // directory lasts as long as the engine does. A new pair for each pass keeps one run's
        // leftovers out of the next.
        fixtures::TempDataDirectory dir;
        engine::core::Engine local;
        local.GetLog().SetEchoToStderr(false);
        local.System<engine::audio::AudioDevice>().SetSilent(true);
        local.System<engine::ui::Camera>().SetWindowPixels(1080, 1920);
        // The store and the bridge are replaced before the application is built, so that it is
        // assembled over the test's own systems.
        local.SetSystem(
            std::make_shared<engine::storage::PreferenceStore>(dir.Path(), local.GetLog()));
        local.SetSystem(std::make_shared<engine::native::Bridge>(
            std::make_unique<engine::native::RecordingBackend>()));
        screens::BuildApplication(local, dir.Path());
        auto* appScope =
            local.GetScene().FindRoot("Canvas")->GetComponent<engine::di::LifetimeScope>();
        auto& screens = appScope->GetContainer()->Resolve<screens::ScreenService>();
        local.Step(1.f / 60);
        auto* dialog = screens.CreateScreen<DebugDialog>(true);
        // Seventy frames are about 1.17 seconds, close to the 1.1 seconds the fixture's helpers
        // wait for a dialog.
        for (int i = 0; i < 70; ++i) {
            local.Step(1.f / 60);
        }
        dialog->OnStartGameOverFlow();
        for (int i = 0; i < frame; ++i) {
            local.Step(1.f / 60);
        }
        // In the later passes the game screen may no longer be the open one. Then there is no Home
        // button to press and the pass only checks the state at the end.
        if (auto* game = screens.GetScreenFromOpened<screens::UniversalGameScreen>()) {
            auto* home = game->GetObject().FindDeep("HomeButton");
            ASSERT_NE(home, nullptr);
            home->GetComponent<engine::ui::Button>()->OnClick().Invoke();
        }
        // Five more seconds give an alert or game-over screen that was still pending time to
        // appear, so a flow that survived the Home press would be caught below.
        for (int i = 0; i < 5 * 60; ++i) {
            local.Step(1.f / 60);
        }
        EXPECT_NE(screens.GetScreenFromOpened<screens::MainScreen>(), nullptr);
        EXPECT_EQ(screens.GetScreenFromOpened<screens::NoMoreMovesAlert>(), nullptr);
        EXPECT_EQ(screens.GetScreenFromOpened<screens::GameOverScreen>(), nullptr);
        EXPECT_EQ(screens.GetScreenFromOpened<screens::UniversalGameScreen>(), nullptr);
    }
}

TEST_F(DebugTools, TheNewBestBannerComesAndGoesWithTheDialogStillOpen) {
    Start();
    Seconds(1.f);
    DebugDialog* dialog = OpenDebugDialog();
    ASSERT_NE(dialog, nullptr);
    ClickIn(dialog->GetObject(), "ShowNewBestAlert");
    // Looks for the banner's object in the scene tree, while the next check asks for an open
    // screen. The two differ at this point: the banner no longer counts as open but its object is
    // still there until it has run its course.
    EXPECT_NE(Canvas().GetComponentInChildren<screens::InGameBestScoreScreen>(), nullptr);
    EXPECT_EQ(Open<screens::InGameBestScoreScreen>(), nullptr) << "its removal is asked at once";
    EXPECT_EQ(Open<DebugDialog>(), dialog);
    Seconds(5.f);
    EXPECT_EQ(Canvas().GetComponentInChildren<screens::InGameBestScoreScreen>(), nullptr);
}

TEST(DebugToastKeyTest, F12ShowsTheToastOnlyInARunWithTheDebugTools) {
    for (const bool debugTools : {false, true}) {
        SCOPED_TRACE(debugTools ? "--debug" : "a player's run");
        fixtures::TempDataDirectory dir;
        engine::core::Engine local;
        local.GetLog().SetEchoToStderr(false);
        local.System<engine::audio::AudioDevice>().SetSilent(true);
        local.System<engine::ui::Camera>().SetWindowPixels(1080, 1920);
        local.SetSystem(
            std::make_shared<engine::storage::PreferenceStore>(dir.Path(), local.GetLog()));
        screens::BuildApplication(local, dir.Path(), debugTools);
        local.Step(1.f / 60);
        // Both runs contain a toast object, so the lookup works with the tools off as well. What
        // differs is whether the key may activate it.
        auto& toast = local.GetScene()
                          .FindRoot("Canvas")
                          ->GetComponentsInChildren<DebugToast>(true)
                          .front()
                          ->GetObject();
        auto& input = local.System<engine::app::Input>();
        // The key goes down and up in separate steps, so that a frame runs while it is held.
        input.KeyDown(engine::app::Key::F12);
        local.Step(1.f / 60);
        input.KeyUp(engine::app::Key::F12);
        local.Step(1.f / 60);
        EXPECT_EQ(toast.ActiveSelf(), debugTools);
    }
}

}  // namespace
}  // namespace gridlet::debug
