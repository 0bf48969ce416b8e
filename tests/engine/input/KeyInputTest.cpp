/*
 * Checks how queued key events become the per-frame states that Input reports, and how SDL key
 * codes and script names lead to the same Key values. The frame tests drive an Engine without a
 * window: they queue events with KeyDown, KeyUp or KeyRepeat, run Step, and then read the state
 * that step left behind. Hooks registered on the engine read or consume a press from inside a
 * frame, where code in a later phase would see it.
 */
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/app/Input.h"
#include "engine/backend/window/SdlWindow.h"
#include "engine/core/Engine.h"

using namespace engine::app;
using namespace engine::core;

TEST(KeyInput, KeyDownLastsOneFrameAndHoldingDoesNotRepeatIt) {
    Engine engine;
    Input& input = engine.System<Input>();

    input.KeyDown(Key::Escape);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape)) << "queued keys wait for the input phase";
    engine.Step(0.016f);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));

    // A second KeyDown with no KeyUp between is not a new press: the key stays held, but its down
    // state ended with the earlier frame.
    input.KeyDown(Key::Escape);  // auto-repeat of the held key
    engine.Step(0.016f);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));

    input.KeyUp(Key::Escape);
    engine.Step(0.016f);
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
    // With nothing queued, this step only ends the up state, which lasts one frame just as the
    // down state does.
    engine.Step(0.016f);
    EXPECT_FALSE(input.GetKeyUp(Key::Escape));
}

TEST(KeyInput, ATapBetweenTwoFramesStillReadsAsDownInTheNextOne) {
    Engine engine;
    Input& input = engine.System<Input>();
    bool seenInUpdate = false;
    // The state is sampled inside Update because the tap is over by the time Step returns.
    engine.AddHook(Phase::Update, 0, [&] { seenInUpdate = input.GetKeyDown(Key::Escape); });

    input.KeyDown(Key::Escape);
    input.KeyUp(Key::Escape);
    engine.Step(0.016f);
    EXPECT_TRUE(seenInUpdate);
    EXPECT_FALSE(input.GetKey(Key::Escape));
    // The hook runs again and overwrites the flag, so a tap reported twice would show here.
    engine.Step(0.016f);
    EXPECT_FALSE(seenInUpdate);
}

TEST(KeyInput, EscapeAndTheAndroidBackKeyAreBothBack) {
    EXPECT_EQ(engine::backend::window::KeyFromSdl(SDLK_ESCAPE), Key::Escape);
    EXPECT_EQ(engine::backend::window::KeyFromSdl(SDLK_AC_BACK), Key::Escape);
    EXPECT_EQ(KeyFromName("back"), Key::Escape);
    EXPECT_EQ(engine::backend::window::KeyFromSdl(SDLK_z), std::nullopt);
}

TEST(KeyInput, TheGameKeysFromTheKeyboardAndFromScriptNames) {
    struct Case {
        int sdl;
        // Modifiers matter for one case: slash with left shift is Question, while the same key
        // code with no modifier gives no key at all.
        int modifiers;
        const char* name;
        Key key;
    };
    const Case cases[] = {
        {SDLK_RETURN, 0, "return", Key::Enter},
        {SDLK_KP_ENTER, 0, "enter", Key::Enter},
        {SDLK_1, 0, "1", Key::Digit1},
        {SDLK_4, 0, "4", Key::Digit4},
        {SDLK_h, 0, "h", Key::H},
        {SDLK_s, 0, "s", Key::S},
        {SDLK_TAB, 0, "tab", Key::Tab},
        {SDLK_RIGHT, 0, "right", Key::Right},
        {SDLK_UP, 0, "up", Key::Up},
        {SDLK_F1, 0, "f1", Key::F1},
        {SDLK_F2, 0, "f2", Key::F2},
        {SDLK_SLASH, KMOD_LSHIFT, "?", Key::Question},
        {SDLK_QUESTION, 0, "question", Key::Question},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::backend::window::KeyFromSdl(c.sdl, c.modifiers), c.key);
        EXPECT_EQ(KeyFromName(c.name), c.key);
    }
    EXPECT_EQ(engine::backend::window::KeyFromSdl(SDLK_SLASH, 0), std::nullopt)
        << "a plain slash is no key of ours";
}

TEST(KeyInput, AutoRepeatIsAPressForMovingKeysOnlyAndConsumingHidesAPress) {
    Engine engine;
    Input& input = engine.System<Input>();
    input.KeyDown(Key::Right);
    engine.Step(0.016f);
    // A repeat arrives by its own call and shows in GetKeyPressed for one frame, without raising
    // GetKeyDown again.
    input.KeyRepeat(Key::Right);
    engine.Step(0.016f);
    EXPECT_FALSE(input.GetKeyDown(Key::Right));
    EXPECT_TRUE(input.GetKeyPressed(Key::Right));
    engine.Step(0.016f);
    EXPECT_FALSE(input.GetKeyPressed(Key::Right));

    // Starts as true so that the test fails if the Update hook never runs.
    bool seenLater = true;
    engine.AddHook(Phase::Input, engine::app::order::kKeyInput,
                   [&] { input.ConsumeKeyDown(Key::Escape); });
    engine.AddHook(Phase::Update, 0, [&] { seenLater = input.GetKeyDown(Key::Escape); });
    input.KeyDown(Key::Escape);
    engine.Step(0.016f);
    EXPECT_FALSE(seenLater);
}
