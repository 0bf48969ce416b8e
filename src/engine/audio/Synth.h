#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

/// Attack, decay and release in seconds; sustain is a level (0..1) held until the note ends.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.1f;
};

/// One layer of a sound: an oscillator shaped by an envelope, optionally gliding in pitch and
/// low-passed.
struct Tone {
    Waveform wave = Waveform::Sine;
    float frequency = 440;   // Hz at note-on (not used by noise, which is white)
    float endFrequency = 0;  // glide target in Hz; 0 keeps the pitch
    float glide = 0;         // seconds to reach endFrequency; 0 glides over the whole tone
    float start = 0;         // note-on, seconds from the start of the sound
    float hold = 0.1f;       // seconds from note-on to note-off; the release follows
    float gain = 0.5f;
    Envelope envelope;
    float lowPass = 0;        // cutoff in Hz (gentle two-pole); 0 leaves it open
    float pulseWidth = 0.5f;  // square only, 0..1
    float pan = 0;            // -1 left .. 1 right, for stereo sounds
    std::uint32_t seed = 1;   // noise only: the same seed gives the same noise
};

/// Layers mixed into one clip. Lasts until the last layer's release has ended, plus `tail`.
struct Sound {
    std::vector<Tone> layers{};
    int channels = 1;
    float gain = 1;
    float lowPass = 0;    // on the mix, Hz; 0 leaves it open
    float tail = 0;       // silence after the last release, seconds
    float normalize = 0;  // scale the mix to this peak (0..1), then apply the gain; 0: as mixed
};

/// A note of a loop, in beats.
struct Note {
    float beat = 0;
    float beats = 1;
    float frequency = 440;
    float gain = 1;
};

/// One instrument playing notes. The instrument's frequency, start and hold are replaced by
/// each note's; a glide keeps its ratio (endFrequency / frequency).
struct Track {
    Tone instrument;
    std::vector<Note> notes{};
};

/// A melody or chord loop of exactly `beats` beats. Releases that run past the end wrap round
/// to the beginning, so the clip loops without a seam.
struct MusicLoop {
    float bpm = 80;
    float beats = 16;
    std::vector<Track> tracks{};
    int channels = 2;
    float gain = 1;
    float lowPass = 0;
    float normalize = 0;
};

/// A small deterministic synthesiser: the same parameters give the same samples, bit for bit.
/// Throws std::invalid_argument on parameters it cannot render (no layers, negative times,
/// channels other than 1 or 2, a loop without length or tempo).
class Synth {
  public:
    explicit Synth(int sampleRate = 48000);

    int SampleRate() const { return _sampleRate; }

    /// Interleaved samples in -1..1.
    std::vector<float> RenderSamples(const Sound& sound) const;
    std::shared_ptr<AudioClip> Render(std::string name, const Sound& sound) const;

    std::vector<float> RenderLoopSamples(const MusicLoop& loop) const;
    std::shared_ptr<AudioClip> RenderLoop(std::string name, const MusicLoop& loop) const;

    /// Equal temperament, 69 = A4 = 440 Hz.
    static float Frequency(int midiNote);
    /// "A4", "C#5", "Eb3" (octave -1..9). Throws std::invalid_argument on anything else.
    static float Frequency(std::string_view noteName);
    /// The notes of a chord struck together.
    static std::vector<Note> Chord(float beat, float beats, std::initializer_list<int> midiNotes,
                                   float gain = 1);

  private:
    int _sampleRate;
};

}  // namespace engine::audio
