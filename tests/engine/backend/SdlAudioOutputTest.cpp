#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../audio/AudioTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/audio/SdlAudioOutput.h"
#include "engine/core/Engine.h"

using namespace engine;
using audio::AudioDevice;
using audio_test::Clip;
using audio_test::CountLog;
using audio_test::Frames;

namespace {

std::string RecentLog(core::Engine& engine) {
    std::string text;
    for (const auto& entry : engine.GetLog().Recent()) {
        text += entry.message + "\n";
    }
    return text;
}

/// SDL's output on its dummy driver, which every SDL build has. The driver pulls frames in
/// wall-clock time on its own thread, so these tests use loops and clips far longer than any
/// test run.
class SdlAudio : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    core::Engine engine;
    AudioDevice& device = engine.System<AudioDevice>();
    void SetUp() override {
        engine.GetLog().SetEchoToStderr(false);
        device.SetOutput(std::make_unique<backend::audio::SdlAudioOutput>());
        device.Open();
        ASSERT_EQ(device.DriverName(), "dummy") << RecentLog(engine);
    }
};

}  // namespace

TEST_F(SdlAudio, OpensOnTheDummyDriverAndSaysSo) {
    EXPECT_TRUE(device.IsSilent());
    EXPECT_EQ(device.ChannelCount(), AudioDevice::kInitialChannels);
    EXPECT_EQ(CountLog(engine, core::LogType::Log, "'dummy' driver"), 1);
}

TEST_F(SdlAudio, OverlappingSoundsPlayAndVolumePauseAndStopReachTheMixer) {
    // A clip at another rate and in stereo goes through SDL's converter.
    const auto stereo =
        audio::AudioClip::FromFloat("stereo", std::vector<float>(22050 * 2 * 30, 0.05f), 2, 22050);
    const auto loop = device.Play(Clip("loop", 0.5), 0.25f, true);
    const auto a = device.Play(Clip("a", 30), 1, false);
    const auto b = device.Play(stereo, 0.5f, false);
    ASSERT_TRUE(loop && a && b) << RecentLog(engine);
    EXPECT_TRUE(device.IsPlaying(loop) && device.IsPlaying(a) && device.IsPlaying(b));
    EXPECT_EQ(device.ActiveVoiceCount(), 3);
    EXPECT_FLOAT_EQ(device.ChannelVolume(b), 0.5f);

    device.SetVolume(loop, 0.75f);
    EXPECT_FLOAT_EQ(device.ChannelVolume(loop), 0.75f);
    device.Pause(a);
    EXPECT_TRUE(device.IsPaused(a));
    device.Resume(a);
    device.Stop(b);
    EXPECT_FALSE(device.IsActive(b));
    Frames(engine, 3);
    EXPECT_TRUE(device.IsPlaying(loop) && device.IsPlaying(a));
    EXPECT_EQ(device.ActiveVoiceCount(), 2);
}

TEST_F(SdlAudio, AnEngineThatCannotOpenASecondDeviceRunsSilentAndThisOneKeepsSounding) {
    // The dummy driver has one device; a sound card may have more.
    const auto mine = device.Play(Clip("mine", 0.5), 1, true);
    {
        core::Engine other;
        other.GetLog().SetEchoToStderr(false);
        auto& otherDevice = other.System<AudioDevice>();
        otherDevice.SetOutput(std::make_unique<backend::audio::SdlAudioOutput>());
        const auto theirs = otherDevice.Play(Clip("theirs", 0.5), 1, true);
        EXPECT_TRUE(otherDevice.IsPlaying(theirs));
        EXPECT_EQ(otherDevice.DriverName(), "null");
        EXPECT_EQ(CountLog(other, core::LogType::Log, "no audio device"), 1) << RecentLog(other);
    }
    EXPECT_TRUE(device.IsPlaying(mine));
    EXPECT_EQ(device.ActiveVoiceCount(), 1);
}

TEST(SdlAudioOutput, ResamplesThroughSdlToTheLevelAndAboutTheLengthOfTheClip) {
    const backend::audio::SdlAudioOutput output;
    std::string error;
    const std::vector<std::int16_t> out =
        output.Resample(std::vector<std::int16_t>(16000 * 2, 1000), 2, 16000, 48000, error);
    EXPECT_EQ(error, "");
    // SDL 2.26 keeps back the last 512 frames it was given (32 ms here).
    EXPECT_GE(out.size(), 46000u * 2);
    EXPECT_LE(out.size(), 48048u * 2);
    ASSERT_GT(out.size(), 48000u);
    EXPECT_NEAR(out[48000], 1000, 10);
    EXPECT_NEAR(out[48001], 1000, 10);
}
