/*
 * Tests pad input at two levels. The first tests queue presses on Input directly and advance frame
 * time with Step, or check button names. The VirtualPad tests attach a virtual SDL controller,
 * change its buttons and axes, pass the resulting SDL events to SdlGamepads::Handle and drain the
 * pad events from Next. SDL is initialised once for that suite, while each test has its own
 * SdlGamepads and plugs in its own controller.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/backend/window/SdlGamepads.h"
#include "engine/core/Engine.h"

using namespace engine::app;
using namespace engine::core;
using engine::backend::window::SdlGamepads;

TEST(PadInput, AHeldButtonRepeatsInFrameTimeAfterADelayAndAReleaseEndsIt) {
    Engine engine;
    Input& input = engine.System<Input>();
    // Infinity means that no repeat is pending, both before the first press and after the release
    // further down.
    EXPECT_EQ(input.SecondsUntilPadRepeat(), std::numeric_limits<double>::infinity());

    input.PadDown(PadButton::Right);
    engine.Step(0.05f);
    EXPECT_TRUE(input.GetPadDown(PadButton::Right));
    EXPECT_TRUE(input.GetPad(PadButton::Right));
    // The step that delivers the press does not count as holding time, so the whole delay is still
    // ahead.
    EXPECT_NEAR(input.SecondsUntilPadRepeat(), Input::kPadRepeatDelay, 1e-6);
    // Steps of 0.05 s over 1 s: repeats at 0.3, 0.4, … 1.0 s of holding.
    std::vector<int> repeats;
    // Step 6 ends at 6 × 0.05 = 0.3 s and gives the first repeat; after that every second step
    // completes another 0.1 s, up to step 20. A repeat shows only in GetPadPressed, so GetPadDown
    // must stay false throughout.
    for (int step = 1; step <= 20; ++step) {
        engine.Step(0.05f);
        EXPECT_FALSE(input.GetPadDown(PadButton::Right));
        if (input.GetPadPressed(PadButton::Right)) {
            repeats.push_back(step);
        }
    }
    EXPECT_EQ(repeats, (std::vector<int>{6, 8, 10, 12, 14, 16, 18, 20}));

    engine.Step(1.5f);  // a long frame: one repeat, not fifteen
    EXPECT_TRUE(input.GetPadPressed(PadButton::Right));
    // Repeats missed during the long frame are dropped, not saved up: the next one is at most one
    // interval away.
    EXPECT_LE(input.SecondsUntilPadRepeat(), Input::kPadRepeatInterval + 1e-6);

    input.PadUp(PadButton::Right);
    engine.Step(0.05f);
    EXPECT_TRUE(input.GetPadUp(PadButton::Right));
    EXPECT_FALSE(input.GetPad(PadButton::Right));
    // Half a second is longer than the 0.3 s before a first repeat, so a timer that survived the
    // release would show up here.
    engine.Step(0.5f);
    EXPECT_FALSE(input.GetPadPressed(PadButton::Right));
    EXPECT_EQ(input.SecondsUntilPadRepeat(), std::numeric_limits<double>::infinity());

    // A tap between two frames reads as down in the next one; consuming hides it.
    bool seenLater = true;
    // Consuming happens in the Input phase, so the Update hook of the same step already finds the
    // press gone.
    engine.AddHook(Phase::Input, engine::app::order::kKeyInput,
                   [&] { input.ConsumePadDown(PadButton::A); });
    engine.AddHook(Phase::Update, 0, [&] { seenLater = input.GetPadDown(PadButton::A); });
    input.PadDown(PadButton::A);
    input.PadUp(PadButton::A);
    engine.Step(0.016f);
    EXPECT_FALSE(seenLater);
    EXPECT_FALSE(input.GetPad(PadButton::A));
}

TEST(PadInput, EveryButtonHasAScriptNameThatLeadsBackToIt) {
    // Walks the enumerators by value up to Count, so a new button is covered without touching the
    // test. Two buttons sharing one name would fail, because the name can lead back to only one of
    // them.
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto button = static_cast<PadButton>(i);
        EXPECT_EQ(PadButtonFromName(PadButtonName(button)), button) << PadButtonName(button);
    }
    EXPECT_EQ(PadButtonFromName("leftshoulder"), PadButton::LeftShoulder);
    EXPECT_EQ(PadButtonFromName("A"), std::nullopt) << "names are lower case, as for keys";
    EXPECT_EQ(PadButtonFromName("guide"), std::nullopt);
}

namespace {

/// SDL's virtual game controller, read through SdlGamepads as the window reads a real one.
class VirtualPad : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        // The driver has to be chosen before SDL_Init reads the variable. Offscreen needs no
        // display, and the last argument replaces a value that is already set.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        engine.GetLog().SetEchoToStderr(false);
        // Start comes before Plug, so the controller reaches pads through SDL's added event and
        // not as one already present.
        ASSERT_TRUE(pads.Start());
        Plug();
    }
    void TearDown() override {
        // A null joystick means that the test has already unplugged it.
        if (joystick != nullptr) {
            Unplug();
        }
    }

    void Plug() {
        // The result is a device index, or negative on failure. The handle opened from it belongs
        // to the test and serves to set the virtual state; pads opens the controller for itself
        // once Events() hands it the added event.
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        Events();
        ASSERT_EQ(pads.Count(), 1) << "the added controller is opened";
    }
    void Unplug() {
        // The index must be found before the handle is closed, since the lookup asks the handle
        // for its instance ID.
        const int index = DeviceIndex();
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(index);
    }
    // Device indexes can shift as controllers come and go, so the current one is found by
    // comparing instance IDs. Gives -1 if the controller is not attached.
    int DeviceIndex() {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(joystick)) {
                return i;
            }
        }
        return -1;
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis axis, int value) {
        // The cast expects a value within -32768 to 32767, the range of an SDL axis.
        SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value));
    }
    /// The pad events since the last call, as "down a", "up left", … in sorted order: within
    /// one update SDL reports a controller's changes in an order of its own.
    std::vector<std::string> Events() {
        // Pumping lets SDL notice the changed virtual state and queue its events. Next is drained
        // until empty because one change may give no pad event, as inside the dead zone, or two,
        // as when the stick swings from right to left.
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            pads.Handle(event);
        }
        std::vector<std::string> out;
        while (std::optional<WindowEvent> e = pads.Next()) {
            out.push_back(std::string(e->type == WindowEvent::Type::PadDown ? "down " : "up ") +
                          PadButtonName(e->pad));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Declared before pads, which takes its log: members are built in this order and destroyed in
    // reverse.
    Engine engine;
    SdlGamepads pads{engine.GetLog()};
    SDL_Joystick* joystick = nullptr;
};

using Said = std::vector<std::string>;

}  // namespace

TEST_F(VirtualPad, ButtonsAreOursAndTheStickPressesADirectionPastItsDeadZone) {
    // The steps build on each other: each one acts on the state the previous one left, so they
    // cannot be reordered or run alone.
    struct Step {
        const char* what;
        std::function<void(VirtualPad&)> act;
        Said expected;
    };
    // A direction needs a larger deflection to press than to stay pressed: 9000 does nothing,
    // 20000 presses right, and falling back to 12000 keeps it. Going from there to -32768 releases
    // right and presses left in one update.
    const Step steps[] = {
        {"A", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_A, true); }, {"down a"}},
        {"A again", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_A, false); }, {"up a"}},
        {"the shoulders and Start",
         [](VirtualPad& p) {
             p.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
             p.Button(SDL_CONTROLLER_BUTTON_START, true);
         },
         {"down leftshoulder", "down start"}},
        {"buttons we do not read",
         [](VirtualPad& p) {
             p.Button(SDL_CONTROLLER_BUTTON_GUIDE, true);
             p.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);
         },
         {}},
        {"a stick inside its dead zone",
         [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 9000); },
         {}},
        {"out of it",
         [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 20000); },
         {"down right"}},
        {"back a little: still pressed",
         [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 12000); },
         {}},
        {"straight across",
         [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768); },
         {"up right", "down left"}},
        {"up (SDL's y points down)",
         [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTY, -25000); },
         {"down up"}},
        {"the d-pad too",
         [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); },
         {}},
        {"the stick lets go, the d-pad holds on",
         [](VirtualPad& p) {
             // Centring both axes releases up but not left, because the d-pad still holds left. A
             // direction is released only when both of its sources have let go, which the next
             // step shows.
             p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
             p.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
         },
         {"up up"}},
        {"the d-pad lets go",
         [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false); },
         {"up left"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        Said expected = step.expected;
        // The expected events are written in a readable order, so they are sorted to match what
        // Events() returns.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Events(), expected);
    }
}

TEST_F(VirtualPad, UnpluggingLetsGoOfWhatItHeldAndPluggingInAgainWorks) {
    Button(SDL_CONTROLLER_BUTTON_B, true);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(Events(), (Said{"down b", "down down"}));
    Unplug();
    // Nothing was released on the controller itself: these releases come from its removal, so that
    // no button stays held without a pad.
    EXPECT_EQ(Events(), (Said{"up b", "up down"}));
    EXPECT_EQ(pads.Count(), 0);

    Plug();
    Button(SDL_CONTROLLER_BUTTON_Y, true);
    // Only the new press appears, so nothing carries over from the controller that was removed.
    EXPECT_EQ(Events(), (Said{"down y"}));
}

TEST_F(VirtualPad, AControllerPresentAtStartIsOpenedOnce) {
    // The fixture's controller is already attached here, so this instance has to find it in Start
    // and not through an event.
    SdlGamepads later(engine.GetLog());
    ASSERT_TRUE(later.Start());
    EXPECT_EQ(later.Count(), 1) << "opened at start";
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // For an added event SDL puts the device index in this field, not the instance ID.
    added.cdevice.which = DeviceIndex();
    EXPECT_TRUE(later.Handle(added));
    EXPECT_EQ(later.Count(), 1) << "SDL's report of it as added opens nothing more";

    Button(SDL_CONTROLLER_BUTTON_X, true);
    SDL_PumpEvents();
    SDL_Event event;
    // These events go to this instance alone; a controller opened twice could report the press
    // twice.
    while (SDL_PollEvent(&event) != 0) {
        later.Handle(event);
    }
    const std::optional<WindowEvent> pressed = later.Next();
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(pressed->type, WindowEvent::Type::PadDown);
    EXPECT_EQ(pressed->pad, PadButton::X);
    EXPECT_FALSE(later.Next().has_value()) << "one press, one event";
}
