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

    input.KeyDown(Key::Escape);  // auto-repeat of the held key
    engine.Step(0.016f);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));

    input.KeyUp(Key::Escape);
    engine.Step(0.016f);
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
    engine.Step(0.016f);
    EXPECT_FALSE(input.GetKeyUp(Key::Escape));
}

TEST(KeyInput, ATapBetweenTwoFramesStillReadsAsDownInTheNextOne) {
    Engine engine;
    Input& input = engine.System<Input>();
    bool seenInUpdate = false;
    engine.AddHook(Phase::Update, 0, [&] { seenInUpdate = input.GetKeyDown(Key::Escape); });

    input.KeyDown(Key::Escape);
    input.KeyUp(Key::Escape);
    engine.Step(0.016f);
    EXPECT_TRUE(seenInUpdate);
    EXPECT_FALSE(input.GetKey(Key::Escape));
    engine.Step(0.016f);
    EXPECT_FALSE(seenInUpdate);
}

TEST(KeyInput, EscapeAndTheAndroidBackKeyAreBothBack) {
    EXPECT_EQ(engine::backend::window::KeyFromSdl(SDLK_ESCAPE), Key::Escape);
    EXPECT_EQ(engine::backend::window::KeyFromSdl(SDLK_AC_BACK), Key::Escape);
    EXPECT_EQ(KeyFromName("back"), Key::Escape);
    EXPECT_EQ(engine::backend::window::KeyFromSdl(SDLK_z), std::nullopt);
}
