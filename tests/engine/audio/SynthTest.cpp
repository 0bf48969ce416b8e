/*
 * Renders short sounds and music loops with Synth and measures the samples, instead of comparing
 * them with stored audio. The helpers reduce a buffer to a few numbers: sign changes stand for
 * pitch, the peak and root mean square for level, and a slice picks one channel and a span of
 * time. Most tests begin with a steady tone, whose values can be worked out by hand, and change
 * one or two parameters. The rest cover note names, the exact length of loops and the parameters
 * that must be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

using namespace engine::audio;

namespace {

constexpr int kRate = 48000;

/// One channel of interleaved samples, frames [from, to).
std::vector<float> Slice(const std::vector<float>& s, int channels, int channel, int from, int to) {
    std::vector<float> out;
    for (int i = from; i < to; ++i) {
        // Samples of one frame lie side by side: in stereo, channel 1 of frame 3 is at 3 * 2 + 1 =
        // 7.
        out.push_back(s[static_cast<std::size_t>(i) * channels + channel]);
    }
    return out;
}

// Counts changes of sign, with zero taken as positive. A plain wave changes sign twice a cycle, so
// 440 Hz gives about 880 in a second.
int ZeroCrossings(const std::vector<float>& s) {
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) {
            ++crossings;
        }
    }
    return crossings;
}

float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) {
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

float Rms(const std::vector<float>& s) {
    // Summed in double, since adding tens of thousands of small squares in float would lose
    // precision. An empty buffer gives 0 / 0, which is NaN.
    double sum = 0;
    for (float v : s) {
        sum += static_cast<double>(v) * v;
    }
    return static_cast<float>(std::sqrt(sum / s.size()));
}

/// A steady tone: full level at once, for the whole hold, no release.
Tone Steady(Waveform wave, float frequency, float seconds, float gain = 0.5f) {
    Tone tone;
    tone.wave = wave;
    tone.frequency = frequency;
    tone.hold = seconds;
    tone.gain = gain;
    // The order is attack, decay, sustain, release, so the 1 is the sustain level and the three
    // times are zero.
    tone.envelope = {0, 0, 1, 0};
    return tone;
}

}  // namespace

TEST(Synth, SineAt440HzHasItsPitchLevelAndLength) {
    const Synth synth(kRate);
    const std::vector<float> s = synth.RenderSamples({.layers = {Steady(Waveform::Sine, 440, 1)}});
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate));
    EXPECT_NEAR(ZeroCrossings(s), 880, 2);
    EXPECT_NEAR(Peak(s), 0.5f, 0.001f);
    EXPECT_NEAR(Rms(s), 0.5f / std::sqrt(2.f), 0.002f);
}

TEST(Synth, EachWaveformHasItsShape) {
    struct Case {
        Waveform wave;
        float rmsOverPeak;
        bool periodic;
    };
    const Case cases[] = {
        {Waveform::Sine, 1 / std::sqrt(2.f), true},
        {Waveform::Triangle, 1 / std::sqrt(3.f), true},
        {Waveform::Square, 1.f, true},
        {Waveform::Saw, 1 / std::sqrt(3.f), true},
        {Waveform::Noise, 1 / std::sqrt(3.f), false},  // uniform white noise
    };
    const Synth synth(kRate);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        const std::vector<float> s =
            synth.RenderSamples({.layers = {Steady(c.wave, 220, 1, 0.8f)}});
        // Divided by the tone's gain rather than the measured peak, so a wave rendered at the
        // wrong level fails as well.
        EXPECT_NEAR(Rms(s) / 0.8f, c.rmsOverPeak, 0.02f);
        // The limit is full scale, not the gain of 0.8, which leaves room for a waveform to
        // overshoot its gain.
        EXPECT_LE(Peak(s), 1.f);
        if (c.periodic) {
            EXPECT_NEAR(ZeroCrossings(s), 440, 3);
        } else {
            // Noise has no pitch to check. Independent samples change sign about every second
            // time, near 24000 in this second, so the bound is a loose one.
            EXPECT_GT(ZeroCrossings(s), 10000);
        }
    }
}

TEST(Synth, EnvelopeRisesDecaysToSustainAndReleasesToSilence) {
    Tone tone = Steady(Waveform::Sine, 1000, 0.5f, 1);
    // Attack and decay run inside the 0.5 s hold and the release follows it, which makes 0.7 s in
    // all.
    tone.envelope = {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f};
    const std::vector<float> s = Synth(kRate).RenderSamples({.layers = {tone}});
    ASSERT_EQ(s.size(), static_cast<std::size_t>(0.7 * kRate));
    auto window = [&](double at) {
        const int frame = static_cast<int>(at * kRate);
        // 480 frames hold ten whole cycles of the 1000 Hz tone, so the result does not depend on
        // where in a cycle the window starts.
        return Rms(Slice(s, 1, 0, frame - 240, frame + 240));  // 10 ms around `at`
    };
    const float full = 1 / std::sqrt(2.f);
    EXPECT_LT(std::abs(s[0]), 0.001f);
    EXPECT_NEAR(window(0.05), 0.5f * full, 0.03f);  // half-way up the attack
    EXPECT_NEAR(window(0.1), full, 0.03f);          // the peak
    EXPECT_NEAR(window(0.35), 0.5f * full, 0.01f);  // sustained
    EXPECT_NEAR(window(0.6), 0.25f * full, 0.02f);  // half-way through the release
    EXPECT_LT(Peak(Slice(s, 1, 0, s.size() - 48, s.size())), 0.005f);
}

TEST(Synth, GlideMovesThePitchTowardsTheTarget) {
    Tone tone = Steady(Waveform::Sine, 200, 1);
    tone.endFrequency = 800;
    tone.glide = 0.5f;
    const std::vector<float> s = Synth(kRate).RenderSamples({.layers = {tone}});
    const int tenth = kRate / 10;
    // A steady 200 Hz would give 40 crossings in a tenth of a second; the factor 1.15 allows for
    // the pitch already climbing, which makes 46.
    EXPECT_NEAR(ZeroCrossings(Slice(s, 1, 0, 0, tenth)), 2 * 200 * 0.1 * 1.15, 8);
    // The glide ended at 0.5 s, so the last tenth is at a steady 800 Hz: 160 crossings.
    EXPECT_NEAR(ZeroCrossings(Slice(s, 1, 0, 9 * tenth, 10 * tenth)), 2 * 800 * 0.1, 2);
}

TEST(Synth, LowPassSoftensABrightTone) {
    const Synth synth(kRate);
    Tone bright = Steady(Waveform::Square, 3000, 0.5f);
    Tone soft = bright;
    soft.lowPass = 300;
    const float open = Rms(synth.RenderSamples({.layers = {bright}}));
    const float filtered = Rms(synth.RenderSamples({.layers = {soft}}));
    // The same cutoff, set on the whole sound instead of on the layer; the tone's 3000 Hz lies ten
    // times above it either way.
    const float mixFiltered = Rms(synth.RenderSamples({.layers = {bright}, .lowPass = 300}));
    EXPECT_LT(filtered, 0.2f * open);
    EXPECT_LT(mixFiltered, 0.2f * open);
}

TEST(Synth, LayersMixAtTheirStartsAndThePeakCanBeNormalised) {
    Tone low = Steady(Waveform::Sine, 300, 0.2f, 0.3f);
    Tone late = Steady(Waveform::Triangle, 600, 0.2f, 0.3f);
    late.start = 0.3f;
    const Synth synth(kRate);
    // The first layer fills 0 to 0.2 s and the second 0.3 to 0.5 s; the tail adds 0.1 s of
    // silence, so the sound lasts 0.6 s.
    const std::vector<float> s = synth.RenderSamples({.layers = {low, late}, .tail = 0.1f});
    ASSERT_EQ(s.size(), static_cast<std::size_t>(0.6 * kRate));
    EXPECT_EQ(Peak(Slice(s, 1, 0, kRate / 5 + 1, 3 * kRate / 10)), 0.f);  // the gap
    EXPECT_GT(Peak(Slice(s, 1, 0, 3 * kRate / 10, kRate / 2)), 0.29f);
    EXPECT_EQ(Peak(Slice(s, 1, 0, kRate / 2 + 1, 6 * kRate / 10)), 0.f);  // the tail

    // The layers never overlap and peak near 0.3, so reaching 0.9 means scaling up about three
    // times.
    const std::vector<float> loud = synth.RenderSamples({.layers = {low, late}, .normalize = 0.9f});
    EXPECT_NEAR(Peak(loud), 0.9f, 1e-4f);
    // The gain still applies to a normalised mix.
    const std::vector<float> softer =
        synth.RenderSamples({.layers = {low, late}, .gain = 0.5f, .normalize = 0.9f});
    EXPECT_NEAR(Peak(softer), 0.45f, 1e-4f);

    // An overloaded mix is clamped, never out of range.
    const std::vector<float> hot =
        synth.RenderSamples({.layers = {Steady(Waveform::Sine, 300, 0.1f, 3)}});
    EXPECT_EQ(Peak(hot), 1.f);
}

TEST(Synth, PanPlacesALayerBetweenTheChannels) {
    Tone left = Steady(Waveform::Sine, 440, 0.1f);
    left.pan = -1;
    const Synth synth(kRate);
    const std::vector<float> s = synth.RenderSamples({.layers = {left}, .channels = 2});
    const int frames = static_cast<int>(s.size() / 2);
    // A layer panned hard left keeps its full level of 0.5 there and leaves the right channel at
    // exactly zero.
    EXPECT_NEAR(Peak(Slice(s, 2, 0, 0, frames)), 0.5f, 0.001f);
    EXPECT_EQ(Peak(Slice(s, 2, 1, 0, frames)), 0.f);

    const std::vector<float> centre =
        synth.RenderSamples({.layers = {Steady(Waveform::Sine, 440, 0.1f)}, .channels = 2});
    EXPECT_EQ(Slice(centre, 2, 0, 0, frames), Slice(centre, 2, 1, 0, frames));
}

TEST(Synth, SameParametersGiveTheSameSamplesAndTheSeedChangesNoise) {
    Tone noise = Steady(Waveform::Noise, 1, 0.2f);
    noise.lowPass = 2000;
    Tone chirp = Steady(Waveform::Square, 500, 0.2f);
    chirp.endFrequency = 900;
    const Sound sound{.layers = {noise, chirp}, .channels = 2};
    const Synth synth(kRate);
    EXPECT_EQ(synth.RenderSamples(sound), synth.RenderSamples(sound));

    Sound reseeded = sound;
    // Only the noise layer gets another seed; the chirp is unchanged, so any difference comes from
    // the noise.
    reseeded.layers[0].seed = 2;
    EXPECT_NE(synth.RenderSamples(sound), synth.RenderSamples(reseeded));
}

TEST(Synth, LoopHasExactLengthAndWrapsTailsRoundToTheStart) {
    Tone pluck = Steady(Waveform::Triangle, 440, 0.1f);
    pluck.envelope = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.3f, .release = 1.0f};
    MusicLoop loop{.bpm = 120, .beats = 8, .channels = 2};
    // Beats count from 0, so beat 7 begins at 3.5 s of the 4 s loop, and a release of 1 s has to
    // run past the end.
    loop.tracks.push_back({pluck, Synth::Chord(7, 1, {60, 64, 67}, 0.5f)});
    const Synth synth(kRate);
    const std::vector<float> s = synth.RenderLoopSamples(loop);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(4 * kRate * 2));  // 8 beats at 120 bpm = 4 s

    // The chord starts on the last beat; its release sounds at the start of the clip, and the
    // middle, where nothing plays, stays silent.
    EXPECT_GT(Peak(Slice(s, 2, 0, 0, kRate / 4)), 0.01f);
    EXPECT_EQ(Peak(Slice(s, 2, 0, kRate, 3 * kRate)), 0.f);

    const auto clip = synth.RenderLoop("music", loop);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_DOUBLE_EQ(clip->Length(), 4.0);
}

TEST(Synth, NoteNamesAndNumbersGiveEqualTemperedPitches) {
    struct Case {
        const char* name;
        int midi;
        float hz;
    };
    const Case cases[] = {{"A4", 69, 440},       {"C4", 60, 261.626f}, {"A#4", 70, 466.164f},
                          {"Bb4", 70, 466.164f}, {"C-1", 0, 8.176f},   {"G9", 127, 12543.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is relative, a ten-thousandth of the pitch: 0.044 Hz at 440 Hz. A semitone
        // is about 6 %, so a neighbouring note cannot pass.
        EXPECT_NEAR(Synth::Frequency(c.name), c.hz, c.hz * 1e-4f);
        EXPECT_FLOAT_EQ(Synth::Frequency(c.midi), Synth::Frequency(c.name));
    }
    // Besides malformed names, this has two that are well formed but outside notes 0 to 127: A10
    // would be 141 and A-2 would be -3.
    for (const char* bad : {"", "A", "H4", "a4", "A10", "C##4", "C4 ", "Cx4", "A-2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Synth::Frequency(bad), std::invalid_argument);
    }
}

TEST(Synth, ParametersItCannotRenderAreRejectedWithAReason) {
    const Synth synth(kRate);
    Tone negative = Steady(Waveform::Sine, 440, -0.1f);
    Tone silentPitch = Steady(Waveform::Sine, 0, 0.1f);
    Tone instant = Steady(Waveform::Sine, 440, 0);
    Tone endless = Steady(Waveform::Sine, 440, 0.1f);
    endless.start = 1e9f;  // would overflow the frame count
    Tone nan = Steady(Waveform::Sine, 440, 0.1f);
    // NaN makes every ordered comparison false, so a check such as "less than zero" does not catch
    // it.
    nan.gain = std::nanf("");
    const Sound bad[] = {
        {},  // no layers
        {.layers = {Steady(Waveform::Sine, 440, 0.1f)}, .channels = 3},
        {.layers = {negative}},
        {.layers = {silentPitch}},
        {.layers = {instant}},  // lasts no time
        {.layers = {nan}},
        {.layers = {endless}},
        {.layers = {Steady(Waveform::Sine, 440, 0.1f)}, .tail = -1},
    };
    for (const Sound& sound : bad) {
        EXPECT_THROW(synth.RenderSamples(sound), std::invalid_argument);
    }
    EXPECT_THROW(synth.RenderLoopSamples({.bpm = 0}), std::invalid_argument);
    EXPECT_THROW(synth.RenderLoopSamples({.beats = 0}), std::invalid_argument);
    EXPECT_THROW(synth.RenderLoopSamples({.beats = 1e7f}), std::invalid_argument);
    MusicLoop pastTheEnd{.beats = 4};
    // A loop of 4 beats covers beats 0 up to but not including 4; a note starting right at the end
    // is refused, not wrapped to the start.
    pastTheEnd.tracks.push_back({Steady(Waveform::Sine, 440, 1), {{.beat = 4}}});
    EXPECT_THROW(synth.RenderLoopSamples(pastTheEnd), std::invalid_argument);
    EXPECT_THROW(Synth(1000), std::invalid_argument);
    try {
        synth.RenderSamples({.layers = {negative}});
    } catch (const std::invalid_argument& e) {
        // The message has to name the layer at fault, counted from 0.
        EXPECT_NE(std::string(e.what()).find("layer 0"), std::string::npos) << e.what();
    }
}
