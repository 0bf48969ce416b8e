/*
 * Tests the pause dialog's hint button by playing a saved game whose hint is known, and by
 * comparing its glow with the one the F2 key gives. Closing has two stages on which the tests
 * rely: the dialog is no longer reported as open at once, while its object lives on until the
 * slide ends, which a weak pointer reveals. The hint may begin only after that second stage. One
 * test follows the undisturbed course, the other repeats it with a different act at each frame of
 * the slide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/scene/Weak.h"
#include "gridlet/AppAssembly.h"
#include "gridlet/gameplay/BoardHintGlow.h"
#include "gridlet/interaction/HintService.h"
#include "gridlet/interaction/KeyboardShapeDriver.h"
#include "gridlet/screens/HelpCard.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/UniversalGameScreen.h"

using namespace gridlet;
using common::InGameScreen;
using engine::app::Key;

namespace {

// The domino completes the bottom row: the hint's move is known.
const std::vector<std::string> kBottomRowAlmostFull = {".........", ".........", ".........",
                                                       ".........", ".........", ".........",
                                                       ".........", ".........", "..#######"};

class PauseHint : public fixtures::AppAssembly {
  protected:
    void SetUp() override {
        // The recording bridge goes in before the application starts, so calls made during the
        // start are recorded as well.
        native = InstallRecordingBridge();
        Store().SetString("GAME_SESSION_DATA_PREF",
                          Record(kBottomRowAlmostFull, {0, 1, 7}, -1, 10, 50));
        Start();
        Seconds(2);
        Click("PlayButton");
        Seconds(1.5f);
        ASSERT_NE(Open<screens::UniversalGameScreen>(), nullptr);
        // Held weakly because the glow dies with the game screen. After a return to the main
        // screen it has to be fetched again.
        glow = &InGame<gameplay::BoardHintGlow>();
    }
    template <class T>
    T& InGame() {
        // Resolves from the scope on the game screen's own object, so that screen must be open
        // when this is called.
        return Open<screens::UniversalGameScreen>()
            ->GetObject()
            .GetComponent<engine::di::LifetimeScope>()
            ->GetContainer()
            ->template Resolve<T>();
    }
    // Both key events are queued before one single frame, so a press costs exactly one frame.
    // Tests that count frames must allow for it.
    void Press(Key key) {
        auto& input = engine.System<engine::app::Input>();
        input.KeyDown(key);
        input.KeyUp(key);
        Frame();
    }
    screens::PauseDialog* OpenPause() {
        ClickIn(Open<screens::UniversalGameScreen>(), "PauseButton");
        Seconds(1.2f);
        return Open<screens::PauseDialog>();
    }
    bool Glows() { return glow && glow->IsShowing(); }
    // Counts the recorded LogEvent calls whose first argument is the name. The check for empty
    // arguments must come before the access to the first one.
    int Logged(const std::string& name) {
        int count = 0;
        for (const auto& call : native->Calls()) {
            if (call.method == "LogEvent" && !call.arguments.empty() &&
                std::get<std::string>(call.arguments[0]) == name) {
                ++count;
            }
        }
        return count;
    }

    engine::native::RecordingBackend* native = nullptr;
    engine::scene::Weak<gameplay::BoardHintGlow> glow;
};

}  // namespace

TEST_F(PauseHint, TheHintButtonClosesTheDialogAndTheHintGlowsOnceTheDialogHasGone) {
    // What the key shows, for comparison.
    Press(Key::F2);
    ASSERT_TRUE(Glows());
    // The count is read while the key's glow is up. The wait that follows lets it fade, so a later
    // glow can only come from the button.
    const int keyGlow = glow->GlowCount();
    Seconds(3);
    ASSERT_FALSE(Glows());

    // Subscribed before the dialog opens, so the list holds the Pause announcement itself. Any
    // further entry would mean that closing had shown or restarted a screen.
    std::vector<std::string> shown;
    Events().GameScreen_Show_Event.Subscribe(
        common::Callback<InGameScreen, bool>::Lambda(this, [&](InGameScreen s, bool restart) {
            shown.push_back(std::to_string(static_cast<int>(s)) + (restart ? " restart" : ""));
        }));
    screens::PauseDialog* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    engine::scene::Weak<screens::PauseDialog> dialog(pause);
    ClickIn(pause, "HintButton");
    EXPECT_EQ(Open<screens::PauseDialog>(), nullptr) << "the dialog closes at once";
    EXPECT_EQ(shown,
              (std::vector<std::string>{std::to_string(static_cast<int>(InGameScreen::Pause))}))
        << "back to the game, as with Continue";
    EXPECT_EQ(Logged("PauseDialogContinueClick") + Logged("PauseDialogCrossClick"), 0);
    // Runs for as long as the dialog object exists, however long the slide lasts, and checks
    // before each frame that nothing glows yet.
    while (dialog) {
        EXPECT_FALSE(Glows()) << "not under the sliding dialog";
        Frame();
    }
    // The hint is given one frame after the dialog's destruction to appear.
    Frame();
    EXPECT_TRUE(Glows());
    EXPECT_EQ(glow->GlowCount(), keyGlow) << "the same move and line as the key shows";
    Seconds(3);
    EXPECT_FALSE(Glows()) << "and it fades as the key's does";
}

// Acting at every frame of the dialog's slide after the hint button: a keyboard pick-up or
// the help card means no hint (as for the key), and a game screen that leaves (Home) leaves
// nothing to resume. Home is pressed through the action bar: the dialog's veil is over it.
TEST_F(PauseHint, ActingAtEveryFrameOfTheSlideAfterTheHintButton) {
    enum class Act { Nothing, PickUp, Help, Home };
    for (Act act : {Act::Nothing, Act::PickUp, Act::Help, Act::Home}) {
        int actsUnderTheDialog = 0;
        // With no act the frame hardly matters, so the step of 63 leaves just k = 0 and k = 63.
        // The other acts run at all 64 frames from 0 to 63.
        for (int k = 0; k < 64; k += act == Act::Nothing ? 63 : 1) {
            SCOPED_TRACE("act " + std::to_string(static_cast<int>(act)) + " at frame " +
                         std::to_string(k));
            // A round that went Home ends on the main screen. The next one has to enter the game
            // again and take the new screen's glow, as the old pointer is empty.
            if (Open<screens::UniversalGameScreen>() == nullptr) {
                Click("PlayButton");
                Seconds(1.5f);
                glow = &InGame<gameplay::BoardHintGlow>();
            }
            screens::PauseDialog* pause = OpenPause();
            ASSERT_NE(pause, nullptr);
            engine::scene::Weak<screens::PauseDialog> dialog(pause);
            ClickIn(pause, "HintButton");
            bool started = false;
            bool was = Glows();
            auto frame = [&] {
                Frame();
                // Counts only a change from dark to glowing. A glow that was already up when
                // watching began is no new start.
                started = started || (!was && Glows());
                was = Glows();
            };
            for (int f = 0; f < k; ++f) {
                frame();
            }
            // Notes whether the dialog still existed just before the act, to prove later that the
            // rounds hit the slide.
            actsUnderTheDialog += dialog ? 1 : 0;
            const bool startedBefore = started;
            switch (act) {
                case Act::Nothing:
                    break;
                case Act::PickUp:
                    Press(Key::Digit1);
                    break;
                case Act::Help:
                    Press(Key::F1);
                    break;
                case Act::Home:
                    dynamic_cast<screens::UniversalActionBarComponent&>(
                        InGame<screens::IActionBar>())
                        .ButtonsObserver()
                        ->OnHome();
                    break;
            }
            // Press runs a frame outside the lambda, so the state is read again. A glow already up
            // at this point is not taken for a new start.
            was = Glows();
            for (int f = 0; f < 90; ++f) {
                frame();
            }
            if (act == Act::Nothing) {
                EXPECT_TRUE(started);
            } else {
                // For a late k the hint may have begun before the act, which is allowed. The
                // comparison then expects true on both sides, and for an early k false on both.
                EXPECT_EQ(started, startedBefore) << "no hint begins after the act";
            }
            if (act == Act::PickUp) {
                // Holding proves that the key really picked up a shape. The act is then undone,
                // since the next round opens the pause dialog from the game again.
                ASSERT_TRUE(InGame<interaction::KeyboardShapeDriver>().IsHolding());
                Press(Key::Escape);
            } else if (act == Act::Help) {
                Press(Key::F1);
            } else if (act == Act::Home) {
                EXPECT_NE(Open<screens::MainScreen>(), nullptr);
                EXPECT_FALSE(glow) << "the game screen is gone, its glow with it";
            }
            Seconds(2.5f);
        }
        if (act != Act::Nothing) {
            // At least 51 of the 64 rounds must have acted while the dialog existed. If the slide
            // became much shorter, the rounds would pass without testing it.
            EXPECT_GT(actsUnderTheDialog, 50) << "most acts fell while the dialog slid";
        }
    }
}
