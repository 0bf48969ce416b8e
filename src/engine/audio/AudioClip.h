#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine::audio {

class AudioOutput;

/// PCM samples made in code, shared by every source that plays them. They are kept once, as
/// 16-bit, the mixer's format: a clip at the mixer's rate plays from them as it is; one at
/// another rate gets a copy converted by the first output it plays on.
class AudioClip {
    struct Token {};

  public:
    /// `samples` are interleaved, one value per channel per frame, in -1..1 (out-of-range
    /// values are clamped, non-finite ones become silence). Throws std::invalid_argument when
    /// the shape is wrong: no frames, channels other than 1 or 2, a rate outside 8–192 kHz, or
    /// a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples,
                                                int channels, int sampleRate);
    static std::shared_ptr<AudioClip> FromInt16(std::string name,
                                                const std::vector<std::int16_t>& samples,
                                                int channels, int sampleRate);

    AudioClip(Token, std::string name, std::vector<std::int16_t> samples, int channels,
              int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    int Frames() const { return static_cast<int>(_samples.size()) / _channels; }
    /// Seconds.
    double Length() const { return static_cast<double>(Frames()) / _sampleRate; }
    /// The samples as floats in -1..1 (a copy, for inspection).
    std::vector<float> Samples() const;
    const std::vector<std::int16_t>& Pcm() const { return _samples; }

  private:
    friend class AudioDevice;

    /// The samples at the mixer's rate, converted by `output` the first time. Empty with
    /// `error` set when the conversion fails. Engines on other threads may share the clip.
    MixerSound SoundFor(const AudioOutput& output, std::string& error);

    std::string _name;
    std::vector<std::int16_t> _samples;
    int _channels;
    int _sampleRate;
    std::mutex _convertMutex;
    std::vector<std::int16_t> _converted;  // at the mixer's rate, when the clip is not; kept
                                           // once made, as the mixer plays from it
};

}  // namespace engine::audio
