/*
 * Exercises the slide and fade of dialogs and alerts, and the switches that follow the settings,
 * on a bare engine with a single canvas. Time moves only through fixed steps of 0.01 s, so a check
 * can sit just before and just after the moment an animation should end. The closing tests keep
 * the returned task, which tells when the slide-out is over. For the switches, an observer links
 * fake settings to two toggles, and the pivot of the knob shows whether a change was immediate or
 * animated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "gridlet/platform/ToggleController.h"
#include "gridlet/screens/DialogAnimation.h"
#include "gridlet/screens/SettingsDataObserver.h"

using namespace gridlet;
using engine::scene::SceneObject;

namespace {

class DialogParts : public ::testing::Test {
  protected:
    DialogParts() {
        engine.GetLog().SetEchoToStderr(false);
        canvas->AddComponent<engine::ui::Canvas>();
    }
    // Adding 0.5 before the cut to int rounds to the nearest step, so a product just below a whole
    // number loses none: 0.55 s gives 55 steps.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5f); ++i) {
            engine.Step(0.01f);
        }
    }

    // Has to stay declared before canvas, whose initializer already uses the engine's scene.
    engine::core::Engine engine;
    SceneObject* canvas = engine.GetScene().CreateObject("Canvas");
};

TEST_F(DialogParts, DialogContentEntersFromTheLeftAndLeavesToTheRightAsTheVeilComesAndGoes) {
    SceneObject* root = canvas->CreateChild("Dialog");
    auto* veil = root->CreateChild("Background")->AddComponent<engine::ui::Image>();
    veil->SetColor({0.1f, 0.2f, 0.1f, 0.6f});
    auto& content = root->CreateChild("Content")->Transform();
    // Building the component already sets the closed state: the veil's alpha drops to 0 while its
    // other colour channels stay, and the content moves to x = -500.
    auto* animation = root->AddComponent<screens::DialogAnimationComponent>(veil, &content);
    EXPECT_FLOAT_EQ(veil->Alpha(), 0);
    EXPECT_FLOAT_EQ(veil->GetColor().g, 0.2f);
    EXPECT_EQ(content.LocalPosition(), (engine::Vector3{-500, 0, 0}));

    animation->PerformOpenAnimation();
    Seconds(0.5f);
    EXPECT_GT(content.LocalPosition().x, -500);
    EXPECT_LT(content.LocalPosition().x, 0);
    // Together with the 0.5 s above this makes 1.05 s, just past the default duration of one
    // second.
    Seconds(0.55f);
    // The veil returns to the alpha its image had when the component was created, 0.6 here, and
    // not to full opacity.
    EXPECT_FLOAT_EQ(veil->Alpha(), 0.6f);
    EXPECT_FLOAT_EQ(content.LocalPosition().x, 0);

    engine::async::Task<> close = animation->PerformCloseAnimation();
    // The two waits bracket the end: unfinished at 0.95 s, done at 1.05 s.
    Seconds(0.95f);
    EXPECT_FALSE(close.IsDone());
    Seconds(0.1f);
    EXPECT_TRUE(close.IsDone());
    EXPECT_FLOAT_EQ(veil->Alpha(), 0);
    EXPECT_FLOAT_EQ(content.LocalPosition().x, 500);
}

TEST_F(DialogParts, DialogClosedWhileOpeningEndsWhereTheCloseGoes) {
    SceneObject* root = canvas->CreateChild("Dialog");
    auto* veil = root->CreateChild("Background")->AddComponent<engine::ui::Image>();
    auto& content = root->CreateChild("Content")->Transform();
    // Opening takes 1 s and closing 0.5 s, so that the close can end before the interrupted
    // opening would have.
    auto* animation =
        root->AddComponent<screens::DialogAnimationComponent>(veil, &content, 1.f, 0.5f);
    animation->PerformOpenAnimation();
    Seconds(0.3f);
    engine::async::Task<> close = animation->PerformCloseAnimation();
    Seconds(0.6f);
    EXPECT_TRUE(close.IsDone());
    EXPECT_FLOAT_EQ(veil->Alpha(), 0);
    EXPECT_FLOAT_EQ(content.LocalPosition().x, 500);
    // Only 0.9 s have passed since the opening began, so its tweens would still be running had the
    // close not stopped them.
    EXPECT_EQ(engine::tween::Manager().ActiveCount(), 0u);
}

TEST_F(DialogParts, DialogDestroyedDuringItsCloseEndsTheWaitQuietly) {
    SceneObject* root = canvas->CreateChild("Dialog");
    auto* veil = root->CreateChild("Background")->AddComponent<engine::ui::Image>();
    auto* animation = root->AddComponent<screens::DialogAnimationComponent>(
        veil, &root->CreateChild("Content")->Transform());
    animation->PerformOpenAnimation();
    engine::async::Task<> close = animation->PerformCloseAnimation();
    Seconds(0.2f);
    // Destroyed 0.2 s into a close of one second. The task must still complete, or whoever awaits
    // it would wait forever.
    engine.GetScene().Destroy(root);
    Seconds(0.05f);
    EXPECT_TRUE(close.IsDone());
}

TEST_F(DialogParts, AlertContentEntersFromTheRightAndLeavesToTheLeft) {
    auto& content = canvas->CreateChild("Content")->Transform();
    // An alert has no veil and mirrors the dialog: it starts at x = 500 and leaves towards -500.
    auto* alert = canvas->AddComponent<screens::AlertAnimationComponent>(&content, 0.5f, 0.5f);
    EXPECT_EQ(content.LocalPosition(), (engine::Vector3{500, 0, 0}));
    alert->PerformOpenAnimation();
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(content.LocalPosition().x, 0);
    engine::async::Task<> close = alert->PerformCloseAnimation();
    Seconds(0.45f);
    EXPECT_FALSE(close.IsDone());
    Seconds(0.1f);
    EXPECT_TRUE(close.IsDone());
    EXPECT_FLOAT_EQ(content.LocalPosition().x, -500);
}

// Two stored switches and their views.
class FakeSettings final : public persistence::ISettingsData {
  public:
    // The setters write to the same variables that the accessors hand out, so subscribers hear of
    // a change made either way.
    void SetIsSoundOn(bool isOn) override { sound.SetValue(isOn); }
    void SetIsMusicOn(bool isOn) override { music.SetValue(isOn); }
    common::IVariable<bool>& SoundOnVariable() override { return sound; }
    common::IVariable<bool>& MusicOnVariable() override { return music; }
    // The two start with different values, so an observer that mixed up sound and music would show
    // it.
    common::Variable<bool> sound{true};
    common::Variable<bool> music{false};
};

class Switches : public DialogParts {
  protected:
    // The knob must be called "Circle", since KnobX finds it by that name.
    platform::ToggleController* MakeToggle(const char* name) {
        SceneObject* root = canvas->CreateChild(name);
        auto* off = root->CreateChild("BackgroundOff")->AddComponent<engine::ui::Image>();
        return root->AddComponent<platform::ToggleController>(
            off, &root->CreateChild("Circle")->Transform());
    }
    // The knob's place is read from its pivot: 0.15 when on, 0.85 when off.
    static float KnobX(platform::ToggleController* toggle) {
        return toggle->GetObject().Find("Circle")->Transform().Pivot().x;
    }

    FakeSettings settings;
    // These initializers use canvas, which exists by now because the base class is built first.
    platform::ToggleController* musicToggle = MakeToggle("Music");
    platform::ToggleController* soundToggle = MakeToggle("Sound");
};

TEST_F(Switches, OpenShowsTheStoredStateAtOnceThenEveryChangeAnimates) {
    screens::SettingsDataObserver observer(*musicToggle, *soundToggle, settings);
    observer.FillByDefault();
    observer.Enable();
    EXPECT_TRUE(soundToggle->m_IsOn());
    EXPECT_FALSE(musicToggle->m_IsOn());
    EXPECT_FLOAT_EQ(KnobX(soundToggle), 0.15f);
    EXPECT_FLOAT_EQ(KnobX(musicToggle), 0.85f);
    // No tween is running, so the knobs were placed at once and did not merely start moving.
    EXPECT_EQ(engine::tween::Manager().ActiveCount(), 0u);

    // Pressing the sound button twice: each change of the setting slides the knob.
    for (const bool expected : {false, true}) {
        // Sound starts on, so the first round turns it off and the second turns it on again.
        settings.SetIsSoundOn(!settings.sound.Value());
        EXPECT_EQ(soundToggle->m_IsOn(), expected);
        // After 0.15 s the knob is still between its ends; after 0.35 s in all it has arrived.
        Seconds(0.15f);
        EXPECT_GT(KnobX(soundToggle), 0.2f);
        EXPECT_LT(KnobX(soundToggle), 0.8f);
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(KnobX(soundToggle), expected ? 0.15f : 0.85f);
    }
    EXPECT_FALSE(musicToggle->m_IsOn());
}

TEST_F(Switches, DisabledObserverNoLongerFollowsTheSettings) {
    {
        screens::SettingsDataObserver observer(*musicToggle, *soundToggle, settings);
        observer.Enable();
        observer.Enable();  // subscribes once
        settings.SetIsMusicOn(true);
        EXPECT_TRUE(musicToggle->m_IsOn());
        observer.Disable();
        settings.SetIsMusicOn(false);
        // The toggle keeps the state it had when the observer was disabled, though the setting is
        // off again.
        EXPECT_TRUE(musicToggle->m_IsOn());
        // Enabled once more so that the observer is destroyed while subscribed; its destructor
        // then has to end the subscription.
        observer.Enable();
    }
    // Gone with its dialog: the settings call nobody.
    engine.GetScene().Destroy(&musicToggle->GetObject());
    Seconds(0.01f);
    // A subscription left behind would now call into a destroyed observer and toggle.
    settings.SetIsMusicOn(true);
    EXPECT_EQ(settings.music.Value(), true);
}

}  // namespace
