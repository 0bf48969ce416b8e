/*
 * Checks the pause, restart-confirmation and settings dialogs by themselves, over a screen that
 * counts the presses reaching it. Hub events and the restart callback share one journal, so their
 * order relative to each other can be compared, while analytics are kept in a separate list. The
 * tests rely on the difference between a dialog that is open and one that is merely alive: closing
 * ends the first at once, the second only when the slide-out is over. Two scenarios at the end
 * replay a dialog's whole life with one extra act at a chosen frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "gridlet/platform/ToggleController.h"
#include "gridlet/screens/DialogAssembly.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/RestartConfirmationDialog.h"
#include "gridlet/screens/SettingsDialog.h"

using namespace gridlet;
using common::InGameScreen;
using screens::PauseDialog;
using screens::RestartConfirmationDialog;
using screens::SettingsDialog;

namespace {

using Journal = std::vector<std::string>;

class Dialogs : public fixtures::DialogAssembly {
  protected:
    // Subscribes before a test opens anything, so the journal misses no event. It is never emptied
    // by itself; a test that repeats a case clears it.
    Dialogs() {
        events->GameScreen_Show_Event.Subscribe(common::Callback<InGameScreen, bool>::Lambda(
            this, [this](InGameScreen where, bool isNew) {
                hub.push_back("show " + std::to_string(static_cast<int>(where)) +
                              (isNew ? " new" : " old"));
            }));
        events->GameSessionFinish_Event.Subscribe(
            common::Callback<InGameScreen>::Lambda(this, [this](InGameScreen where) {
                hub.push_back("finish " + std::to_string(static_cast<int>(where)));
            }));
        // Only the first entry spells out std::pair, which settles the type of the list; the other
        // two convert to it.
        for (auto [event, name] : {std::pair{&events->SettingsScreen_RateApp_Pressed, "rate"},
                                   {&events->SettingsScreen_Feedback_Pressed, "feedback"},
                                   {&events->SettingsScreen_Close_Pressed, "close"}}) {
            // The name is copied into the callback as a string, because the loop variable is gone
            // by the time the event is raised.
            event->Subscribe(common::Callback<>::Lambda(
                this, [this, name = std::string(name)] { hub.push_back(name); }));
        }
    }

    /// Opens the pause dialog as the action bar does, with a restart that removes the
    /// confirmation as the action bar's does, and waits for its open animation.
    PauseDialog* OpenPause(bool wait = true) {
        PauseDialog* dialog = Screens().CreateScreen<PauseDialog>(true);
        dialog->Install([this] {
            // Noted in the same journal as the hub events, which lets a test see that the restart
            // runs after them.
            hub.push_back("restart");
            Screens().RemoveScreen<RestartConfirmationDialog>();
        });
        // A caller passes false to look at the dialog before any time has passed.
        if (wait) {
            Seconds(1.1f);
        }
        return dialog;
    }
    SettingsDialog* OpenSettings() {
        SettingsDialog* dialog = Screens().CreateScreen<SettingsDialog>(true);
        dialog->Install();
        // Waits out the slide-in, so the buttons are at rest when the caller presses them.
        Seconds(1.1f);
        return dialog;
    }
    static platform::ToggleController* Toggle(screens::ScreenView* dialog, const char* row) {
        return dialog->GetObject()
            .FindDeep(row)
            ->GetComponentInChildren<platform::ToggleController>();
    }
    // Gives 0.15 for a switch that is on and 0.85 for one that is off.
    static float Knob(platform::ToggleController* toggle) {
        return toggle->GetObject().Find("Circle")->Transform().Pivot().x;
    }

    Journal hub;
};

TEST_F(Dialogs, BothDialogsOpenShowingTheStoredSwitchesWithoutAnimation) {
    // Set before the dialogs are created, since the test is about the state they show on opening.
    settings->sound.SetValue(false);
    settings->music.SetValue(true);
    for (bool pause : {true, false}) {
        // The cast gives both branches one pointer type. The settings dialog is created by hand
        // because OpenSettings would wait 1.1 s, and a knob that had slid into place could no
        // longer be told from one set at once.
        screens::ScreenView* dialog = pause ? static_cast<screens::ScreenView*>(OpenPause(false))
                                            : Screens().CreateScreen<SettingsDialog>(true);
        if (!pause) {
            static_cast<SettingsDialog*>(dialog)->Install();
        }
        platform::ToggleController* sound = Toggle(dialog, "SoundEffectButton");
        platform::ToggleController* music = Toggle(dialog, "MusicButton");
        EXPECT_FALSE(sound->m_IsOn());
        EXPECT_TRUE(music->m_IsOn());
        EXPECT_FLOAT_EQ(Knob(sound), 0.85f);
        EXPECT_FLOAT_EQ(Knob(music), 0.15f);
        EXPECT_FALSE(engine::tween::IsTweening(&sound->GetObject().Find("Circle")->Transform()));
        // The slide-in of the whole dialog must not disturb the knob either.
        Seconds(1.1f);
        EXPECT_FLOAT_EQ(Knob(sound), 0.85f);
        Click(dialog, "CloseButton");
        // The dialog has to be gone before the next pass opens the other one.
        Seconds(1.1f);
    }
}

TEST_F(Dialogs, SoundPressedTwiceReturnsTheSettingAndTheSwitchAnimatingBothTimes) {
    for (bool pause : {true, false}) {
        screens::ScreenView* dialog =
            pause ? static_cast<screens::ScreenView*>(OpenPause()) : OpenSettings();
        platform::ToggleController* sound = Toggle(dialog, "SoundEffectButton");
        // Sound starts on, so the two presses turn it off and on again, which also restores it for
        // the second dialog.
        for (const bool expected : {false, true}) {
            Click(dialog, "SoundEffectButton");
            EXPECT_EQ(settings->sound.Value(), expected);
            EXPECT_EQ(sound->m_IsOn(), expected);
            EXPECT_GT(Knob(sound), 0.16f);  // on its way, not there yet
            EXPECT_LT(Knob(sound), 0.84f);
            // Gives the knob time to reach its end: 0.85 for off in the first round, 0.15 for on
            // in the second.
            Seconds(0.4f);
            EXPECT_FLOAT_EQ(Knob(sound), expected ? 0.15f : 0.85f);
        }
        Click(dialog, "MusicButton");
        EXPECT_FALSE(settings->music.Value());
        // Switches music back on, so that the press in the next pass turns it off again.
        settings->music.SetValue(true);
        Click(dialog, "CloseButton");
        Seconds(1.1f);
    }
}

TEST_F(Dialogs, ContinueAndCloseLeaveThePauseForTheGame) {
    for (auto [button, event] : {std::pair{"ContinueButton", "PauseDialogContinueClick"},
                                 {"CloseButton", "PauseDialogCrossClick"}}) {
        // Both buttons are tried on the same fixture, so what the first one left in the journals
        // has to go.
        logging->events.clear();
        hub.clear();
        PauseDialog* dialog = OpenPause();
        Click(dialog, button);
        EXPECT_EQ(logging->events, (Journal{event}));
        EXPECT_EQ(hub, (Journal{"show 4 old"}));
        // The dialog stops counting as open within the press itself, yet its object lives on until
        // the slide-out ends.
        EXPECT_EQ(Open<PauseDialog>(), nullptr);
        EXPECT_EQ(Alive<PauseDialog>(), 1) << "closing";
        Seconds(1.1f);
        EXPECT_EQ(Alive<PauseDialog>(), 0);
    }
}

TEST_F(Dialogs, ConfirmedRestartIsLoggedAndAnnouncedInOrderBeforeTheRestartRuns) {
    Click(OpenPause(), "RestartButton");
    EXPECT_EQ(Open<PauseDialog>(), nullptr);
    // The confirmation opens within the same press, while the pause dialog is still sliding out,
    // so for a while both are alive.
    ASSERT_NE(Open<RestartConfirmationDialog>(), nullptr);
    Seconds(1.1f);
    EXPECT_EQ(Alive<PauseDialog>(), 0);
    Click(Open<RestartConfirmationDialog>(), "RestartButton");
    EXPECT_EQ(logging->events, (Journal{"PauseDialogRestartClick", "PauseDialogRestartConfirm"}));
    // The finished session and the new screen are announced first; the callback given to Install
    // runs last.
    EXPECT_EQ(hub, (Journal{"finish 5", "show 4 new", "restart"}));
    // The callback in OpenPause removes the confirmation, so it is already closing here.
    EXPECT_EQ(Open<RestartConfirmationDialog>(), nullptr);
    Seconds(1.1f);
    EXPECT_EQ(Alive<RestartConfirmationDialog>(), 0);
}

TEST_F(Dialogs, CancelledRestartReturnsToTheGameWithNoDialogOpen) {
    Click(OpenPause(), "RestartButton");
    Seconds(1.1f);
    Click(Open<RestartConfirmationDialog>(), "CloseButton");
    EXPECT_EQ(logging->events, (Journal{"PauseDialogRestartClick", "PauseDialogRestartCancel"}));
    EXPECT_EQ(hub, (Journal{"show 4 old"}));
    Seconds(1.1f);
    // Cancelling does not bring the pause dialog back; both are gone after the slide-out.
    EXPECT_EQ(Alive<PauseDialog>() + Alive<RestartConfirmationDialog>(), 0);
    // The total of one also shows that none of the presses before it slipped through to the game.
    ClickAt({0, 0});
    EXPECT_EQ(pressesUnder, 1) << "the game takes presses again";
}

TEST_F(Dialogs, AClosingDialogIgnoresItsButtons) {
    // The pause dialog's restart twice: one confirmation.
    PauseDialog* pause = OpenPause();
    // The point is taken while the dialog is at rest, so the press does not depend on where the
    // button slides to.
    const engine::Vector2 restart = Where(*pause, "RestartButton");
    ClickAt(restart);
    // Calls the handler directly, past the veil and the moving button, so it is the dialog that
    // has to refuse.
    pause->ButtonObserver()->OnRestart();  // as if the press landed on it once more
    EXPECT_EQ(Alive<RestartConfirmationDialog>(), 1);
    EXPECT_EQ(logging->events.size(), 1u);

    // Confirmed twice: one restart.
    Seconds(1.1f);
    RestartConfirmationDialog* confirmation = Open<RestartConfirmationDialog>();
    const engine::Vector2 confirm = Where(*confirmation, "RestartButton");
    ClickAt(confirm);
    // The position is looked up again because the confirmation has begun to slide; the second
    // press follows its button.
    ClickAt(Where(*confirmation, "RestartButton"));
    EXPECT_EQ(hub, (Journal{"finish 5", "show 4 new", "restart"}));

    // Continue twice: one announcement.
    hub.clear();
    Seconds(1.1f);
    PauseDialog* again = OpenPause();
    Click(again, "ContinueButton");
    // The dialog is still sliding out, so the pointer is valid, and both handlers must do nothing:
    // no second announcement and no change to the music.
    again->ButtonObserver()->OnContinue();
    again->ButtonObserver()->OnMusic();
    EXPECT_EQ(hub, (Journal{"show 4 old"}));
    EXPECT_TRUE(settings->music.Value());
}

TEST_F(Dialogs, TheVeilKeepsPressesFromWhatLiesUnderEveryDialog) {
    OpenSettings();
    ClickAt({0, -4.6f});  // below the card, over the screen under it
    ClickAt({4, 3});
    EXPECT_EQ(pressesUnder, 0);
    Click(Open<SettingsDialog>(), "CloseButton");
    // The veil goes on catching presses during the slide-out, though the dialog no longer counts
    // as open.
    ClickAt({0, -4.6f});  // the dialog still slides out
    EXPECT_EQ(pressesUnder, 0);
    Seconds(1.1f);
    ClickAt({0, -4.6f});
    // The first press to get through, since the three before it were caught.
    EXPECT_EQ(pressesUnder, 1);

    Click(OpenPause(), "RestartButton");
    // Pressed while one dialog leaves and the other enters, and again below with the confirmation
    // at rest. The count stays at 1, so the change leaves no gap.
    ClickAt({0, -4.6f});
    Seconds(1.1f);
    ClickAt({0, -4.6f});
    EXPECT_EQ(pressesUnder, 1);
}

TEST_F(Dialogs, SettingsButtonsAnnounceThenAskTheNativeSideOrTheConsent) {
    SettingsDialog* dialog = OpenSettings();
    Click(dialog, "RateUsButton");
    Click(dialog, "FeedbackButton");
    Click(dialog, "ConsentButton");
    // Consent goes straight to the consent object and raises none of the three recorded events, so
    // it is missing from the journal below.
    EXPECT_EQ(consent->dialogsShown, 1);
    Click(dialog, "CloseButton");
    // The object is still alive here, as no more than the frames of the closing press have passed.
    Click(dialog, "FeedbackButton");  // closing: ignored
    EXPECT_EQ(hub, (Journal{"rate", "feedback", "close"}));
    EXPECT_EQ(Open<SettingsDialog>(), nullptr);
    Seconds(1.1f);
    EXPECT_EQ(Alive<SettingsDialog>(), 0);
}

TEST_F(Dialogs, WithoutConsentOnTheInterfaceTheRowAndItsSeparatorAreHidden) {
    // Filled in the pass that shows the row, so that pass has to come first.
    float withRow = 0;
    for (const bool shown : {true, false}) {
        // Changed before the dialog is opened, as the row is decided on opening.
        consent->showOnUi = shown;
        SettingsDialog* dialog = OpenSettings();
        engine::scene::SceneObject& root = dialog->GetObject();
        EXPECT_EQ(root.FindDeep("ConsentItem")->ActiveSelf(), shown);
        EXPECT_EQ(root.FindDeep("ConsentItemSeparator")->ActiveSelf(), shown);
        const engine::Rect list = root.FindDeep("GroupContainer")->Transform().GetRect();
        const float row = root.FindDeep("ConsentItem")->Transform().GetRect().height;
        if (shown) {
            withRow = list.height;
        } else {
            // The list shrinks by exactly the height of the row, so the separator takes no height
            // of its own and no gap stays behind. The hidden row can still be measured.
            EXPECT_FLOAT_EQ(list.height, withRow - row);
        }
        Click(dialog, "CloseButton");
        Seconds(1.1f);
    }
}

// A scenario replayed with one interfering act at every frame it spans: the pause dialog opens
// (frame 0), its continue is pressed (frames 60-61) and it slides out (until about frame 122).
enum class Act { PressContinueAgain, PressRestart, PressUnder, Quit };

struct PauseScenario : fixtures::DialogAssembly {
    // Empty, but needed: the base class declares it pure virtual, and the scenario is created as
    // an object inside a test.
    void TestBody() override {}

    // Goes through 180 passes, well beyond the end of the slide-out, and puts the act in place of
    // the plain frame at the chosen pass. The checks after the loop hold for any frame, which is
    // why they use bounds or depend on what was alive at the act.
    void Run(Act act, int frame) {
        int confirmations = 0;
        int shown = 0;
        events->GameScreen_Show_Event.Subscribe(common::Callback<InGameScreen, bool>::Lambda(
            this, [&shown](InGameScreen, bool) { ++shown; }));
        auto* dialog = Screens().CreateScreen<PauseDialog>(true);
        dialog->Install([] {});
        // Read right after Install, while the content still stands 500 units to the left of its
        // resting place.
        const engine::Vector2 resume = Where(*dialog, "ContinueButton");
        const engine::Vector2 restart = Where(*dialog, "RestartButton");
        bool dialogAtAct = false;
        for (int f = 0; f < 180; ++f) {
            // Adds the way still to go, 500 / 192 or about 2.6 world units, to get the place where
            // the button comes to rest.
            const engine::Vector2 rested{resume.x + 500 / 192.f, resume.y};
            if (f == 60) {
                Down(rested);
            } else if (f == 61) {
                Up(rested);
            } else if (f == frame) {
                // Noted before the act, because the act itself may close one dialog or open
                // another.
                dialogAtAct = Alive<PauseDialog>() + Alive<RestartConfirmationDialog>() > 0;
                switch (act) {
                    case Act::PressContinueAgain:
                        ClickAt(rested);
                        break;
                    case Act::PressRestart:
                        ClickAt({restart.x + 500 / 192.f, restart.y});
                        break;
                    case Act::PressUnder:
                        ClickAt({0, -4.6f});
                        break;
                    case Act::Quit:
                        // Leaves before the final checks; what counts here is that destroying the
                        // fixture in mid-animation works.
                        return;  // the fixture's end tears everything down mid-flight
                }
            } else {
                Frame();
            }
            ASSERT_LE(Alive<PauseDialog>(), 1);
            ASSERT_LE(Alive<RestartConfirmationDialog>(), 1);
            // Keeps the highest number seen, since a confirmation can come and go before the loop
            // ends.
            confirmations = std::max(confirmations, Alive<RestartConfirmationDialog>());
        }
        // Continue or restart took the dialog away, once (a restart pressed first may be
        // followed by the continue press landing on the confirmation's cancel); nothing
        // reached the game while a dialog was there.
        EXPECT_LE(shown, 1) << "act at frame " << frame;
        // A restart pressed while the content is still sliding in may miss, and then the later
        // continue gives shown = 1 and no confirmation. One that hits gives a confirmation, and
        // the continue press may add a cancel, making 2. So only the lower bound is fixed.
        if (act == Act::PressRestart) {
            EXPECT_GE(shown + confirmations, 1) << "act at frame " << frame;
        } else {
            // Neither of the other two presses can open a confirmation, so the sum is just the
            // single announcement of the continue.
            EXPECT_EQ(shown + confirmations, 1) << "act at frame " << frame;
        }
        // An act at frame 30 meets the dialog and must not reach the game; one at frame 129, after
        // the slide-out, is counted once.
        EXPECT_EQ(pressesUnder, dialogAtAct ? 0 : 1) << "act at frame " << frame;
        EXPECT_EQ(Alive<PauseDialog>(), 0);
    }
};

// Four acts at 127 frames each make 508 runs, each with a fixture of its own, so nothing carries
// over from one to the next.
TEST(DialogWorstMoment, EveryActAtEveryFrameOfThePauseDialogsLife) {
    for (Act act : {Act::PressContinueAgain, Act::PressRestart, Act::PressUnder, Act::Quit}) {
        for (int frame = 0; frame < 130; ++frame) {
            // At 60 and 61 the branches for the continue press come first in Run, so the act would
            // not take place at all.
            if (frame >= 59 && frame <= 61) {
                continue;  // the continue press itself
            }
            PauseScenario scenario;
            scenario.Run(act, frame);
            // An ASSERT that fails in Run ends only that run; without this test the loop would go
            // on and repeat the failure for later frames.
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

}  // namespace

namespace {

// The settings dialog opens (frame 0), its close is pressed (frames 60-61) and it slides out;
// a press lands on its close, its sound row or the screen under it at one frame.
enum class SettingsAct { PressCloseAgain, PressSound, PressUnder };

struct SettingsScenario : fixtures::DialogAssembly {
    void TestBody() override {}

    void Run(SettingsAct act, int frame) {
        int closes = 0;
        events->SettingsScreen_Close_Pressed.Subscribe(
            common::Callback<>::Lambda(this, [&closes] { ++closes; }));
        auto* dialog = Screens().CreateScreen<SettingsDialog>(true);
        dialog->Install();
        const float rest = 500 / 192.f;  // the content enters from 500 units to the left
        // As in the pause scenario, the button is located before the slide-in and shifted by the
        // remaining distance to its resting place.
        const engine::Vector2 close = Where(*dialog, "CloseButton") + engine::Vector2{rest, 0};
        const engine::Vector2 sound =
            Where(*dialog, "SoundEffectButton") + engine::Vector2{rest, 0};
        bool openAtAct = false;
        bool aliveAtAct = false;
        for (int f = 0; f < 180; ++f) {
            if (f == 60) {
                Down(close);
            } else if (f == 61) {
                Up(close);
            } else if (f == frame) {
                // Two states are kept, because a closing dialog is no longer open and ignores its
                // rows, but is still alive and keeps presses from the screen below.
                openAtAct = Open<SettingsDialog>() != nullptr;
                aliveAtAct = Alive<SettingsDialog>() > 0;
                ClickAt(act == SettingsAct::PressCloseAgain ? close
                        : act == SettingsAct::PressSound    ? sound
                                                            : engine::Vector2{0, -4.6f});
            } else {
                Frame();
            }
        }
        // Holds also when the extra press closes the dialog early, say at frame 58: the regular
        // press at 60 then meets a closing dialog and must not announce a second close.
        EXPECT_EQ(closes, 1) << "act at frame " << frame;
        EXPECT_EQ(Alive<SettingsDialog>(), 0);
        // Checked only for a dialog that was no longer open. During the slide-in the press may hit
        // the moving row or miss it, so the setting could rightly be either.
        if (act == SettingsAct::PressSound && !openAtAct) {
            EXPECT_TRUE(settings->sound.Value()) << "a closing dialog ignores its rows";
        }
        // The screen under it is one big button: any press reaches it once the dialog is gone.
        EXPECT_EQ(pressesUnder, aliveAtAct ? 0 : 1) << "act at frame " << frame;
    }
};

}  // namespace

// Three presses at 127 frames each, 381 runs in all, every one with a new fixture.
TEST(DialogWorstMoment, EveryPressAtEveryFrameOfTheSettingsDialogsLife) {
    for (SettingsAct act :
         {SettingsAct::PressCloseAgain, SettingsAct::PressSound, SettingsAct::PressUnder}) {
        for (int frame = 0; frame < 130; ++frame) {
            // Run gives frames 60 and 61 to the closing press, so an act set there would be passed
            // over.
            if (frame >= 59 && frame <= 61) {
                continue;
            }
            SettingsScenario scenario;
            scenario.Run(act, frame);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}
