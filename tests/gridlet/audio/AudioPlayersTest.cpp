/*
 * Runs the effect player and the music player in a real engine with a silent device, and checks
 * what sounds, how loud, and how both follow the sound and music switches. The fixture builds one
 * player at a time on its own object, then tests change the switches, step the engine and read the
 * audio source or the active voices. A player subscribes to the switches it was built with, so
 * these must outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "AudioTestDoubles.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "gridlet/audio/AudioManager.h"
#include "gridlet/audio/BackgroundMusicController.h"
#include "gridlet/content/SoundDesign.h"

using gridlet::audio::AudioManager;
using gridlet::audio::AudionType;
using gridlet::audio::BackgroundMusicController;
using gridlet::audio_test::Switches;

namespace {

/// A player on its own object, on the null output that still tracks playback, injected after
/// it was enabled as the start scene does it.
class AudioPlayers : public ::testing::Test {
  protected:
    AudioPlayers() {
        engine.GetLog().SetEchoToStderr(false);
        device.SetSilent(true);
    }

    AudioManager& Effects(bool soundOn) {
        // Fresh switches replace those of an earlier call, so a player still subscribed to the old
        // ones has to be destroyed first.
        switches = std::make_unique<Switches>(soundOn, true);
        auto* object = engine.GetScene().CreateObject("AudioManager");
        source = object->AddComponent<engine::audio::AudioSource>();
        auto* manager =
            object->AddComponent<AudioManager>(source, gridlet::content::sound::EffectClips());
        manager->Build(*switches);
        return *manager;
    }

    // With clipReady false the controller starts without a clip, and the test hands one over later
    // through SetMusic.
    BackgroundMusicController& Music(bool musicOn, bool clipReady = true) {
        switches = std::make_unique<Switches>(true, musicOn);
        auto* object = engine.GetScene().CreateObject("BackgroundMusic");
        source = object->AddComponent<engine::audio::AudioSource>();
        auto* music = object->AddComponent<BackgroundMusicController>(
            clipReady ? gridlet::content::sound::MusicLoop() : nullptr, source, kMax);
        music->Build(*switches);
        return *music;
    }

    // Sorted, so that a comparison does not depend on the order in which the device lists its
    // voices. A clip sounding twice is listed twice, and paused voices are left out.
    std::vector<std::string> SoundingClips() const {
        std::vector<std::string> names;
        for (const auto& voice : device.ActiveVoices()) {
            if (!voice.paused) {
                names.push_back(voice.clip);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Advances in steps of 10 ms, so delays and fades run as they do over many frames. Adding a
    // half rounds to the nearest step: 1.45 gives 145 steps even if the float product lands just
    // below that.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5f); ++i) {
            engine.Step(0.01f);
        }
    }

    static constexpr float kMax = 0.4f;
    // Before the engine: the players unsubscribe from it when the scene goes.
    std::unique_ptr<Switches> switches;
    // Members are destroyed in reverse order, so the scene goes while the switches above still
    // exist. The device reference below in turn needs the engine to be built already.
    engine::core::Engine engine;
    engine::audio::AudioDevice& device = engine.System<engine::audio::AudioDevice>();
    engine::audio::AudioSource* source = nullptr;
};

TEST_F(AudioPlayers, EveryEffectHasItsOwnClipAndOutOfRangeNamesTheParameter) {
    AudioManager& manager = Effects(true);
    std::vector<const engine::audio::AudioClip*> seen;
    for (int value = 0; value <= 10; ++value) {
        const auto& clip = manager.GetClip(static_cast<AudionType>(value));
        ASSERT_NE(clip, nullptr) << value;
        // Compares addresses and not names, so two effects that share one clip object fail here.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), clip.get()), 0) << value;
        seen.push_back(clip.get());
    }
    EXPECT_EQ(manager.GetClip(AudionType::SingleLineDrop)->Name(), "DestroyBoard");
    // The nearest values outside the valid range of 0 to 10, one on each side.
    for (int bad : {-1, 11}) {
        try {
            manager.Play(static_cast<AudionType>(bad), 1);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("audionType"), std::string::npos);
        }
    }
}

TEST_F(AudioPlayers, RequestsInOneFrameOverlapAtTheirVolume) {
    AudioManager& manager = Effects(true);
    manager.Play(AudionType::SelectShape, 0.6f);
    manager.Play(AudionType::SelectShape, 0.6f);
    manager.Play(AudionType::Combo, 1.0f);
    // Equal requests are not merged: the same effect asked for twice in a frame sounds as two
    // voices.
    EXPECT_EQ(source->ActiveOneShotCount(), 3);
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"Combo", "SelectShape", "SelectShape"}));
    for (const auto& voice : device.ActiveVoices()) {
        EXPECT_FLOAT_EQ(voice.volume, voice.clip == "Combo" ? 1.0f : 0.6f);
    }
}

TEST_F(AudioPlayers, TheSoundSwitchSilencesRequestsAndCutsWhatSounds) {
    AudioManager& manager = Effects(true);
    manager.Play(AudionType::InGameNewBest, 1);
    manager.Play(AudionType::Streak, 1);
    // No engine step follows before the check, so the cut has to happen within the switch's own
    // notification.
    switches->SetIsSoundOn(false);
    EXPECT_EQ(device.ActiveVoiceCount(), 0);

    manager.Play(AudionType::Click, 1);
    EXPECT_EQ(device.ActiveVoiceCount(), 0);

    // Switching on again plays nothing by itself, and later requests sound.
    switches->SetIsSoundOn(true);
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
    manager.Play(AudionType::Click, 1);
    EXPECT_EQ(SoundingClips(), std::vector<std::string>{"ButtonClick"});
}

TEST_F(AudioPlayers, ADisabledManagerNoLongerFollowsTheSwitchAndReEnablingSubscribesOnce) {
    AudioManager& manager = Effects(true);
    manager.SetEnabled(false);
    switches->SetIsSoundOn(false);  // not heard: nothing to cut, nothing must fail
    switches->SetIsSoundOn(true);
    // Enabling has to subscribe again, or the switch-off below would leave the click sounding.
    manager.SetEnabled(true);
    manager.Play(AudionType::Click, 1);
    switches->SetIsSoundOn(false);
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
}

TEST_F(AudioPlayers, MusicFadesInFromSilenceAfterADelay) {
    Music(true);
    // The clip already runs during the delay, only at volume zero; the delay holds back the fade
    // and not the playback.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->Clip(), gridlet::content::sound::MusicLoop());
    EXPECT_FLOAT_EQ(source->Volume(), 0);
    // The three checks fall at 1.45 s, 2.45 s and 3.51 s after the start: still in the delay,
    // inside the ramp, and past its end. A change to the delay or the fade length has to move
    // these times too.
    Seconds(1.45f);
    EXPECT_FLOAT_EQ(source->Volume(), 0);
    Seconds(1.0f);  // halfway through the fade
    EXPECT_GT(source->Volume(), 0.1f);
    EXPECT_LT(source->Volume(), kMax);
    Seconds(1.06f);
    EXPECT_FLOAT_EQ(source->Volume(), kMax);
    Seconds(5);
    EXPECT_FLOAT_EQ(source->Volume(), kMax);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioPlayers, MusicSwitchedOffPausesAndOnAgainPlaysAtOnceWithoutAFade) {
    Music(true);
    // Long enough for the fade-in to be over, so that full volume right after the resume shows
    // that no new fade began.
    Seconds(4);
    switches->SetIsMusicOn(false);
    EXPECT_TRUE(source->IsPaused());
    Seconds(1);
    switches->SetIsMusicOn(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), kMax);
    Seconds(2);
    EXPECT_FLOAT_EQ(source->Volume(), kMax);
}

TEST_F(AudioPlayers, MusicOffAtStartStaysQuietThenPlaysAtTheConfiguredMaximum) {
    Music(false);
    // Neither zero nor the maximum, so the check after switching on proves that the controller
    // sets the volume itself and does not keep what it finds.
    source->SetVolume(0.7f);
    Seconds(4);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
    switches->SetIsMusicOn(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), kMax);
    Seconds(4);
    EXPECT_FLOAT_EQ(source->Volume(), kMax);
}

TEST_F(AudioPlayers, MusicArrivingLateStartsAsTheSwitchAskedMeanwhile) {
    // Each row gives the switch at the start, the changes made while no clip is there, and the
    // state expected once it arrives. In the fourth row the music was off at the start, so no
    // fade-in was asked for and it plays at the maximum at once.
    struct Case {
        bool onAtStart;
        std::vector<bool> switchedTo;
        bool playing;
        float volumeAtArrival;  // a fade-in starts from 0; a plain start plays at the maximum
    };
    // Off and on again keeps the fade-in asked for at the start.
    const Case cases[] = {
        {true, {}, true, 0},         {true, {true}, true, 0},    {true, {false, true}, true, 0},
        {false, {true}, true, kMax}, {true, {false}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onAtStart << " then " << c.switchedTo.size());
        BackgroundMusicController& music = Music(c.onAtStart, false);
        for (bool on : c.switchedTo) {
            switches->SetIsMusicOn(on);
        }
        // Without a clip nothing may sound, whatever the switch says; the controller only
        // remembers what was asked.
        EXPECT_EQ(device.ActiveVoiceCount(), 0);
        music.SetMusic(gridlet::content::sound::MusicLoop());
        EXPECT_EQ(source->IsPlaying(), c.playing);
        EXPECT_TRUE(source->Loop());
        // The last case stays silent, so its -1 is never compared.
        if (c.playing) {
            EXPECT_FLOAT_EQ(source->Volume(), c.volumeAtArrival);
        }
        // Only the fade-in cases need time to pass. No time went by before the clip came, so 3.6 s
        // covers the whole delay and fade.
        if (c.volumeAtArrival == 0) {
            Seconds(3.6f);
            EXPECT_FLOAT_EQ(source->Volume(), kMax);
        }
        // Before Music() replaces the switches it listens to.
        engine.GetScene().DestroyImmediate(&music.GetObject());
    }
}

TEST_F(AudioPlayers, DisablingTheMusicKeepsItPlayingButStopsFollowingTheSwitch) {
    BackgroundMusicController& music = Music(true);
    Seconds(4);
    // Disabling ends the subscription but leaves the source alone, so the switch-off below goes
    // unheard and the music plays on.
    music.SetEnabled(false);
    EXPECT_TRUE(source->IsPlaying());
    switches->SetIsMusicOn(false);
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
