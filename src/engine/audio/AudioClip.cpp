/*
 * Checks sample data, stores it as 16-bit PCM and hands it to the mixer as a pointer with a frame
 * count. Both factories test the shape before they build a clip. The stored samples do not change
 * afterwards, so playback at the mixer's rate reads them in place. For another rate the first
 * request converts them under a lock, and later requests share that result.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioOutput.h"

namespace engine::audio {

namespace {

void CheckShape(const std::string& name, std::size_t sampleCount, int channels, int sampleRate) {
    const std::string clip = "AudioClip '" + name + "': ";
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument(clip + "channels must be 1 (mono) or 2 (stereo), got " +
                                    std::to_string(channels) + ".");
    }
    if (sampleRate < 8000 || sampleRate > 192000) {
        throw std::invalid_argument(clip + "sample rate must be 8000–192000 Hz, got " +
                                    std::to_string(sampleRate) + ".");
    }
    if (sampleCount == 0) {
        throw std::invalid_argument(clip + "has no samples.");
    }
    // The channel test above has left a divisor of 1 or 2. Five samples for two channels leave a
    // remainder of 1 and are refused.
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument(clip + std::to_string(sampleCount) +
                                    " samples are not a whole number of " +
                                    std::to_string(channels) + "-channel frames.");
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples,
                                                int channels, int sampleRate) {
    CheckShape(name, samples.size(), channels, sampleRate);
    std::vector<std::int16_t> pcm(samples.size());
    // Scaling by 32767 keeps both ends within 16 bits: 1 gives 32767, -1 gives -32767, and 0.5
    // gives 16383.5, which rounds away from zero to 16384.
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        const float v = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
        return static_cast<std::int16_t>(std::lround(v * 32767.f));
    });
    samples = {};  // a long clip is not held twice
    return std::make_shared<AudioClip>(Token{}, std::move(name), std::move(pcm), channels,
                                       sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name,
                                                const std::vector<std::int16_t>& samples,
                                                int channels, int sampleRate) {
    CheckShape(name, samples.size(), channels, sampleRate);
    return std::make_shared<AudioClip>(Token{}, std::move(name), samples, channels, sampleRate);
}

// Public because std::make_shared must reach it, while Token is a private type that outside code
// cannot name. The shape is not checked here, so the factories must have done it.
AudioClip::AudioClip(Token, std::string name, std::vector<std::int16_t> samples, int channels,
                     int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _channels(channels),
      _sampleRate(sampleRate) {}

AudioClip::~AudioClip() = default;

std::vector<float> AudioClip::Samples() const {
    std::vector<float> out(_samples.size());
    // Int16 input may hold -32768, which divides to slightly below -1; the max brings it back to
    // -1.
    std::transform(_samples.begin(), _samples.end(), out.begin(),
                   [](std::int16_t s) { return std::max(-1.f, s / 32767.f); });
    return out;
}

MixerSound AudioClip::SoundFor(const AudioOutput& output, std::string& error) {
    if (_sampleRate == Mixer::kFrequency) {
        return {_samples.data(), static_cast<std::uint32_t>(_samples.size() / _channels),
                _channels};
    }
    std::lock_guard lock(_convertMutex);
    if (_converted.empty()) {
        std::vector<std::int16_t> converted =
            output.Resample(_samples, _channels, _sampleRate, Mixer::kFrequency, error);
        // Whole frames only.
        converted.resize(converted.size() / _channels * _channels);
        // A failure leaves _converted empty, so the next call tries the conversion again.
        if (converted.empty()) {
            if (error.empty()) {
                error = "converted to no samples";
            }
            error = "cannot convert to the output's rate: " + error;
            return {};
        }
        // Filled once and not touched again, so the pointers returned below stay valid after the
        // lock is released, for as long as the clip lives.
        _converted = std::move(converted);
    }
    return {_converted.data(), static_cast<std::uint32_t>(_converted.size() / _channels),
            _channels};
}

}  // namespace engine::audio
