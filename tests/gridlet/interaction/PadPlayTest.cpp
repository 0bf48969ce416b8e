/*
 * Plays the game with a controller, first by putting pad buttons straight into the engine's input
 * and then through a virtual SDL controller. The pad works the same keyboard driver, so the checks
 * look at its chosen slot and ghost, and a counter records when B counts as the back key. In the
 * virtual case SDL events pass through SdlGamepads, come out as pad events and are handed to the
 * input before a frame runs. One sweep injects an act at successive frames of a held direction and
 * checks that no block is lost or counted twice.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/backend/window/SdlGamepads.h"
#include "fixtures/GameplayAssembly.h"
#include "gridlet/interaction/HintService.h"
#include "gridlet/interaction/KeyboardShapeDriver.h"
#include "gridlet/screens/GameScreenScope.h"
#include "gridlet/screens/Startup.h"

using namespace gridlet;
using engine::app::PadButton;
using interaction::KeyboardShapeDriver;

namespace {

/// The gameplay pieces with the turn pipeline, the keyboard driver (which the controller plays
/// through), the hint and the back key's announcement.
class PadGame : public fixtures::GameplayAssembly {
  public:
    // Makes the class concrete, so the sweep below can create a fresh game as a local object;
    // GoogleTest calls neither SetUp nor TearDown on such an object.
    void TestBody() override {}
    using GameplayAssembly::DealShapes;
    using GameplayAssembly::dragAndDrop;
    using GameplayAssembly::engine;
    using GameplayAssembly::Frame;
    using GameplayAssembly::Frames;
    using GameplayAssembly::HeldShape;
    using GameplayAssembly::panel;
    using GameplayAssembly::score;
    using GameplayAssembly::screen;
    using GameplayAssembly::Seconds;

    void SetUp() override { AssembleWithPad(); }
    void AssembleWithPad() {
        Assemble([this](engine::di::ContainerBuilder& b) {
            RegisterTurnPipeline(b);
            b.RegisterInstance(std::make_shared<interaction::KeyboardFocus>(
                                   interaction::KeyboardFocus{[this] { return focus; }}))
                .AsSelf();
            screens::BuildKeyboardDriverAndHint(b);
            // The container gets the instance this class keeps, so the presses announced inside
            // the game arrive at the subscription below.
            b.RegisterInstance(back).AsImplementedInterfaces().AsSelf();
        });
        driver = &Resolve<KeyboardShapeDriver>();
        glow = &Resolve<gameplay::BoardHintGlow>();
        back->OnBackPressed.Subscribe(common::Callback<>::Lambda(this, [this] { ++backs; }));
    }

    engine::app::Input& Pad() { return engine.System<engine::app::Input>(); }
    /// A press and release between two frames, then the frame that reads it.
    void Press(PadButton button) {
        // Both events come before the frame, so even a press shorter than a frame has to be
        // noticed.
        Pad().PadDown(button);
        Pad().PadUp(button);
        Frame();
    }
    int Blocks() {
        int count = 0;
        for (const std::string& row : Picture()) {
            count += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        }
        return count;
    }

    // Created with the object itself, because assembling registers it and needs it to exist by
    // then.
    std::shared_ptr<screens::BackPressNotifierService> back =
        std::make_shared<screens::BackPressNotifierService>();
    KeyboardShapeDriver* driver = nullptr;
    gameplay::BoardHintGlow* glow = nullptr;
    bool focus = true;
    int backs = 0;
};

class PadPlay : public PadGame {};

}  // namespace

TEST_F(PadPlay, ShouldersCycleXParksBPutsBackOrIsTheBackKeyYHints) {
    DealShapes({1, 0, 7});
    Press(PadButton::RightShoulder);
    EXPECT_EQ(driver->ChosenSlot(), 0);
    Press(PadButton::RightShoulder);
    EXPECT_EQ(driver->ChosenSlot(), 1);
    Press(PadButton::LeftShoulder);
    EXPECT_EQ(driver->ChosenSlot(), 0);
    Press(PadButton::LeftShoulder);
    EXPECT_EQ(driver->ChosenSlot(), 2) << "and wraps";

    // Remembered before parking, since the slot is empty afterwards.
    interaction::ShapeComponent* square = SlotShape(2);
    Press(PadButton::X);
    Frame();
    EXPECT_EQ(HeldShape(), square) << "X parks";
    Seconds(0.5f);
    EXPECT_EQ(backs, 0);

    // The holder comes after the three slots in the order, so the parked square is now the last
    // shape.
    Press(PadButton::Left);
    EXPECT_EQ(driver->ChosenSlot(), KeyboardShapeDriver::HOLDER)
        << "with nothing chosen, Left takes up the last shape";
    EXPECT_EQ(driver->GhostColumn(), 0) << "and does not move it yet";
    Press(PadButton::B);
    EXPECT_FALSE(driver->IsHolding());
    EXPECT_EQ(backs, 0) << "a B that put a shape back is no back key";
    Seconds(0.4f);
    EXPECT_EQ(HeldShape(), square);

    // B has two meanings, chosen by whether a shape is in hand: the press before put one back and
    // left the counter at 0, this one is announced.
    Press(PadButton::B);
    EXPECT_EQ(backs, 1) << "with nothing chosen B is the back key";

    Press(PadButton::Down);
    EXPECT_EQ(driver->ChosenSlot(), 0) << "the other directions take up the first";
    Press(PadButton::Y);
    EXPECT_FALSE(glow->IsShowing()) << "no hint in the middle of a move";
    // Puts the shape back first, as Y is ignored while one is chosen.
    Press(PadButton::B);
    Press(PadButton::Y);
    EXPECT_TRUE(glow->IsShowing());
    // With nothing in hand A takes up a shape; only a later press of A would drop it.
    Press(PadButton::A);
    EXPECT_FALSE(glow->IsShowing()) << "A took up a shape, which ends the hint";
    EXPECT_EQ(driver->ChosenSlot(), 0);
}

TEST_F(PadPlay, AHeldDirectionRepeatsUntilTheEdgeAndAHeldADoesNotDrop) {
    DealShapes({7});
    // A stays down for a whole second, so a repeat or a late second reading of the same press
    // would show as a drop.
    Pad().PadDown(PadButton::A);
    Seconds(1);
    EXPECT_TRUE(driver->IsHolding()) << "the press that took it up does not drop it";
    Pad().PadUp(PadButton::A);
    Frame();
    EXPECT_EQ(Blocks(), 0);

    Pad().PadDown(PadButton::Right);
    Seconds(0.35f);  // the press, then the first repeat
    // One step for the press and one for the first repeat: column 0 to 2.
    EXPECT_EQ(driver->GhostColumn(), 2);
    Seconds(1.2f);
    // The square is two columns wide, so its last column is 9 - 2 = 7, and further repeats change
    // nothing.
    EXPECT_EQ(driver->GhostColumn(), 7) << "stopped at the edge";
    Pad().PadUp(PadButton::Right);
    // Both directions go down before one frame, which must move the ghost once along each axis:
    // row 0 to 1 and column 7 to 6.
    Pad().PadDown(PadButton::Down);
    Pad().PadDown(PadButton::Left);
    Frame();
    EXPECT_EQ(driver->GhostRow(), 1) << "a diagonal moves both ways";
    EXPECT_EQ(driver->GhostColumn(), 6);
    Pad().PadUp(PadButton::Down);
    Pad().PadUp(PadButton::Left);
    Seconds(1);
    EXPECT_EQ(driver->GhostRow(), 1) << "released: no more steps";
    Press(PadButton::A);
    Frame();
    // The drop at row 1, column 6 fills columns 6 and 7 of rows 1 and 2.
    EXPECT_EQ(Picture()[1], "......##.");
    EXPECT_EQ(Picture()[2], "......##.");
}

// At every frame of a held stick: drop, put back, losing focus, unplugging, leaving the screen.
TEST(PadPlayWorstMoment, ActingAtEveryFrameOfAHeldStickLeavesAConsistentGame) {
    enum class Act { Drop, Back, Unfocus, Unplug, Leave };
    for (Act act : {Act::Drop, Act::Back, Act::Unfocus, Act::Unplug, Act::Leave}) {
        for (int k = 0; k < 40; ++k) {
            SCOPED_TRACE("act " + std::to_string(static_cast<int>(act)) + " at frame " +
                         std::to_string(k));
            PadGame game;
            game.AssembleWithPad();
            game.DealShapes({7, 1, 0});
            game.Press(PadButton::A);
            // Right stays down through the whole loop, so the act falls on a first step, a wait, a
            // repeat or the edge, depending on k.
            game.Pad().PadDown(PadButton::Right);
            bool released = false;
            for (int frame = 0; frame < 40; ++frame) {
                if (frame == k) {
                    switch (act) {
                        case Act::Drop:
                            game.Pad().PadDown(PadButton::A);
                            game.Pad().PadUp(PadButton::A);
                            break;
                        case Act::Back:
                            game.Pad().PadDown(PadButton::B);
                            game.Pad().PadUp(PadButton::B);
                            break;
                        case Act::Unfocus:
                            // Focus stays lost until after the loop, so the held direction is
                            // tested without focus in the remaining frames as well.
                            game.focus = false;
                            break;
                        case Act::Unplug:
                            // Unplugging is played as the release of the held button; the flag
                            // keeps the cleanup from releasing it a second time.
                            game.Pad().PadUp(PadButton::Right);
                            released = true;
                            break;
                        case Act::Leave:
                            game.engine.GetScene().Destroy(game.screen);
                            break;
                    }
                }
                game.Frame();
                // The driver and the screen are gone after this frame, so nothing of them may be
                // read any more.
                if (act == Act::Leave && frame >= k) {
                    break;
                }
            }
            if (act == Act::Leave) {
                game.Frames(3);
                continue;  // nothing left to look at: the sanitizer watches the frames
            }
            EXPECT_EQ(game.dragAndDrop->FocussedObject() != nullptr, game.driver->IsHolding());
            if (!released) {
                // Released before cleaning up, since a direction still held could go on acting
                // while the shapes settle.
                game.Pad().PadUp(PadButton::Right);
            }
            game.focus = true;
            game.Frame();
            // B is pressed only with a shape in hand. Otherwise it would count as the back key and
            // break the check on backs below.
            if (game.driver->IsHolding()) {
                game.Press(PadButton::B);
            }
            game.Seconds(0.6f);
            int resting = 0;
            std::vector<interaction::ShapeComponent*> shapes = game.panel->GetShapes();
            if (auto* held = game.HeldShape()) {
                shapes.push_back(held);
            }
            for (interaction::ShapeComponent* shape : shapes) {
                resting += static_cast<int>(shape->Cells().size());
                EXPECT_NEAR(shape->RectTransform().LocalPosition().x, 0, 1e-3);
                EXPECT_NEAR(shape->RectTransform().LocalPosition().y, 0, 1e-3);
            }
            // Shapes 7, 1 and 0 have 4 + 1 + 2 = 7 blocks, too few to clear a line of nine, so the
            // sum must hold and each block placed is worth one point.
            EXPECT_EQ(game.Blocks() + resting, 4 + 1 + 2);
            EXPECT_EQ(game.score->Score().Value(), game.Blocks());
            EXPECT_EQ(game.backs, 0) << "every B here had a shape to put back";
        }
    }
}

namespace {

/// A game played through SDL's virtual game controller: its events go through SdlGamepads into
/// the engine's input as the application's loop hands them over.
class VirtualControllerPlay : public PadGame {
  protected:
    static void SetUpTestSuite() {
        // Set before SDL_Init, which picks the video driver; the last argument replaces a value
        // already in the environment.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        PadGame::SetUp();
        ASSERT_TRUE(pads.Start());
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        instance = SDL_JoystickInstanceID(joystick);
        // Hands the attach event over to pads before its count is checked.
        Pump();
        ASSERT_EQ(pads.Count(), 1);
    }
    void TearDown() override {
        // SetUp may have stopped before the joystick was opened, and then there is nothing to
        // close.
        if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
            // Detaching takes a device index, which can change as devices come and go, so the
            // index is looked up again by the instance id.
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
                    SDL_JoystickDetachVirtual(i);
                }
            }
        }
    }

    // Works in two stages: first SDL's queue is emptied into pads, then the pad events made from
    // it are emptied into the engine's input. Both queues are drained, so the next frame sees all
    // that has happened so far.
    void Pump() {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            pads.Handle(event);
        }
        while (std::optional<engine::app::WindowEvent> e = pads.Next()) {
            // Whatever is not a PadDown is treated as a release.
            e->type == engine::app::WindowEvent::Type::PadDown ? Pad().PadDown(e->pad)
                                                               : Pad().PadUp(e->pad);
        }
    }
    /// Sets the controller, then the frame that reads it.
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        Pump();
        Frame();
    }
    // Down and up get a frame each, unlike Press, because each Button call runs one.
    void Tap(SDL_GameControllerButton button) {
        Button(button, true);
        Button(button, false);
    }
    void Stick(int x, int y) {
        // Both axes are set before the pump, so a diagonal arrives as one change. Values run over
        // the Sint16 range, with positive y pointing down.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
        Pump();
        Frame();
    }

    // Uses the log of the engine in the base class, which is constructed before this member.
    engine::backend::window::SdlGamepads pads{engine.GetLog()};
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance = -1;
};

}  // namespace

TEST_F(VirtualControllerPlay, PressingAOnAControllerTakesUpAShapeAndDropsIt) {
    FillCells({".........", ".........", "..#######"});
    DealShapes({0, 7});  // the horizontal domino first
    Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(driver->IsHolding());
    EXPECT_EQ(driver->ChosenSlot(), 0);
    // One step down by the stick and one by the pad bring the ghost from row 0 to row 2. The stick
    // is centred in between, so that it neither repeats nor adds to the second step.
    Stick(0, 30000);  // down, past the dead zone
    Stick(0, 0);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(driver->GhostRow(), 2);
    EXPECT_EQ(driver->GhostColumn(), 0);
    Tap(SDL_CONTROLLER_BUTTON_A);
    Seconds(1);
    EXPECT_FALSE(driver->IsHolding());
    EXPECT_EQ(Picture()[2], ".........") << "the drop completed row 2, which cleared";
    // Two placed blocks alone give 2, so anything above shows the cleared row was counted.
    EXPECT_GT(score->Score().Value(), 2);
    EXPECT_EQ(backs, 0);
}
