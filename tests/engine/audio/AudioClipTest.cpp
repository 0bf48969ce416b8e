/*
 * Checks that AudioClip takes 16-bit or float samples, derives frames and seconds from the channel
 * count and rate, and throws std::invalid_argument for shapes it does not accept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioClip.h"

using engine::audio::AudioClip;

TEST(AudioClip, SixteenBitSamplesReadAsFloatsAndTheLengthFollowsTheRate) {
    // Four samples over two channels make 2 frames, which last 2 / 8000 s. The extremes differ in
    // size, 32767 and 32768, yet read back as exactly 1 and -1.
    const auto clip = AudioClip::FromInt16("tick", {0, 32767, -32768, 16384}, 2, 8000);
    EXPECT_EQ(clip->Name(), "tick");
    EXPECT_EQ(clip->Frames(), 2);
    EXPECT_DOUBLE_EQ(clip->Length(), 2.0 / 8000);
    EXPECT_EQ(clip->Samples()[0], 0.f);
    EXPECT_EQ(clip->Samples()[1], 1.f);
    EXPECT_EQ(clip->Samples()[2], -1.f);
    EXPECT_NEAR(clip->Samples()[3], 0.5f, 1e-4f);
}

TEST(AudioClip, OutOfRangeAndNonFiniteSamplesAreMadeSafe) {
    const auto clip =
        AudioClip::FromFloat("bad", {2.f, -3.f, std::nanf(""), INFINITY, 0.25f}, 1, 48000);
    // Finite values are clamped to the range from -1 to 1, while NaN and infinity become silence;
    // infinity does not turn into 1.
    const std::vector<float> expected{1.f, -1.f, 0.f, 0.f, 0.25f};
    const std::vector<float> samples = clip->Samples();
    ASSERT_EQ(samples.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(samples[i], expected[i], 1.f / 32767) << i;  // kept as 16-bit
    }
}

TEST(AudioClip, WrongShapesAreRejected) {
    struct Case {
        std::vector<float> samples;
        int channels;
        int rate;
    };
    // Each row breaks one rule and keeps the others: three samples in three channels are a whole
    // frame, so there the channel count is what fails.
    const Case cases[] = {
        {{}, 1, 48000},         // no samples
        {{0, 0, 0}, 2, 48000},  // half a frame
        {{0}, 0, 48000},        // no channels
        {{0, 0, 0}, 3, 48000},  // surround is not supported
        {{0}, 1, 0},            // no rate
        {{0}, 1, 1000000},      // absurd rate
    };
    for (const Case& c : cases) {
        EXPECT_THROW(AudioClip::FromFloat("x", c.samples, c.channels, c.rate),
                     std::invalid_argument);
    }
}
