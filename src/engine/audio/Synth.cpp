/*
 * Computes sound effects and music loops as float samples from descriptions of tones, then hands
 * them to AudioClip. Each request is checked first and a bad one throws std::invalid_argument;
 * after that every tone runs through oscillator, optional low-pass and envelope and is added into
 * one shared buffer. Finish filters and scales the sum. An effect's buffer is as long as its last
 * layer plus a tail, while a loop's length is fixed by its beats, and notes that ring past the end
 * continue at its start.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine::audio {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kMaxSeconds = 600;  // keeps frame counts far inside int

void Require(bool condition, const std::string& message) {
    if (!condition) {
        throw std::invalid_argument("Synth: " + message);
    }
}

// The finite test turns away NaN and infinity, which would otherwise spread through the mix or
// upset the frame counts.
bool NonNegative(float value) {
    return std::isfinite(value) && value >= 0;
}

// Checks what the rendering code relies on without testing again. Noise has no pitch, so its
// frequency may be anything. Sustain, pulse width and the like need only be finite here: sustain
// and pulse width are clamped where they are used.
void CheckTone(const Tone& tone, const std::string& what) {
    Require(tone.wave == Waveform::Noise || (std::isfinite(tone.frequency) && tone.frequency > 0),
            what + " needs a frequency above 0 Hz.");
    Require(NonNegative(tone.endFrequency), what + " has a negative or invalid glide target.");
    Require(NonNegative(tone.glide) && NonNegative(tone.start) && NonNegative(tone.hold),
            what + " has a negative or invalid glide, start or hold time.");
    const Envelope& e = tone.envelope;
    Require(NonNegative(e.attack) && NonNegative(e.decay) && NonNegative(e.release),
            what + " has a negative or invalid envelope time.");
    Require(std::isfinite(e.sustain) && std::isfinite(tone.gain) && std::isfinite(tone.pan) &&
                std::isfinite(tone.lowPass) && std::isfinite(tone.pulseWidth),
            what + " has a value that is not a number.");
    // Attack and decay are left out because they run inside the hold; only the release comes after
    // it.
    Require(
        static_cast<double>(tone.start) + tone.hold + e.release <= kMaxSeconds,
        what + " lasts longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds.");
}

void CheckChannels(int channels) {
    Require(channels == 1 || channels == 2,
            "channels must be 1 or 2, got " + std::to_string(channels) + ".");
}

/// sin(2πx) for x in [0, 1) from a table: cheaper than std::sin per sample, and its error
/// (under 1e-6) is far below what 16-bit output can carry.
double SineOfPhase(double phase) {
    constexpr int kSize = 4096;
    // Built once, at the first call. The extra entry repeats the start of the cycle, so that
    // interpolating from the last step has a right-hand neighbour.
    static const std::array<float, kSize + 1> table = [] {
        std::array<float, kSize + 1> t{};
        for (int i = 0; i <= kSize; ++i) {
            t[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
        }
        return t;
    }();
    const double x = phase * kSize;
    // Phase 0.25 gives x = 1024, the entry holding the peak of 1. The limit keeps i + 1 inside the
    // table.
    const int i = std::min(static_cast<int>(x), kSize - 1);
    const double frac = x - i;
    return table[i] + (table[i + 1] - table[i]) * frac;
}

/// Level at `t` seconds after note-on; the release starts from wherever the note-off found it.
class EnvelopeCurve {
  public:
    // The members must stay declared in this order, as Held(hold) reads the five before it. With
    // attack 0.1, decay 0.1, sustain 0.5 and hold 0.15, the note ends mid-decay at 1 - 0.05 * 5 =
    // 0.75; a release of 0.3 then falls by 2.5 per second from there.
    EnvelopeCurve(const Envelope& e, double hold)
        : _attack(e.attack),
          _invAttack(e.attack > 0 ? 1 / e.attack : 0),
          _decayEnd(static_cast<double>(e.attack) + e.decay),
          _sustain(std::clamp<double>(e.sustain, 0, 1)),
          _decaySlope(e.decay > 0 ? (1 - _sustain) / e.decay : 0),
          _hold(hold),
          _offLevel(Held(hold)),
          _releaseSlope(e.release > 0 ? _offLevel / e.release : 0) {}

    double At(double t) const {
        // With no release the slope is 0 and the level would stay up, but AddToneAs renders no
        // frames beyond hold plus release.
        return t < _hold ? Held(t) : std::max(0.0, _offLevel - (t - _hold) * _releaseSlope);
    }

  private:
    double Held(double t) const {
        // A zero attack or decay skips its own branch, so the 0 stored for its slope is not used.
        if (t < _attack) {
            return t * _invAttack;
        }
        return t < _decayEnd ? 1 - (t - _attack) * _decaySlope : _sustain;
    }

    double _attack;
    double _invAttack;
    double _decayEnd;
    double _sustain;
    double _decaySlope;
    double _hold;
    double _offLevel;
    double _releaseSlope;
};

/// Removes the step of a naive waveform at a phase wrap (band-limits square and saw).
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1;
    }
    if (phase > 1 - step) {
        const double x = (phase - 1) / step;
        return x * x + x + x + 1;
    }
    return 0;
}

/// Two cascaded one-pole low-passes: soft, 12 dB per octave.
class LowPass {
  public:
    // The share of the remaining distance covered per sample: 1000 Hz at 48000 Hz gives about
    // 0.12. A cutoff of 0 or less gives 1, which passes the input through unchanged.
    LowPass(double cutoff, int sampleRate)
        : _a(cutoff > 0 ? 1 - std::exp(-kTwoPi * cutoff / sampleRate) : 1) {}
    double operator()(double x) {
        _y1 += _a * (x - _y1);
        _y2 += _a * (_y1 - _y2);
        return _y2;
    }

  private:
    double _a;
    double _y1 = 0;
    double _y2 = 0;
};

/// Times are floats: round to the nearest frame so that 0.2 s is 9600 frames, not 9601.
int FramesFor(double seconds, int sampleRate) {
    return static_cast<int>(std::lround(seconds * sampleRate));
}

// The waveform is a template argument so that the choice is made once per tone, not once per
// sample. Phase is in cycles, 0 up to but not including 1, and step is its advance per sample.
template <Waveform W>
double Oscillate(double phase, double step, double pulse, std::uint32_t& noise) {
    if constexpr (W == Waveform::Sine) {
        return SineOfPhase(phase);
    } else if constexpr (W == Waveform::Triangle) {
        // Rises from 0 to 1 at phase 0.25, falls to -1 at 0.75 and returns to 0, so like the sine
        // it starts without a click.
        return phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4;
    } else if constexpr (W == Waveform::Square) {
        // The phase counted from the falling edge: with pulse 0.25, phase 0.25 gives 0 and phase
        // 0.5 gives 0.25. That edge gets its own smoothing, with the opposite sign.
        double falling = phase + 1 - pulse;
        falling -= falling >= 1 ? 1 : 0;
        return (phase < pulse ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(falling, step);
    } else if constexpr (W == Waveform::Saw) {
        return 2 * phase - 1 - PolyBlep(phase, step);
    } else {
        // A xorshift generator: the same seed gives the same noise, and a state of 0 would stay 0
        // for good.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<double>(noise) / 4294967295.0 * 2 - 1;
    }
}

/// Adds `tone` into `out` from frame `offset`; with `wrap` > 0 frames past it go round to 0.
template <Waveform W>
void AddToneAs(const Tone& tone, int sampleRate, int channels, std::vector<float>& out, int offset,
               int wrap) {
    const Envelope& e = tone.envelope;
    int frames = FramesFor(static_cast<double>(tone.hold) + e.release, sampleRate);
    if (wrap == 0) {
        // Start and duration are rounded separately and may together exceed the buffer by a frame:
        // 1.5 and 1.5 frames become 2 and 2, while the whole is 3.
        frames = std::min(frames, static_cast<int>(out.size()) / channels - offset);
    }
    const double invRate = 1.0 / sampleRate;
    const double f0 = tone.frequency;
    const bool glides = tone.endFrequency > 0 && W != Waveform::Noise;
    // Without a glide time the glide takes the whole tone, release included.
    const double glideTime =
        tone.glide > 0 ? tone.glide : static_cast<double>(tone.hold) + e.release;
    // The glide moves by equal ratios in equal times: from 200 to 800 Hz, the halfway point is 400
    // Hz, not 500.
    const double ratio = glides ? tone.endFrequency / f0 : 1;
    const double pulse = std::clamp<double>(tone.pulseWidth, 0.01, 0.99);
    const double gain = tone.gain;
    // Panning only turns the far side down: pan 0.5 gives left 0.5 and right 1, and the centre
    // leaves both at full gain. Mono ignores pan, since only the left value is used and it skips
    // the formula.
    const double left = gain * (channels == 2 ? std::min(1.0, 1.0 - tone.pan) : 1);
    const double right = gain * std::min(1.0, 1.0 + tone.pan);
    const EnvelopeCurve envelope(e, tone.hold);
    LowPass filter(tone.lowPass, sampleRate);
    std::uint32_t noise = tone.seed != 0 ? tone.seed : 1;
    double phase = 0;
    // Capped at half a cycle per sample, the highest pitch the rate can carry.
    double step = std::min(0.5, f0 * invRate);
    // A note just before the loop's end can round to an offset equal to wrap; it then starts at
    // frame 0.
    int at = wrap > 0 ? offset % wrap : offset;

    for (int i = 0; i < frames; ++i) {
        const double t = i * invRate;
        if (glides) {
            step = std::min(0.5, f0 * std::pow(ratio, std::min(1.0, t / glideTime)) * invRate);
        }
        double x = Oscillate<W>(phase, step, pulse, noise);
        phase += step;
        // One subtraction is enough, because phase is below 1 and step at most 0.5.
        phase -= phase >= 1 ? 1 : 0;
        if (tone.lowPass > 0) {
            x = filter(x);
        }
        // Applied after the filter, so that filtering does not smear the attack or the release.
        x *= envelope.At(t);
        float* frame = &out[static_cast<std::size_t>(at) * channels];
        frame[0] += static_cast<float>(x * left);
        if (channels == 2) {
            frame[1] += static_cast<float>(x * right);
        }
        // With wrap 0 this does not match, as the incremented position is at least 1. A tone
        // longer than the loop goes round several times and adds onto itself.
        if (++at == wrap) {
            at = 0;
        }
    }
}

void AddTone(const Tone& tone, int sampleRate, int channels, std::vector<float>& out, int offset,
             int wrap) {
    switch (tone.wave) {
        case Waveform::Sine:
            return AddToneAs<Waveform::Sine>(tone, sampleRate, channels, out, offset, wrap);
        case Waveform::Triangle:
            return AddToneAs<Waveform::Triangle>(tone, sampleRate, channels, out, offset, wrap);
        case Waveform::Square:
            return AddToneAs<Waveform::Square>(tone, sampleRate, channels, out, offset, wrap);
        case Waveform::Saw:
            return AddToneAs<Waveform::Saw>(tone, sampleRate, channels, out, offset, wrap);
        case Waveform::Noise:
            return AddToneAs<Waveform::Noise>(tone, sampleRate, channels, out, offset, wrap);
    }
}

/// The mix's filter, gain, normalisation and clamp. A looped mix runs its filter round once
/// first so that the state at the seam matches.
void Finish(std::vector<float>& out, int channels, int sampleRate, float lowPass, float gain,
            float normalize, bool looped) {
    if (lowPass > 0) {
        for (int c = 0; c < channels; ++c) {
            // One filter per channel, since its state must not carry from left to right.
            LowPass filter(lowPass, sampleRate);
            if (looped) {
                for (std::size_t i = c; i < out.size(); i += channels) {
                    filter(out[i]);
                }
            }
            for (std::size_t i = c; i < out.size(); i += channels) {
                out[i] = static_cast<float>(filter(out[i]));
            }
        }
    }
    double scale = gain;
    if (normalize > 0) {
        float peak = 0;
        for (float s : out) {
            peak = std::max(peak, std::abs(s));
        }
        // Normalised first, then the gain: a quieter sound stays quieter.
        scale = peak > 0 ? gain * normalize / peak : gain;
    }
    for (float& s : out) {
        s = std::clamp(static_cast<float>(s * scale), -1.f, 1.f);
    }
}

}  // namespace

Synth::Synth(int sampleRate) : _sampleRate(sampleRate) {
    Require(sampleRate >= 8000 && sampleRate <= 192000,
            "sample rate must be 8000–192000 Hz, got " + std::to_string(sampleRate) + ".");
}

std::vector<float> Synth::RenderSamples(const Sound& sound) const {
    CheckChannels(sound.channels);
    Require(!sound.layers.empty(), "a sound needs at least one layer.");
    Require(
        NonNegative(sound.tail) && sound.tail <= kMaxSeconds,
        "a sound's tail must be 0.." + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds.");
    double length = 0;
    for (std::size_t i = 0; i < sound.layers.size(); ++i) {
        const Tone& tone = sound.layers[i];
        CheckTone(tone, "layer " + std::to_string(i));
        length =
            std::max(length, static_cast<double>(tone.start) + tone.hold + tone.envelope.release);
    }
    const int frames = FramesFor(length + sound.tail, _sampleRate);
    Require(frames > 0, "the sound lasts no time: give a layer a hold or a release.");
    std::vector<float> out(static_cast<std::size_t>(frames) * sound.channels, 0.f);
    for (const Tone& tone : sound.layers) {
        AddTone(tone, _sampleRate, sound.channels, out,
                static_cast<int>(std::lround(static_cast<double>(tone.start) * _sampleRate)), 0);
    }
    Finish(out, sound.channels, _sampleRate, sound.lowPass, sound.gain, sound.normalize, false);
    return out;
}

std::shared_ptr<AudioClip> Synth::Render(std::string name, const Sound& sound) const {
    return AudioClip::FromFloat(std::move(name), RenderSamples(sound), sound.channels, _sampleRate);
}

// Tracks may be empty, which gives a silent loop of the right length. At 120 bpm a beat is 0.5 s,
// so 4 beats make 96000 frames at 48000 Hz.
std::vector<float> Synth::RenderLoopSamples(const MusicLoop& loop) const {
    CheckChannels(loop.channels);
    Require(std::isfinite(loop.bpm) && loop.bpm > 0, "a loop needs a tempo above 0 bpm.");
    Require(std::isfinite(loop.beats) && loop.beats > 0, "a loop needs a length above 0 beats.");
    Require(
        loop.beats * 60.0 / loop.bpm <= kMaxSeconds,
        "a loop may last at most " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds.");
    const double secondsPerBeat = 60.0 / loop.bpm;
    const int frames = static_cast<int>(
        std::lround(static_cast<double>(loop.beats) * secondsPerBeat * _sampleRate));
    Require(frames > 0, "the loop is shorter than one sample.");
    std::vector<float> out(static_cast<std::size_t>(frames) * loop.channels, 0.f);
    for (std::size_t t = 0; t < loop.tracks.size(); ++t) {
        const Track& track = loop.tracks[t];
        for (std::size_t n = 0; n < track.notes.size(); ++n) {
            const Note& note = track.notes[n];
            const std::string what = "note " + std::to_string(n) + " of track " + std::to_string(t);
            Require(NonNegative(note.beat) && NonNegative(note.beats) && std::isfinite(note.gain),
                    what + " has a negative or invalid beat, length or gain.");
            // Only the start must lie inside the loop; the note may last beyond the end and wraps
            // round.
            Require(note.beat < loop.beats, what + " starts at beat " + std::to_string(note.beat) +
                                                ", past the loop's end.");
            Tone tone = track.instrument;
            // Keeps the instrument's glide as an interval: one from 200 to 100 Hz falls an octave,
            // so a 440 Hz note glides to 220 Hz.
            if (tone.endFrequency > 0 && tone.frequency > 0) {
                tone.endFrequency = note.frequency * (tone.endFrequency / tone.frequency);
            }
            tone.frequency = note.frequency;
            tone.start = 0;
            tone.hold = static_cast<float>(note.beats * secondsPerBeat);
            tone.gain *= note.gain;
            // Checked after the note's values are in place, so the error names the note; the
            // track's instrument is not checked by itself.
            CheckTone(tone, what);
            // Rounded from the beat itself rather than added up note by note, so rounding errors
            // do not accumulate along the track.
            const int offset = static_cast<int>(
                std::lround(static_cast<double>(note.beat) * secondsPerBeat * _sampleRate));
            AddTone(tone, _sampleRate, loop.channels, out, offset, frames);
        }
    }
    Finish(out, loop.channels, _sampleRate, loop.lowPass, loop.gain, loop.normalize, true);
    return out;
}

std::shared_ptr<AudioClip> Synth::RenderLoop(std::string name, const MusicLoop& loop) const {
    return AudioClip::FromFloat(std::move(name), RenderLoopSamples(loop), loop.channels,
                                _sampleRate);
}

// Note 69 is 440 Hz and 12 notes double the frequency, so 81 is 880 Hz.
float Synth::Frequency(int midiNote) {
    return static_cast<float>(440.0 * std::pow(2.0, (midiNote - 69) / 12.0));
}

// "C#5" is semitone 0 + 1 in octave 5, so (5 + 1) * 12 + 1 = 73, about 554.4 Hz. Accidentals may
// cross the octave: "Cb4" gives 59, the same as "B3".
float Synth::Frequency(std::string_view noteName) {
    auto bad = [&] {
        return std::invalid_argument("Synth: bad note name '" + std::string(noteName) +
                                     "'; write a letter A-G, an optional # or b, then an octave "
                                     "-1..9, like \"C#5\".");
    };
    if (noteName.size() < 2) {
        throw bad();
    }
    // Counted from C, where octaves begin, which is why A and B have the highest values.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = noteName[0];
    if (letter < 'A' || letter > 'G') {
        throw bad();
    }
    int semitone = kSemitones[letter - 'A'];
    std::size_t i = 1;
    if (noteName[i] == '#' || noteName[i] == 'b') {
        semitone += noteName[i] == '#' ? 1 : -1;
        ++i;
    }
    // Empty for a name such as "C#", which then fails as a bad octave.
    const std::string_view octaveText = noteName.substr(i);
    int octave = 0;
    if (octaveText == "-1") {
        octave = -1;
    } else if (octaveText.size() == 1 && octaveText[0] >= '0' && octaveText[0] <= '9') {
        octave = octaveText[0] - '0';
    } else {
        throw bad();
    }
    return Frequency((octave + 1) * 12 + semitone);
}

// The notes share beat and length and so sound together. Each gets the full gain, so three notes
// at 0.5 can add up to 1.5 before the loop's own scaling.
std::vector<Note> Synth::Chord(float beat, float beats, std::initializer_list<int> midiNotes,
                               float gain) {
    std::vector<Note> notes;
    for (int midi : midiNotes) {
        notes.push_back({beat, beats, Frequency(midi), gain});
    }
    return notes;
}

}  // namespace engine::audio
