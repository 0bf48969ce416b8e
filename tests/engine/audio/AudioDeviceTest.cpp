#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

using namespace engine;
using audio::AudioDevice;
using audio_test::Clip;
using audio_test::CountLog;
using audio_test::Frames;

namespace {

/// The null path: playback state advances with the engine's frames.
class AudioDeviceSilent : public ::testing::Test {
  protected:
    core::Engine engine;
    AudioDevice& device = engine.System<AudioDevice>();
    void SetUp() override {
        engine.GetLog().SetEchoToStderr(false);
        device.SetSilent(true);
    }
};

/// The real mixer on SDL's dummy driver. Sounds end in wall-clock time there, so these tests
/// use loops and clips far longer than any test run.
class AudioDeviceMixer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    core::Engine engine;
    AudioDevice& device = engine.System<AudioDevice>();
    void SetUp() override {
        engine.GetLog().SetEchoToStderr(false);
        device.Open();
        if (device.GetMode() != AudioDevice::Mode::Mixer) {
            GTEST_SKIP() << "SDL's dummy audio driver is not available";
        }
    }
};

}  // namespace

TEST_F(AudioDeviceSilent, OneShotsOverlapAndEndAfterTheirLengthWhileALoopGoesOn) {
    const auto shortClip = Clip("short", 0.25);
    const auto a = device.Play(shortClip, 1, false);
    const auto b = device.Play(shortClip, 1, false);
    const auto loop = device.Play(Clip("loop", 0.1), 1, true);
    ASSERT_TRUE(a && b && loop);
    EXPECT_NE(a.slot, b.slot);
    EXPECT_EQ(device.ActiveVoiceCount(), 3);

    Frames(engine, 12);  // 0.2 s
    EXPECT_TRUE(device.IsPlaying(a) && device.IsPlaying(b));
    Frames(engine, 6);  // 0.3 s
    EXPECT_FALSE(device.IsActive(a) || device.IsActive(b));
    EXPECT_TRUE(device.IsPlaying(loop));
    EXPECT_EQ(device.ActiveVoiceCount(), 1);
}

TEST_F(AudioDeviceSilent, PauseHoldsTheSoundAndStopEndsItAtOnce) {
    const auto paused = device.Play(Clip("a", 0.25), 1, false);
    const auto stopped = device.Play(Clip("b", 0.25), 1, false);
    device.Pause(paused);
    device.Stop(stopped);
    EXPECT_FALSE(device.IsActive(stopped));
    Frames(engine, 60);
    EXPECT_TRUE(device.IsPaused(paused));
    EXPECT_FALSE(device.IsPlaying(paused));

    device.Resume(paused);
    EXPECT_TRUE(device.IsPlaying(paused));
    Frames(engine, 10);
    EXPECT_TRUE(device.IsPlaying(paused));  // resumed where it stopped, not ended
    Frames(engine, 10);
    EXPECT_FALSE(device.IsActive(paused));
}

TEST_F(AudioDeviceSilent, AStaleVoiceCannotTouchTheNextSoundOnItsChannel) {
    const auto old = device.Play(Clip("old", 0.05), 1, false);
    Frames(engine, 5);
    ASSERT_FALSE(device.IsActive(old));
    const auto next = device.Play(Clip("next", 1), 0.5f, false);
    ASSERT_EQ(next.slot, old.slot);  // the freed channel is reused

    device.Pause(old);
    device.SetVolume(old, 0);
    device.Stop(old);
    EXPECT_TRUE(device.IsPlaying(next));
    EXPECT_FLOAT_EQ(device.ChannelVolume(next), 0.5f);
}

TEST_F(AudioDeviceSilent, ChannelsGrowWhenAllAreBusyAndSoundsBeyondTheCapAreDroppedWithAWarning) {
    const auto clip = Clip("busy", 1);
    for (int i = 0; i < AudioDevice::kMaxChannels; ++i) {
        ASSERT_TRUE(device.Play(clip, 1, false)) << i;
    }
    EXPECT_EQ(device.ChannelCount(), AudioDevice::kMaxChannels);
    EXPECT_FALSE(device.Play(clip, 1, false));
    EXPECT_EQ(CountLog(engine, core::LogType::Warning, "busy"), 1);
    EXPECT_EQ(device.ActiveVoiceCount(), AudioDevice::kMaxChannels);

    device.StopAll();
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
}

TEST_F(AudioDeviceSilent, SaysOnceHowItRunsAndWarnsAboutLateOrEmptyRequests) {
    EXPECT_EQ(device.GetMode(), AudioDevice::Mode::Closed);
    EXPECT_FALSE(device.Play(nullptr, 1, false));
    device.Play(Clip("a", 0.1), 1, false);
    EXPECT_EQ(device.GetMode(), AudioDevice::Mode::Null);
    EXPECT_TRUE(device.IsSilent());
    EXPECT_EQ(CountLog(engine, core::LogType::Log, "Audio:"), 1);
    EXPECT_EQ(CountLog(engine, core::LogType::Warning, "without a clip"), 1);

    device.SetSilent(false);  // too late: the device is open
    EXPECT_EQ(device.GetMode(), AudioDevice::Mode::Null);
    EXPECT_EQ(CountLog(engine, core::LogType::Warning, "SetSilent"), 1);
}

TEST_F(AudioDeviceMixer, OpensOnTheDummyDriverAndSaysSo) {
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_TRUE(device.IsSilent());
    EXPECT_EQ(device.ChannelCount(), AudioDevice::kInitialChannels);
    EXPECT_EQ(CountLog(engine, core::LogType::Log, "'dummy' driver"), 1);
}

TEST_F(AudioDeviceMixer, OverlappingSoundsPlayAndVolumePauseAndStopReachTheMixer) {
    // A clip at another rate and in stereo is converted for the output.
    const auto stereo =
        audio::AudioClip::FromFloat("stereo", std::vector<float>(22050 * 2 * 30, 0.05f), 2, 22050);
    const auto loop = device.Play(audio_test::Clip("loop", 0.5), 0.25f, true);
    const auto a = device.Play(audio_test::Clip("a", 30), 1, false);
    const auto b = device.Play(stereo, 0.5f, false);
    ASSERT_TRUE(loop && a && b);
    EXPECT_TRUE(device.IsPlaying(loop) && device.IsPlaying(a) && device.IsPlaying(b));
    EXPECT_EQ(audio::Mixer::Get().Playing(-1), 3);
    EXPECT_NEAR(device.ChannelVolume(loop), 0.25f, 1.f / 128);
    EXPECT_NEAR(device.ChannelVolume(b), 0.5f, 1.f / 128);

    device.SetVolume(loop, 0.75f);
    EXPECT_NEAR(device.ChannelVolume(loop), 0.75f, 1.f / 128);

    device.Pause(a);
    EXPECT_TRUE(device.IsPaused(a));
    EXPECT_EQ(audio::Mixer::Get().Paused(-1), 1);
    device.Resume(a);
    EXPECT_EQ(audio::Mixer::Get().Paused(-1), 0);

    device.Stop(b);
    EXPECT_FALSE(device.IsActive(b));
    EXPECT_EQ(audio::Mixer::Get().Playing(-1), 2);
    Frames(engine, 3);
    EXPECT_TRUE(device.IsPlaying(loop) && device.IsPlaying(a));
}

TEST_F(AudioDeviceMixer, AnotherEngineOnTheSameMixerKeepsToItsOwnChannels) {
    const auto mine = device.Play(audio_test::Clip("mine", 0.5), 1, true);
    {
        core::Engine other;
        other.GetLog().SetEchoToStderr(false);
        auto& otherDevice = other.System<AudioDevice>();
        const auto theirs = otherDevice.Play(audio_test::Clip("theirs", 0.5), 1, true);
        ASSERT_EQ(otherDevice.GetMode(), AudioDevice::Mode::Mixer);
        EXPECT_TRUE(otherDevice.IsPlaying(theirs));
        otherDevice.StopAll();
        EXPECT_EQ(audio::Mixer::Get().Playing(-1), 1);
    }  // closing it halts its channels only, and leaves the mixer open
    EXPECT_TRUE(device.IsPlaying(mine));
    EXPECT_EQ(audio::Mixer::Get().Playing(-1), 1);
}
