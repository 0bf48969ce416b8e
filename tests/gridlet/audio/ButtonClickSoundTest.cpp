/*
 * Checks that a button's click reaches the audio manager only while the sound component is
 * enabled, by firing the click event before, during and after a disabled spell.
 */
#include <gtest/gtest.h>

#include "AudioTestDoubles.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "gridlet/audio/ButtonClickSound.h"

using gridlet::audio::AudionType;
using gridlet::audio::ButtonClickSound;

namespace {

TEST(ButtonClickSoundTest, ClicksOnlyWhileEnabled) {
    engine::core::Engine engine;
    engine.GetLog().SetEchoToStderr(false);
    auto* object = engine.GetScene().CreateObject("Button");
    auto* button = object->AddComponent<engine::ui::Button>();
    auto* click = object->AddComponent<ButtonClickSound>(button);
    gridlet::audio_test::RecordingAudioManager audio;
    click->Build(audio);

    button->OnClick().Invoke();
    click->SetEnabled(false);
    button->OnClick().Invoke();
    click->SetEnabled(true);
    button->OnClick().Invoke();
    // Three clicks with the middle one muted leave two requests. A third entry would mean that
    // disabling did not unsubscribe or that enabling subscribed twice.
    ASSERT_EQ(audio.played.size(), 2u);
    EXPECT_EQ(audio.played[0], std::make_pair(AudionType::Click, 1.0f));
    // Enabling and disabling leaves the button's other listeners alone.
    EXPECT_EQ(button->OnClick().ListenerCount(), 1);
}

}  // namespace
