/*
 * Tests the audio device at two levels. With the silent fixture, engine frames of 1/60 s move
 * playback on and the tests ask about voices; with the mixing one, a test pulls 48 kHz stereo
 * frames out of a null output and compares samples. Both choose their output in SetUp, since
 * playing a sound opens the device and it refuses such changes from then on. Play returns a voice
 * handle that goes stale once its sound has ended, and a falsy one when nothing was started.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

using namespace engine;
using audio::AudioDevice;
using audio_test::Clip;
using audio_test::CountLog;
using audio_test::Frames;

namespace {

/// The null output: playback state advances with the engine's frames.
class AudioDeviceSilent : public ::testing::Test {
  protected:
    core::Engine engine;
    // Refers to a system inside the engine declared above, so the order of these two members
    // matters.
    AudioDevice& device = engine.System<AudioDevice>();
    void SetUp() override {
        engine.GetLog().SetEchoToStderr(false);
        device.SetSilent(true);
    }
};

/// The mixer behind the device, read through a null output the test pulls frames from.
class AudioDeviceMixing : public ::testing::Test {
  protected:
    core::Engine engine;
    AudioDevice& device = engine.System<AudioDevice>();
    audio::NullAudioOutput* output = nullptr;
    void SetUp() override {
        engine.GetLog().SetEchoToStderr(false);
        auto null = std::make_unique<audio::NullAudioOutput>();
        // Kept before ownership goes to the device, which has to stay alive while frames are
        // pulled.
        output = null.get();
        device.SetOutput(std::move(null));
    }
    /// The left and right samples of the next `frames` frames.
    std::pair<std::vector<int>, std::vector<int>> Pull(int frames) {
        const std::vector<std::int16_t> mixed = output->Pull(frames);
        std::pair<std::vector<int>, std::vector<int>> sides;
        // Samples are interleaved left then right, so a frame takes two entries.
        for (std::size_t i = 0; i < mixed.size(); i += 2) {
            sides.first.push_back(mixed[i]);
            sides.second.push_back(mixed[i + 1]);
        }
        return sides;
    }
};

/// An output whose device is missing.
class MissingOutput final : public audio::AudioOutput {
  public:
    // Failure is reported in the result and not thrown; the error text reaches the log in
    // parentheses.
    Opened Open(audio::Mixer&) override { return {.ok = false, .error = "no card", .driver = {}}; }
    void Close() override {}
    bool IsSilent() const override { return false; }
};

std::vector<int> Repeated(int value, int count) {
    // Parentheses pick the constructor taking a count and a value, and the int elements match what
    // Pull returns.
    return std::vector<int>(static_cast<std::size_t>(count), value);
}

}  // namespace

TEST_F(AudioDeviceSilent, OneShotsOverlapAndEndAfterTheirLengthWhileALoopGoesOn) {
    const auto shortClip = Clip("short", 0.25);
    const auto a = device.Play(shortClip, 1, false);
    const auto b = device.Play(shortClip, 1, false);
    const auto loop = device.Play(Clip("loop", 0.1), 1, true);
    ASSERT_TRUE(a && b && loop);
    // The same clip can play twice at once, with a slot for each sound.
    EXPECT_NE(a.slot, b.slot);
    EXPECT_EQ(device.ActiveVoiceCount(), 3);

    Frames(engine, 12);  // 0.2 s
    EXPECT_TRUE(device.IsPlaying(a) && device.IsPlaying(b));
    Frames(engine, 6);  // 0.3 s
    EXPECT_FALSE(device.IsActive(a) || device.IsActive(b));
    // The loop has gone through its 0.1 s about three times by now.
    EXPECT_TRUE(device.IsPlaying(loop));
    EXPECT_EQ(device.ActiveVoiceCount(), 1);
}

TEST_F(AudioDeviceSilent, PauseHoldsTheSoundAndStopEndsItAtOnce) {
    const auto paused = device.Play(Clip("a", 0.25), 1, false);
    const auto stopped = device.Play(Clip("b", 0.25), 1, false);
    device.Pause(paused);
    device.Stop(stopped);
    EXPECT_FALSE(device.IsActive(stopped));
    // 60 frames are 1 s, four times the clip's length, so a clock that ran on during the pause
    // would have ended the sound.
    Frames(engine, 60);
    EXPECT_TRUE(device.IsPaused(paused));
    EXPECT_FALSE(device.IsPlaying(paused));

    device.Resume(paused);
    EXPECT_TRUE(device.IsPlaying(paused));
    // 10 frames are 0.167 s of the 0.25 s clip; ten more make 0.333 s and pass its end.
    Frames(engine, 10);
    EXPECT_TRUE(device.IsPlaying(paused));  // resumed where it stopped, not ended
    Frames(engine, 10);
    EXPECT_FALSE(device.IsActive(paused));
}

TEST_F(AudioDeviceSilent, AStaleVoiceCannotTouchTheNextSoundOnItsChannel) {
    const auto old = device.Play(Clip("old", 0.05), 1, false);
    // 5 frames are 0.083 s, past the clip's 0.05 s.
    Frames(engine, 5);
    ASSERT_FALSE(device.IsActive(old));
    const auto next = device.Play(Clip("next", 1), 0.5f, false);
    ASSERT_EQ(next.slot, old.slot);  // the freed channel is reused

    // The old and new handles share a slot, so the slot alone cannot identify a sound. These calls
    // must notice that the old sound has ended and do nothing.
    device.Pause(old);
    device.SetVolume(old, 0);
    device.Stop(old);
    EXPECT_TRUE(device.IsPlaying(next));
    EXPECT_FLOAT_EQ(device.ChannelVolume(next), 0.5f);
}

TEST_F(AudioDeviceSilent, ChannelsGrowWhenAllAreBusyAndSoundsBeyondTheCapAreDroppedWithAWarning) {
    const auto clip = Clip("busy", 1);
    // No frame is stepped, so none of the 1 s sounds can end and free a channel.
    for (int i = 0; i < AudioDevice::kMaxChannels; ++i) {
        ASSERT_TRUE(device.Play(clip, 1, false)) << i;
    }
    EXPECT_EQ(device.ChannelCount(), AudioDevice::kMaxChannels);
    // The refused sound gives a falsy voice and one warning with the clip's name, and it takes no
    // channel from the sounds already playing.
    EXPECT_FALSE(device.Play(clip, 1, false));
    EXPECT_EQ(CountLog(engine, core::LogType::Warning, "busy"), 1);
    EXPECT_EQ(device.ActiveVoiceCount(), AudioDevice::kMaxChannels);

    device.StopAll();
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
}

TEST_F(AudioDeviceSilent, SaysOnceHowItRunsAndWarnsAboutLateOrEmptyRequests) {
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.Play(nullptr, 1, false));
    // After this request the device is open and its driver is settled, which is what makes the two
    // setters further down come too late.
    device.Play(Clip("a", 0.1), 1, false);
    EXPECT_EQ(device.DriverName(), "null");
    EXPECT_TRUE(device.IsSilent());
    EXPECT_EQ(CountLog(engine, core::LogType::Log, "Audio:"), 1);
    EXPECT_EQ(CountLog(engine, core::LogType::Log, "silent as requested"), 1);
    EXPECT_EQ(CountLog(engine, core::LogType::Warning, "without a clip"), 1);

    device.SetSilent(false);  // too late: the device is open
    device.SetOutput(std::make_unique<MissingOutput>());
    EXPECT_EQ(device.DriverName(), "null");
    EXPECT_EQ(CountLog(engine, core::LogType::Warning, "SetSilent"), 1);
    EXPECT_EQ(CountLog(engine, core::LogType::Warning, "SetOutput"), 1);
}

TEST(AudioDeviceOutput, WithoutAnOutputOrWhenItCannotOpenTheNullOutputPlaysAndTheLogSaysWhy) {
    for (const bool missing : {false, true}) {
        // Each pass has its own engine, because a device that is open no longer takes another
        // output.
        core::Engine engine;
        engine.GetLog().SetEchoToStderr(false);
        auto& device = engine.System<AudioDevice>();
        if (missing) {
            device.SetOutput(std::make_unique<MissingOutput>());
        }
        const auto voice = device.Play(Clip("a", 0.1), 1, false);
        EXPECT_TRUE(device.IsPlaying(voice)) << missing;
        EXPECT_EQ(device.DriverName(), "null");
        EXPECT_TRUE(device.IsSilent());
        EXPECT_EQ(CountLog(engine, core::LogType::Log, "Audio:"), 1);
        EXPECT_EQ(
            CountLog(engine, core::LogType::Log, missing ? "(no card)" : "no output was given"), 1);
        // 7 frames are 0.117 s, so the 0.1 s sound also runs to its end on the null output.
        Frames(engine, 7);
        EXPECT_FALSE(device.IsActive(voice)) << missing;
    }
}

TEST_F(AudioDeviceMixing, SoundsAddUpAtTheirVolumesMonoOnBothSidesAndTheSumClamps) {
    device.Play(audio::AudioClip::FromInt16("mono", {1638, 1638, 1638, 1638}, 1, 48000), 0.5f,
                false);
    device.Play(audio::AudioClip::FromInt16(
                    "stereo", {1000, -2000, 1000, -2000, 1000, -2000, 1000, -2000}, 2, 48000),
                1, false);
    // The mono sample at half volume is 1638 * 0.5 = 819 and is added to both sides, giving 1819
    // on the left and -1181 on the right.
    auto [left, right] = Pull(4);
    EXPECT_EQ(left, Repeated(819 + 1000, 4));
    EXPECT_EQ(right, Repeated(819 - 2000, 4));
    // Both ended with their last frame: silence follows.
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
    EXPECT_EQ(Pull(2).first, Repeated(0, 2));

    const auto loud = audio::AudioClip::FromInt16("loud", {30000, -30000}, 2, 48000);
    // Twice 30000 is 60000, which 16 bits cannot hold; the sum has to stop at the limits instead
    // of wrapping round. The clip is a single frame, so looping repeats it for the three frames
    // pulled.
    device.Play(loud, 1, true);
    device.Play(loud, 1, true);
    std::tie(left, right) = Pull(3);
    EXPECT_EQ(left, Repeated(32767, 3));
    EXPECT_EQ(right, Repeated(-32768, 3));
}

TEST_F(AudioDeviceMixing, ALoopWrapsPauseHoldsItsPlaceAndStopSilencesAtOnce) {
    std::vector<std::int16_t> ramp;
    for (int i = 1; i <= 100; ++i) {
        ramp.push_back(static_cast<std::int16_t>(i));
    }
    const auto loop = device.Play(audio::AudioClip::FromInt16("ramp", ramp, 1, 48000), 1, true);
    std::vector<int> expected;
    for (int f = 0; f < 250; ++f) {
        expected.push_back(f % 100 + 1);
    }
    // 250 frames are two and a half rounds: the last value is 249 % 100 + 1 = 50, which makes 51
    // the next one due.
    EXPECT_EQ(Pull(250).first, expected);

    device.Pause(loop);
    // Pulling while paused gives silence and does not advance the position.
    EXPECT_EQ(Pull(10).first, Repeated(0, 10));
    device.Resume(loop);
    EXPECT_EQ(Pull(1).first, std::vector<int>{51});  // where it was paused
    device.SetVolume(loop, 0.5f);
    EXPECT_EQ(Pull(1).first, std::vector<int>{26});  // 52 at half volume
    device.Stop(loop);
    EXPECT_EQ(Pull(5).first, Repeated(0, 5));
}

TEST_F(AudioDeviceMixing, TheEnginesFramesMoveTheMixerOnAsPullingWould) {
    std::vector<std::int16_t> ramp;
    for (int i = 1; i <= 1000; ++i) {
        ramp.push_back(static_cast<std::int16_t>(i));
    }
    device.Play(audio::AudioClip::FromInt16("ramp", ramp, 1, 48000), 1, true);
    // A step moves the mixer on by its duration at 48 kHz, so 0.01 s uses up the values 1 to 480
    // and the next pull gets 481.
    engine.Step(0.01f);  // 480 frames
    EXPECT_EQ(Pull(1).first, std::vector<int>{481});
    for (int i = 0; i < 3; ++i) {
        engine.Step(1.f / 60);  // 800 frames each
    }
    // Value 482 was due before the three steps; 2400 further on is 2882, which wraps to 882 in the
    // ramp of 1000.
    EXPECT_EQ(Pull(1).first, std::vector<int>{(482 + 2400 - 1) % 1000 + 1});
}

TEST_F(AudioDeviceMixing, AClipAtAnotherRateIsConvertedOnceAndLastsAsLongAtTheMixersRate) {
    // 0.1 s at 24 kHz: 4800 frames at 48 kHz.
    const auto clip =
        audio::AudioClip::FromInt16("slow", std::vector<std::int16_t>(2400, 1200), 1, 24000);
    // The constant sample lets the converted sound be compared exactly. Doubling the rate turns
    // 2400 frames into 4800, and the voice is over right after the last of them.
    const auto first = device.Play(clip, 1, false);
    EXPECT_EQ(Pull(4800).first, Repeated(1200, 4800));
    EXPECT_FALSE(device.IsActive(first));
    const auto second = device.Play(clip, 1, false);  // from the converted copy
    // This run compares the right side, the first one the left.
    EXPECT_EQ(Pull(4800).second, Repeated(1200, 4800));
    EXPECT_FALSE(device.IsActive(second));
}
