// A controller alone reaches the pause dialog and the help card: Start pauses and goes on,
// Back opens and closes the card, B closes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "gridlet/AppAssembly.h"
#include "gridlet/interaction/KeyboardShapeDriver.h"
#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/HelpCard.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/UniversalGameScreen.h"

using namespace gridlet;
using engine::app::PadButton;

namespace {

// The assembled app played with pad buttons and a few keys. The two counters follow the pause and
// back events, but only from StartGame() on; in a test that does not call it they stay 0.
class PadMenus : public fixtures::AppAssembly {
  protected:
    // Both edges arrive before the single frame, so no button stays held from one step to the
    // next.
    void Press(PadButton button) {
        auto& input = engine.System<engine::app::Input>();
        input.PadDown(button);
        input.PadUp(button);
        Frame();
    }
    // Call it once per test, because a second call would subscribe again and count each event
    // twice. The subscriptions come last, so nothing from start-up is counted.
    void StartGame() {
        Start();
        Seconds(2);
        Click("PlayButton");
        Seconds(1.5f);
        ASSERT_NE(Open<screens::UniversalGameScreen>(), nullptr);
        Events().GameScreen_PauseButton_Pressed.Subscribe(
            common::Callback<>::Lambda(this, [this] { ++pauses; }));
        Resolve<screens::BackPressNotifierService>().OnBackPressed.Subscribe(
            common::Callback<>::Lambda(this, [this] { ++backs; }));
    }
    screens::HelpCardService& Help() { return Resolve<screens::HelpCardService>(); }
    // Valid only while a game screen is open. It is looked up each time because each game screen
    // carries its own scope.
    interaction::KeyboardShapeDriver& Driver() {
        return Open<screens::UniversalGameScreen>()
            ->GetObject()
            .GetComponent<engine::di::LifetimeScope>()
            ->GetContainer()
            ->Resolve<interaction::KeyboardShapeDriver>();
    }

    int pauses = 0;
    int backs = 0;
};

}  // namespace

TEST_F(PadMenus, StartPausesAndGoesOnAsThePauseAndContinueButtonsDo) {
    StartGame();
    Press(PadButton::Start);
    ASSERT_NE(Open<screens::PauseDialog>(), nullptr);
    EXPECT_EQ(pauses, 1) << "the pause button's own event";
    Seconds(1);
    // A picks up a shape when the game is in play, as the same press further down shows, so an
    // empty hand here means that the dialog held it back.
    Press(PadButton::A);
    EXPECT_FALSE(Driver().IsHolding()) << "the game waits behind the dialog";
    Press(PadButton::Start);
    EXPECT_EQ(Open<screens::PauseDialog>(), nullptr) << "Start is Continue on the dialog";
    Seconds(1);
    Press(PadButton::A);
    EXPECT_TRUE(Driver().IsHolding()) << "and the game plays on";
    Press(PadButton::Start);
    Frame();
    EXPECT_FALSE(Driver().IsHolding()) << "pausing sends the chosen shape home";
    // Three Start presses so far, but the second one continued the game and must not raise the
    // pause event.
    EXPECT_EQ(pauses, 2);
    Seconds(1);
    // Continues the game, so that the Home button is free to be clicked.
    Press(PadButton::Start);
    Seconds(1);

    Click("HomeButton");
    Seconds(1.5f);
    ASSERT_NE(Open<screens::MainScreen>(), nullptr);
    // On the main screen Start presses Play, so a game may well be opening here; the check is only
    // that no pause dialog comes with it.
    Press(PadButton::Start);
    Seconds(1);
    EXPECT_EQ(Open<screens::PauseDialog>(), nullptr) << "nothing to pause on the main screen";
    EXPECT_EQ(backs, 0);
}

TEST_F(PadMenus, BackOpensTheHelpCardAndBackOrBClosesItWithNoPauseBehindIt) {
    StartGame();
    for (PadButton close : {PadButton::Back, PadButton::B}) {
        SCOPED_TRACE(engine::app::PadButtonName(close));
        Press(PadButton::Back);
        ASSERT_TRUE(Help().IsOpen());
        Seconds(0.5f);
        // Sent after the card has settled. The next line would find a dialog if the press had
        // reached the game below.
        Press(PadButton::Start);
        EXPECT_EQ(Open<screens::PauseDialog>(), nullptr) << "the card takes the press";
        Press(close);
        EXPECT_FALSE(Help().IsOpen());
        Seconds(0.5f);
    }
    EXPECT_EQ(backs, 0) << "the B that closed the card is not also the back key";
    // The control for the count above: with no card open the same button does reach the back
    // listeners.
    Press(PadButton::B);
    EXPECT_EQ(backs, 1);
}

// Start at every frame of the pause dialog's slide in and out: one dialog at most, and once
// it is gone the game plays.
TEST_F(PadMenus, StartAtEveryFrameOfThePauseDialogsSlides) {
    StartGame();
    // The same span as the sweep over this dialog's slide in the help card's tests.
    constexpr int kSlideFrames = 64;
    for (int k = 0; k < kSlideFrames; ++k) {
        SCOPED_TRACE("second Start " + std::to_string(k) + " frames after the first");
        Press(PadButton::Start);
        ASSERT_NE(Open<screens::PauseDialog>(), nullptr);
        for (int frame = 0; frame < k; ++frame) {
            Frame();
        }
        // While the dialog is open this press continues the game. If it is no longer open by then,
        // the press may pause again, which the branch below settles.
        Press(PadButton::Start);
        Seconds(1.2f);
        if (Open<screens::PauseDialog>() != nullptr) {
            // The dialog was on its way out: the second press found nothing to continue, or
            // paused again.
            Press(PadButton::Start);
            Seconds(1.2f);
        }
        ASSERT_EQ(Open<screens::PauseDialog>(), nullptr);
        // The open list drops a dialog when it starts to leave, so the scene is searched as well:
        // none may be left behind, not even one still sliding.
        EXPECT_EQ(engine.GetScene()
                      .FindRoot("Canvas")
                      ->GetComponentsInChildren<screens::PauseDialog>()
                      .size(),
                  0u);
        Press(PadButton::A);
        ASSERT_TRUE(Driver().IsHolding()) << "the game plays";
        Press(PadButton::B);
    }
    // Each round pauses at least once, and a round whose second press paused again adds more, so
    // only a lower bound can be given.
    EXPECT_GE(pauses, kSlideFrames);
}

// Without a mouse the main screen is left by Enter, Space, A or Start, which press Play; not
// while the help card or the settings dialog covers it.
TEST_F(PadMenus, EnterSpaceAOrStartOnTheMainScreenPressPlay) {
    using engine::app::Key;
    struct Case {
        const char* name;
        std::function<void(engine::app::Input&)> press;
    };
    const Case cases[] = {
        {"Enter", [](auto& input) { input.KeyDown(Key::Enter), input.KeyUp(Key::Enter); }},
        {"Space", [](auto& input) { input.KeyDown(Key::Space), input.KeyUp(Key::Space); }},
        {"A", [](auto& input) { input.PadDown(PadButton::A), input.PadUp(PadButton::A); }},
        {"Start",
         [](auto& input) { input.PadDown(PadButton::Start), input.PadUp(PadButton::Start); }},
    };
    // Start() and not StartGame(), because the app has to stay on the main screen for the first
    // case.
    Start();
    Seconds(2);
    int plays = 0;
    Events().MainScreen_PlayButton_Pressed.Subscribe(
        common::Callback<bool>::Lambda(this, [&plays](bool) { ++plays; }));
    auto& input = engine.System<engine::app::Input>();
    // Each case is tried three times: under the help card, under the settings dialog, and with
    // nothing above. The last try proves that the input does work, so the silence in the first two
    // is due to what covers the screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open<screens::MainScreen>(), nullptr);
        Press(PadButton::Back);
        ASSERT_TRUE(Help().IsOpen());
        // The table's entries only queue the input; the Frame() that follows lets the app act on
        // it.
        c.press(input);
        Frame();
        EXPECT_EQ(plays, 0) << "the help card covers the screen";
        Press(PadButton::Back);
        Seconds(0.5f);

        Click("SettingsButton");
        Seconds(1);
        c.press(input);
        Frame();
        EXPECT_EQ(plays, 0) << "the settings dialog covers the screen";
        Click("CloseButton");
        Seconds(1);

        c.press(input);
        Frame();
        EXPECT_EQ(plays, 1);
        Seconds(1.5f);
        ASSERT_NE(Open<screens::UniversalGameScreen>(), nullptr);
        EXPECT_EQ(Open<screens::MainScreen>(), nullptr);
        // Back to 0 and back to the main screen, since the next case expects both when it begins.
        plays = 0;
        Click("HomeButton");
        Seconds(1.5f);
    }
}

// Enter at every frame after Home, while the game screen slides out and the main screen in:
// one game screen at the end, and it plays.
TEST_F(PadMenus, EnterAtEveryFrameOfTheWayHome) {
    StartGame();
    auto& input = engine.System<engine::app::Input>();
    constexpr int kSlideFrames = 40;
    for (int k = 0; k < kSlideFrames; ++k) {
        SCOPED_TRACE("Enter " + std::to_string(k) + " frames after Home");
        // Each round begins in a game, either the one from StartGame() or the one that the round
        // before ended in.
        Click("HomeButton");
        for (int frame = 0; frame < k; ++frame) {
            Frame();
        }
        input.KeyDown(engine::app::Key::Enter);
        input.KeyUp(engine::app::Key::Enter);
        Seconds(1.5f);
        // Both outcomes are allowed: an Enter that came too early is lost, and A then starts the
        // game. Either way the round ends in a game, ready for the next Home.
        if (Open<screens::MainScreen>() != nullptr) {
            Press(PadButton::A);  // the press came before the main screen was listed
            Seconds(1.5f);
        }
        ASSERT_NE(Open<screens::UniversalGameScreen>(), nullptr);
        EXPECT_EQ(Open<screens::MainScreen>(), nullptr);
        auto& canvas = *engine.GetScene().FindRoot("Canvas");
        // The open list could hide a second game screen that is still in the scene, so the
        // components themselves are counted.
        EXPECT_EQ(canvas.GetComponentsInChildren<screens::UniversalGameScreen>().size(), 1u);
        EXPECT_EQ(canvas.GetComponentsInChildren<screens::MainScreen>().size(), 0u);
        Press(PadButton::A);
        ASSERT_TRUE(Driver().IsHolding()) << "the game plays";
        Press(PadButton::B);
    }
}

// The game-over screen is left without a mouse too: Enter, Space, A or Start restart, once
// however often pressed, and not through the help card.
TEST_F(PadMenus, TheGameOverScreenRestartsOnceByKeyOrButton) {
    using engine::app::Key;
    // Single holes, never two side by side: only a single block would fit.
    const std::vector<std::string> noMoveLeft{".##.##.##", "#.##.##.#", "##.##.##.",
                                              ".##.##.##", "#.##.##.#", "##.##.##.",
                                              ".##.##.##", "#.##.##.#", "##.##.##."};
    // Shapes 0, 2 and 7 do not include the single block, so the restored game has no move and ends
    // by itself during the wait below.
    Store().SetString("GAME_SESSION_DATA_PREF", Record(noMoveLeft, {0, 2, 7}, -1, 12, 40));
    Start();
    Seconds(2);
    Click("PlayButton");
    Seconds(4);
    ASSERT_NE(Open<screens::GameOverScreen>(), nullptr);
    int restarts = 0;
    Events().GameOverScreen_RestartButton_Pressed.Subscribe(
        common::Callback<bool>::Lambda(this, [&restarts](bool) { ++restarts; }));
    auto& input = engine.System<engine::app::Input>();
    // Enter, Space and A fall into one frame and Start into the next, so one call tries repeated
    // presses both within a frame and across two.
    const auto pressAll = [&] {
        input.KeyDown(Key::Enter), input.KeyUp(Key::Enter);
        input.KeyDown(Key::Space), input.KeyUp(Key::Space);
        Press(PadButton::A);
        Press(PadButton::Start);
    };

    Press(PadButton::Back);
    ASSERT_TRUE(Help().IsOpen());
    // The restart count must stay 0 with four presses sent, one of each kind, while the card is
    // open.
    pressAll();
    EXPECT_EQ(restarts, 0) << "the help card covers the screen";
    Press(PadButton::B);
    Seconds(0.5f);

    pressAll();
    Frame();
    // Eight presses spread over five frames by now, and still just one restart.
    pressAll();
    EXPECT_EQ(restarts, 1);
    Seconds(2);
    // Asked again after the screen change, in case a second restart was only waiting its turn.
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(Open<screens::GameOverScreen>(), nullptr);
    ASSERT_NE(Open<screens::UniversalGameScreen>(), nullptr);
    // One of the presses was Start, which would have paused the new game had it been passed on.
    EXPECT_EQ(Open<screens::PauseDialog>(), nullptr) << "no press went on to the new game";
    Press(PadButton::A);
    EXPECT_TRUE(Driver().IsHolding()) << "the fresh game plays";
}
