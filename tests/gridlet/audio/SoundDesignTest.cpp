/*
 * Checks the game's sound clips as sample data and the way the players are put into a scene. The
 * first tests measure length, peak level and the ends of the clips, reaching the effects through
 * an audio manager. The later ones add the audio objects to a root, step the engine until the
 * music clip has arrived, and then let a container scope inject the players and resolve them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "AudioTestDoubles.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/di/LifetimeScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "gridlet/audio/AudioManager.h"
#include "gridlet/audio/BackgroundMusicController.h"
#include "gridlet/audio/ButtonClickSound.h"
#include "gridlet/audio/GamePlayAudio.h"
#include "gridlet/content/SoundDesign.h"

namespace sound = gridlet::content::sound;
using gridlet::audio::AudioManager;
using gridlet::audio::AudionType;

namespace {

// Gives the largest distance from zero, so negative swings count as much as positive ones. A clip
// without samples gives 0.
float Peak(const engine::audio::AudioClip& clip) {
    float peak = 0;
    for (float s : clip.Samples()) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

TEST(SoundDesign, EffectsAreShortAudibleAndNeverClip) {
    engine::core::Engine engine;
    auto* object = engine.GetScene().CreateObject("Probe");
    auto* manager = object->AddComponent<AudioManager>(
        object->AddComponent<engine::audio::AudioSource>(), sound::EffectClips());
    for (int value = 0; value <= 10; ++value) {
        const auto& clip = *manager->GetClip(static_cast<AudionType>(value));
        EXPECT_GT(clip.Length(), 0.03) << clip.Name();
        EXPECT_LT(clip.Length(), 2.5) << clip.Name();
        // The lower bound catches a clip that is silent or too faint, and the upper one keeps some
        // room below the full scale of 1.0.
        EXPECT_GT(Peak(clip), 0.2f) << clip.Name();
        EXPECT_LE(Peak(clip), 0.9f) << clip.Name();
        // Every effect ends in silence: no click when it stops.
        EXPECT_LT(std::abs(clip.Samples().back()), 1e-3f) << clip.Name();
    }
}

// The holder's knock is the board's, softer: its gain holds although both are normalised.
TEST(SoundDesign, TheHolderKnockIsSofterThanTheBoardKnock) {
    engine::core::Engine engine;
    auto* object = engine.GetScene().CreateObject("Probe");
    auto* manager = object->AddComponent<AudioManager>(
        object->AddComponent<engine::audio::AudioSource>(), sound::EffectClips());
    const float board = Peak(*manager->GetClip(AudionType::InsertShapeToBoard));
    const float holder = Peak(*manager->GetClip(AudionType::InsertShapeToHolder));
    // The expected ratio is about 0.833. Had the holder's clip been scaled to the same peak as the
    // board's, the ratio would be 1 and the test would fail.
    EXPECT_NEAR(holder / board, 0.75f / 0.9f, 0.01f);
}

TEST(SoundDesign, TheMusicIsASixteenSecondLoopThatJoinsWithoutAJump) {
    const auto& music = *sound::MusicLoop();
    EXPECT_EQ(music.Channels(), 1);
    EXPECT_NEAR(music.Length(), 16.0, 0.01);
    EXPECT_LE(Peak(music), 0.9f);
    const auto& s = music.Samples();
    // When the clip loops, the last sample is followed by the first, so a large step between the
    // two would be heard as a click on each round.
    EXPECT_LT(std::abs(s.back() - s.front()), 0.05f);
}

TEST(SoundDesign, TheStartSceneGetsBothPlayersAndButtonsGetAClick) {
    engine::core::Engine engine;
    engine.GetLog().SetEchoToStderr(false);
    engine.System<engine::audio::AudioDevice>().SetSilent(true);
    auto* root = engine.GetScene().CreateObject("RootContainer");
    gridlet::content::AddAudio(*root);
    auto* effects = root->FindDeep("AudioManager");
    auto* music = root->FindDeep("BackgroundMusic");
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_NE(effects->GetComponent<AudioManager>(), nullptr);
    auto* musicSource = music->GetComponent<engine::audio::AudioSource>();
    ASSERT_NE(musicSource, nullptr);
    EXPECT_EQ(musicSource->Clip(), nullptr);  // it comes later, not at start-up
    // 61 steps of 1/60 s come to just over one second, by which time the clip has to be in place.
    for (int i = 0; i < 61; ++i) {
        engine.Step(1.f / 60);
    }
    EXPECT_EQ(musicSource->Clip(), sound::MusicLoop());
    EXPECT_TRUE(musicSource->Loop());
    // Each player needs its own source, because the music controller pauses its source and changes
    // the volume, which would also hit effects played through it.
    EXPECT_NE(effects->GetComponent<engine::audio::AudioSource>(), musicSource);

    auto* button = engine.GetScene().CreateObject("PlayButton");
    // The click sound needs a button that is already on the object. The same call goes through
    // once the component has been added.
    EXPECT_THROW(gridlet::content::AddClickSound(*button), std::invalid_argument);
    button->AddComponent<engine::ui::Button>();
    gridlet::content::AddClickSound(*button);
    EXPECT_NE(button->GetComponent<gridlet::audio::ButtonClickSound>(), nullptr);
}

TEST(SoundDesign, TheApplicationScopeInjectsThePlayersItFindsInTheStartScene) {
    // Declared before the engine and so destroyed after it, because the players in the scene are
    // still subscribed to these switches when the engine goes.
    gridlet::audio_test::Switches switches(true, true);
    engine::core::Engine engine;
    engine.GetLog().SetEchoToStderr(false);
    engine.System<engine::audio::AudioDevice>().SetSilent(true);
    auto* root = engine.GetScene().CreateObject("Canvas");
    // The players have to be in the scene before the scope is added, since the scope takes them
    // from there and does not create them.
    gridlet::content::AddAudio(*root);
    auto* scope =
        root->AddComponent<engine::di::LifetimeScope>([&](engine::di::ContainerBuilder& b) {
            // Registered under the interface, which is the type the players are built with.
            b.RegisterInstance<gridlet::persistence::ISettingsData>(&switches);
            gridlet::audio::RegisterAudio(b);
        });
    auto& container = *scope->GetContainer();
    auto& music = container.Resolve<gridlet::audio::BackgroundMusicController>();
    auto* musicSource = music.GetObject().GetComponent<engine::audio::AudioSource>();
    // The music arrives after start-up and still keeps the schedule counted from start.
    auto stepTo = [&](float seconds) {
        // The small margin absorbs rounding in the summed steps. At 1.44999 s the target of 1.45 s
        // counts as reached, where a plain comparison would take one step too many.
        while (engine.GetTime().TimeSinceStart() < seconds - 1e-4f) {
            engine.Step(0.01f);
        }
    };
    // Targets are times since the engine's start and not durations, so the second call adds about
    // 2.1 s to the first. At 1.45 s the music is still in its delay, and at 3.55 s the fade is
    // over, although the clip itself arrived late.
    stepTo(1.45f);
    EXPECT_TRUE(musicSource->IsPlaying());
    EXPECT_FLOAT_EQ(musicSource->Volume(), 0);
    stepTo(3.55f);
    EXPECT_FLOAT_EQ(musicSource->Volume(), music.MaxVolume());

    container.Resolve<gridlet::audio::IAudioManager>().Play(AudionType::Click, 1);
    auto* effectSource = root->FindDeep("AudioManager")->GetComponent<engine::audio::AudioSource>();
    // Shows that the interface resolved from the container leads to the manager in the scene, and
    // that its source received the request.
    EXPECT_EQ(effectSource->ActiveOneShotCount(), 1);
    // Only the interface is registered: nobody reaches past it.
    EXPECT_THROW(container.Resolve<AudioManager>(), std::exception);
}

}  // namespace
