/*
 * Plays the assembled app through keys and clicks, frame by frame, and checks that the help card
 * covers whatever is showing without disturbing it. The fixture sends input, advances frames and
 * then asks two separate sources: the card service, which says whether a card is open, and the
 * scene, which still holds a card that is sliding out. Objects of a running game come from the
 * scope on the open game screen, so a game must be started before they are asked for. The last two
 * tests repeat their presses at successive frames to reach the states in the middle of a slide.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/AppAssembly.h"
#include "gridlet/gameplay/BoardHintGlow.h"
#include "gridlet/interaction/KeyboardShapeDriver.h"
#include "gridlet/persistence/PreferenceKeys.h"
#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/HelpCard.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/UniversalGameScreen.h"
#include "gridlet/tutorials/TutorialOverlayComponent.h"

using namespace gridlet;
using engine::app::Key;
using screens::HelpCard;

namespace {

// The holes run in diagonals: columns 0, 3 and 6 in the first row, 1, 4 and 7 in the second, 2, 5
// and 8 in the third, then the same again. Each row and each column therefore has six filled cells
// and three holes, so no line is complete, and no hole touches another along a side.
const std::vector<std::string> kNoMoveLeft{
    // Single holes, never two side by side, and no full line: only a single block would fit.
    ".##.##.##", "#.##.##.#", "##.##.##.", ".##.##.##", "#.##.##.#",
    "##.##.##.", ".##.##.##", "#.##.##.#", "##.##.##."};

class HelpCardFlow : public fixtures::AppAssembly {
  public:
    using AppAssembly::ClickIn;

    // Down and up are both queued before the one frame, so the key is never left held for a later
    // step, and the caller can check the result as soon as this returns.
    void Press(Key key) {
        auto& input = engine.System<engine::app::Input>();
        input.KeyDown(key);
        input.KeyUp(key);
        Frame();
    }
    screens::HelpCardService& Help() { return Resolve<screens::HelpCardService>(); }
    /// Every card in the scene, the ones sliding out included.
    int Cards() {
        // Not the same question as IsOpen(): that turns false as soon as the card starts to close,
        // while the component stays under the canvas until the slide has ended.
        return static_cast<int>(
            engine.GetScene().FindRoot("Canvas")->GetComponentsInChildren<HelpCard>().size());
    }
    std::string Text(const HelpCard& card, const std::string& name) {
        engine::scene::SceneObject* object = card.GetObject().FindDeep(name);
        // A missing object gives a text that shows up in the failed comparison instead of a null
        // access.
        return object == nullptr ? "<none>" : object->GetComponent<engine::ui::TextLabel>()->Text();
    }
    template <class T>
    T& InGame() {
        // Needs an open game screen. The check is an EXPECT because ASSERT macros can only be used
        // in functions that return void.
        auto* game = Open<screens::UniversalGameScreen>();
        EXPECT_NE(game, nullptr);
        return game->GetObject()
            .GetComponent<engine::di::LifetimeScope>()
            ->GetContainer()
            ->template Resolve<T>();
    }
    // Looked up on each call and not kept, since the driver belongs to the scope of the game
    // screen that is open at that moment.
    interaction::KeyboardShapeDriver& Driver() {
        return InGame<interaction::KeyboardShapeDriver>();
    }
    // The first call subscribes and returns 0, so back presses before it are not counted; call it
    // once before the presses of interest. The flag keeps later calls from subscribing again,
    // which would count one press twice.
    int BackPresses() {
        if (!listening) {
            Resolve<screens::BackPressNotifierService>().OnBackPressed.Subscribe(
                common::Callback<>::Lambda(this, [this] { ++backPresses; }));
            listening = true;
        }
        return backPresses;
    }
    // The waits carry the app past its start-up to the main screen, and then past the change of
    // screens, so tests begin with a game that stands still.
    void StartGame() {
        Start();
        Seconds(2);
        Click("PlayButton");
        Seconds(1.5f);
        ASSERT_NE(Open<screens::UniversalGameScreen>(), nullptr);
    }

    int backPresses = 0;
    bool listening = false;
};

}  // namespace

TEST_F(HelpCardFlow, F1OpensTheCardAndF1EscapeOrItsCloseButtonClosesIt) {
    struct Case {
        const char* name;
        std::function<void(HelpCardFlow&)> close;
    };
    // The ways to close take the fixture as an argument, and the close button is looked up only
    // when its turn comes, because OpenCard() has a card to give only while one is open.
    const Case closes[] = {
        {"F1", [](HelpCardFlow& t) { t.Press(Key::F1); }},
        {"Escape", [](HelpCardFlow& t) { t.Press(Key::Escape); }},
        {"close button",
         [](HelpCardFlow& t) { t.ClickIn(t.Help().OpenCard()->GetObject(), "CloseButton"); }},
    };
    StartGame();
    const int back = BackPresses();
    // The main screen comes first because StartGame() leaves a game open: Home leads out of it,
    // and the second round gets back in with Play.
    for (bool inGame : {false, true}) {
        if (!inGame) {
            Click("HomeButton");
            Seconds(1.5f);
            ASSERT_NE(Open<screens::MainScreen>(), nullptr);
        } else {
            Click("PlayButton");
            Seconds(1.5f);
        }
        for (const Case& c : closes) {
            SCOPED_TRACE(std::string(c.name) + (inGame ? " in a game" : " on the main screen"));
            // Kept to compare identity: the same screen object must be current while the card is
            // open and after it has gone.
            screens::ScreenView* current = Screens().CurrentScreen().Value();
            Press(Key::F1);
            ASSERT_TRUE(Help().IsOpen());
            // The label is compared both with the folder of the store's own file and with the
            // fixture's data path, so it must name the place where the store really keeps its
            // file.
            EXPECT_EQ(Text(*Help().OpenCard(), "DataDirectory"),
                      Store().FilePath().parent_path().string());
            EXPECT_EQ(Text(*Help().OpenCard(), "DataDirectory"), data.Path().string());
            EXPECT_EQ(Screens().CurrentScreen().Value(), current)
                << "the card is no screen: banner, leaves and placement stay with the one below";
            // Lets the card finish sliding in, so this test covers closing a card at rest; closing
            // in mid-slide has its own test below.
            Seconds(0.5f);
            c.close(*this);
            EXPECT_FALSE(Help().IsOpen());
            Seconds(0.5f);
            EXPECT_EQ(Cards(), 0) << "the card is destroyed once it has slid out";
            EXPECT_EQ(Screens().CurrentScreen().Value(), current);
        }
    }
    // Escape closed a card twice, once on each screen, so a key that also went through as back
    // would make this back + 2.
    EXPECT_EQ(BackPresses(), back) << "Escape closed the card and was not also the back key";
    Press(Key::Escape);
    EXPECT_EQ(BackPresses(), back + 1) << "without the card Escape is the back key again";
}

TEST_F(HelpCardFlow, NothingUnderTheCardTakesKeysOrPresses) {
    StartGame();
    Press(Key::Digit1);
    ASSERT_TRUE(Driver().IsHolding());
    Press(Key::F1);
    // Press() has already run one frame; this second one gives the shape's release time to show in
    // the driver.
    Frame();
    EXPECT_FALSE(Driver().IsHolding()) << "the chosen shape goes home when the card opens";
    Seconds(0.5f);
    Press(Key::Digit1);
    EXPECT_FALSE(Driver().IsHolding());
    Press(Key::F2);
    EXPECT_FALSE(InGame<gameplay::BoardHintGlow>().IsShowing());
    ClickIn(Open<screens::UniversalGameScreen>(), "HomeButton");
    EXPECT_EQ(Open<screens::MainScreen>(), nullptr) << "the card's veil takes the press";
    ASSERT_TRUE(Help().IsOpen());

    // There is deliberately no wait between these two presses: the card is still sliding out when
    // the digit arrives, and the driver must already accept it.
    Press(Key::F1);
    Press(Key::Digit1);
    EXPECT_TRUE(Driver().IsHolding()) << "keys play again as soon as the card closes";
}

TEST_F(HelpCardFlow, AScreenThatOpensLaterComesUpUnderTheCard) {
    // None of the shapes 0, 2 and 7 is the single block, which has id 1, so this saved game is
    // lost from the moment it is restored.
    Store().SetString("GAME_SESSION_DATA_PREF", Record(kNoMoveLeft, {0, 2, 7}, -1, 12, 40));
    Start();
    Seconds(2);
    Click("PlayButton");
    // Pressed right after Play, so the card is already open when the game-over screen arrives
    // during the wait below.
    Press(Key::F1);
    Seconds(2.5f);
    auto* gameOver = Open<screens::GameOverScreen>();
    ASSERT_NE(gameOver, nullptr);
    ASSERT_TRUE(Help().IsOpen());
    const std::string saved = Store().GetString("GAME_SESSION_DATA_PREF", "absent");
    ClickIn(gameOver, "RestartButton");
    Seconds(0.5f);
    EXPECT_EQ(Open<screens::GameOverScreen>(), gameOver) << "the card above takes the press";

    Press(Key::Escape);
    EXPECT_FALSE(Help().IsOpen());
    EXPECT_EQ(Open<screens::GameOverScreen>(), gameOver) << "Escape closed only the card";
    Seconds(0.5f);
    ClickIn(gameOver, "RestartButton");
    Seconds(1.5f);
    EXPECT_EQ(Open<screens::GameOverScreen>(), nullptr);
    // The entry read while the game-over screen stood must survive the restart unchanged. An entry
    // that had vanished would read as "absent" and so be noticed.
    EXPECT_EQ(saved, Store().GetString("GAME_SESSION_DATA_PREF", "absent"));
}

TEST_F(HelpCardFlow, TheCardIsAboveTheFirstGamesRaisedPieces) {
    // The first game's hint raises the board and the first shape above its dimming.
    Store().SetInt(persistence::INITIAL_TUTORIAL_SHOWN_PREFS, 0);
    Start();
    Seconds(1);
    Click("PlayButton");
    Seconds(1.5f);
    auto hintShows = [this] {
        for (auto* overlay : engine.GetScene()
                                 .FindRoot("Canvas")
                                 ->GetComponentsInChildren<tutorials::TutorialOverlayComponent>()) {
            // An overlay that has been told to go can still be found in the tree, so only one
            // without a pending destroy counts as showing.
            if (!overlay->GetObject().IsDestroyRequested()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(hintShows());
    engine::scene::SceneObject* slot =
        engine.GetScene().FindRoot("Canvas")->FindDeep("ShapeContainer0");
    ASSERT_NE(slot, nullptr);
    engine::scene::SceneObject& shape = *slot->Child(0);
    Press(Key::F1);
    Seconds(0.5f);
    // Aimed at a point and not at a named object, so whatever lies on top there takes the press.
    ClickAt(shape.Transform().WorldRect().center());
    Seconds(0.5f);
    EXPECT_TRUE(hintShows()) << "the press under the card picked nothing up";
    Press(Key::Escape);
    Seconds(0.5f);
    // The same press without the card is the control: it proves that the point really hits the
    // shape, and so that the card was what stopped the first one.
    ClickAt(shape.Transform().WorldRect().center());
    Seconds(0.5f);
    EXPECT_FALSE(hintShows()) << "without the card the press picks the shape up";
}

TEST_F(HelpCardFlow, F1AtEveryFrameOfTheCardsOwnSlidesLeavesAtMostOneCard) {
    Start();
    Seconds(2);
    // Each Press() runs a frame of its own, so even k = 0 has one frame between opening and
    // closing. The third press follows the second by one frame, while the old card is still on its
    // way out.
    for (int k = 0; k < 25; ++k) {
        SCOPED_TRACE("second press " + std::to_string(k) + " frames after the first");
        Press(Key::F1);
        for (int frame = 0; frame < k; ++frame) {
            Frame();
        }
        Press(Key::F1);
        EXPECT_FALSE(Help().IsOpen());
        Press(Key::F1);
        EXPECT_TRUE(Help().IsOpen()) << "a card sliding out does not stop a new one";
        Seconds(0.5f);
        EXPECT_EQ(Cards(), 1);
        Press(Key::F1);
        Seconds(0.5f);
        // An ASSERT, since a card left over here would spoil the counts of the rounds that follow.
        ASSERT_EQ(Cards(), 0);
    }
}

// F1 at every frame of a dialog's slide in and out, and of the change from the main screen to
// the game: the card opens over whatever stands then, Escape closes only the card, and
// afterwards the game goes on as if the card had never been there.
TEST_F(HelpCardFlow, F1AtEveryFrameOfADialogsSlideAndOfTheScreenChange) {
    StartGame();
    // Longer than the 64 frames swept below, so a slide that began just before F1 has ended by the
    // time the checks run.
    auto settle = [this] { Seconds(1.2f); };
    // Reads -1 when no dialog is open, which cannot be mistaken for the 0 of a dialog at rest.
    auto pauseContentX = [this] {
        auto* pause = Open<screens::PauseDialog>();
        return pause == nullptr ? -1.f
                                : pause->GetObject().Find("Content")->Transform().LocalPosition().x;
    };
    constexpr int kSlideFrames = 64;  // one second, and a few more
    for (int k = 0; k < kSlideFrames; ++k) {
        SCOPED_TRACE("F1 at frame " + std::to_string(k));
        {
            SCOPED_TRACE("the pause dialog slides in");
            ClickIn(Open<screens::UniversalGameScreen>(), "PauseButton");
            ASSERT_NE(Open<screens::PauseDialog>(), nullptr);
            for (int frame = 0; frame < k; ++frame) {
                Frame();
            }
            Press(Key::F1);
            ASSERT_TRUE(Help().IsOpen());
            Press(Key::Escape);
            settle();
            ASSERT_NE(Open<screens::PauseDialog>(), nullptr) << "Escape closed only the card";
            EXPECT_EQ(pauseContentX(), 0.f) << "and the dialog ended its slide";
            EXPECT_EQ(Cards(), 0);
        }
        {
            SCOPED_TRACE("the pause dialog slides out");
            ClickIn(Open<screens::PauseDialog>(), "ContinueButton");
            // The dialog leaves the list of open screens at once, although its slide out is only
            // starting.
            ASSERT_EQ(Open<screens::PauseDialog>(), nullptr);
            for (int frame = 0; frame < k; ++frame) {
                Frame();
            }
            Press(Key::F1);
            ASSERT_TRUE(Help().IsOpen());
            Press(Key::Escape);
            settle();
            EXPECT_EQ(Cards(), 0);
            Press(Key::Digit1);
            EXPECT_TRUE(Driver().IsHolding()) << "the game plays on";
            // With a shape in hand Escape puts it back, which also leaves the next step with
            // nothing held.
            Press(Key::Escape);
            EXPECT_FALSE(Driver().IsHolding());
        }
        {
            SCOPED_TRACE("home to the main screen, then play");
            Click("HomeButton");
            settle();
            Click("PlayButton");
            for (int frame = 0; frame < k; ++frame) {
                Frame();
            }
            Press(Key::F1);
            ASSERT_TRUE(Help().IsOpen());
            Press(Key::F1);
            settle();
            EXPECT_EQ(Cards(), 0);
            ASSERT_NE(Open<screens::UniversalGameScreen>(), nullptr);
            EXPECT_EQ(Open<screens::MainScreen>(), nullptr);
            Press(Key::Digit1);
            EXPECT_TRUE(Driver().IsHolding()) << "the new game plays";
            Press(Key::Escape);
        }
    }
}
