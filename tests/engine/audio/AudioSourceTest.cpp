/*
 * Drives an AudioSource on a scene object through a whole engine and checks the outcome both on
 * the source and on the device that holds its voices. The source starts, pauses and stops sounds;
 * the device lists each as a voice with a volume and a paused flag; stepping the engine is what
 * moves playback on. One source can hold a voice for its clip beside several one-shots, and the
 * tests keep the two apart: IsPlaying speaks for the clip, ActiveOneShotCount for the rest.
 * Expected times follow from frames of 1/60 s against clip lengths in seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

using namespace engine;
using audio::AudioDevice;
using audio::AudioSource;
using audio_test::Clip;
using audio_test::CountLog;
using audio_test::Frames;

namespace {

/// A source on a scene object, on the null output, so that sounds end with the frames.
class AudioSourcePlayback : public ::testing::Test {
  protected:
    core::Engine engine;
    // Must stay below `engine`: members are initialised in the order they are declared, and this
    // reference is taken from the engine.
    AudioDevice& device = engine.System<AudioDevice>();
    scene::SceneObject* object = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override {
        engine.GetLog().SetEchoToStderr(false);
        device.SetSilent(true);
        object = engine.GetScene().CreateObject("Speaker");
        source = object->AddComponent<AudioSource>();
    }

    // Sorted from quiet to loud, so that expectations do not depend on the order in which the
    // device lists its voices.
    std::vector<float> Volumes() const {
        std::vector<float> volumes;
        for (const auto& v : device.ActiveVoices()) {
            volumes.push_back(v.volume);
        }
        std::sort(volumes.begin(), volumes.end());
        return volumes;
    }
    // An empty list counts as not paused; std::all_of alone would return true for it and hide
    // voices that had been dropped.
    bool AllPaused() const {
        const auto voices = device.ActiveVoices();
        return !voices.empty() &&
               std::all_of(voices.begin(), voices.end(), [](const auto& v) { return v.paused; });
    }
};

}  // namespace

TEST_F(AudioSourcePlayback, OneShotsOverlapInTheSameFrameAndTheLoopedClipKeepsPlaying) {
    source->SetClip(Clip("music", 0.5));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip("click", 0.1));
    source->PlayOneShot(Clip("click", 0.1));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->ActiveOneShotCount(), 2);

    // A click of 0.1 s lasts 6 frames, so 9 are enough to end both.
    Frames(engine, 9);  // 0.15 s
    EXPECT_EQ(source->ActiveOneShotCount(), 0);
    // The total is now 69 frames, or 1.15 s: more than twice the 0.5 s clip, so only looping can
    // still keep it going.
    Frames(engine, 60);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourcePlayback, OneShotsAloneDoNotCountAsPlayingTheClip) {
    source->SetClip(Clip("clip", 1));
    source->PlayOneShot(Clip("click", 0.1));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->ActiveOneShotCount(), 1);

    source->SetLoop(false);
    source->Play();
    // 70 frames are about 1.17 s, just past the clip's 1 s.
    Frames(engine, 70);
    EXPECT_FALSE(source->IsPlaying());  // an unlooped clip ends
}

TEST_F(AudioSourcePlayback, VolumeAndMuteReachEverythingItIsPlaying) {
    source->SetVolume(0.5f);
    source->SetClip(Clip("music", 1));
    source->Play();
    // A one-shot's own volume is multiplied by the source's: 0.6 * 0.5 = 0.3, next to 0.5 for the
    // clip.
    source->PlayOneShot(Clip("click", 1), 0.6f);
    EXPECT_EQ(Volumes(), (std::vector<float>{0.3f, 0.5f}));

    // The one-shot keeps its own 0.6 when the source's volume changes, so it goes to 0.6 and not
    // to 1.
    source->SetVolume(1);
    EXPECT_EQ(Volumes(), (std::vector<float>{0.6f, 1.f}));
    source->SetMute(true);
    EXPECT_EQ(Volumes(), (std::vector<float>{0.f, 0.f}));
    EXPECT_TRUE(source->IsPlaying());  // muted, not stopped
    // A sound started under mute still gets a voice, at volume 0, and comes up to its full 1 when
    // the mute is lifted.
    source->PlayOneShot(Clip("click", 1));
    EXPECT_EQ(Volumes(), (std::vector<float>{0.f, 0.f, 0.f}));
    source->SetMute(false);
    EXPECT_EQ(Volumes(), (std::vector<float>{0.6f, 1.f, 1.f}));

    // Volumes outside 0 to 1 are clamped to the nearer end: 3 becomes 1 and -1 becomes 0.
    source->SetVolume(3);
    EXPECT_EQ(source->Volume(), 1.f);
    source->SetVolume(-1);
    EXPECT_EQ(source->Volume(), 0.f);
}

TEST_F(AudioSourcePlayback, PauseAndUnPauseHoldEverythingAndStopCutsOneShotsToo) {
    source->SetClip(Clip("music", 0.3));
    source->Play();
    source->PlayOneShot(Clip("click", 0.3));
    source->Pause();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(AllPaused());
    // 1 s passes, over three times the length of either sound, and both voices remain: paused
    // sounds do not advance.
    Frames(engine, 60);
    EXPECT_EQ(device.ActiveVoiceCount(), 2);

    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->ActiveOneShotCount(), 1);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
}

TEST_F(AudioSourcePlayback, PlayRestartsTheClipAndAnotherClipStopsIt) {
    source->SetClip(Clip("music", 0.5));
    source->Play();
    Frames(engine, 20);
    source->Play();
    EXPECT_EQ(device.ActiveVoiceCount(), 1);
    Frames(engine, 20);  // 0.33 s after the restart, 0.67 s after the first start
    EXPECT_TRUE(source->IsPlaying());

    // A different clip ends the voice of the old one and does not start by itself; that takes
    // another Play.
    source->SetClip(Clip("other", 0.5));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
}

TEST_F(AudioSourcePlayback, ADisabledSourceStopsAndRefusesToPlayWithAWarning) {
    source->SetClip(Clip("music", 1));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip("click", 1));
    source->SetEnabled(false);
    EXPECT_EQ(device.ActiveVoiceCount(), 0);

    // Each refused call logs its own warning with the object's name, hence the count of 2 below.
    source->Play();
    source->PlayOneShot(Clip("click", 1));
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
    EXPECT_EQ(CountLog(engine, core::LogType::Warning, "'Speaker' ignored"), 2);

    source->SetEnabled(true);
    // The source is enabled again here, so it is the inactive object alone that keeps Play from
    // starting a voice.
    object->SetActive(false);
    source->Play();
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
    object->SetActive(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourcePlayback, PlayingWithoutAClipIsReported) {
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_EQ(CountLog(engine, core::LogType::Warning, "no clip"), 2);
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
}

TEST_F(AudioSourcePlayback, DestroyingAPlayingSourceStopsItsSoundsAndLetsTheirClipsGo) {
    // A weak pointer watches the clip without keeping it alive. The inner block and the move give
    // up the test's own reference, so whether it expires depends on the audio side alone.
    std::weak_ptr<audio::AudioClip> oneShot;
    {
        auto click = Clip("click", 5);
        oneShot = click;
        source->PlayOneShot(std::move(click));
    }
    source->SetClip(Clip("music", 5));
    source->Play();
    ASSERT_FALSE(oneShot.expired());  // the device keeps a playing clip alive

    engine.GetScene().Destroy(object);
    EXPECT_EQ(device.ActiveVoiceCount(), 2);  // destruction waits for the end of the frame
    Frames(engine, 1);
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
    EXPECT_TRUE(oneShot.expired());
}

TEST_F(AudioSourcePlayback, TearingDownTheEngineWithSoundsPlayingIsClean) {
    auto second = engine.GetScene().CreateObject("Second")->AddComponent<AudioSource>();
    source->SetClip(Clip("music", 5));
    source->SetLoop(true);
    source->Play();
    second->PlayOneShot(Clip("click", 5));
    EXPECT_EQ(device.ActiveVoiceCount(), 2);
    // The fixture's engine goes now: the scene's sources stop before the device closes.
}
