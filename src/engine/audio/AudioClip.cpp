#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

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

AudioClip::AudioClip(Token, std::string name, std::vector<std::int16_t> samples, int channels,
                     int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _channels(channels),
      _sampleRate(sampleRate) {}

AudioClip::~AudioClip() = default;

std::vector<float> AudioClip::Samples() const {
    std::vector<float> out(_samples.size());
    std::transform(_samples.begin(), _samples.end(), out.begin(),
                   [](std::int16_t s) { return std::max(-1.f, s / 32767.f); });
    return out;
}

bool AudioClip::Convert(std::string& error) {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(_channels), _sampleRate, AUDIO_S16SYS,
                           static_cast<Uint8>(_channels), Mixer::kFrequency);
    if (stream == nullptr) {
        error = std::string("cannot convert to the device format: ") + SDL_GetError();
        return false;
    }
    const int inBytes = static_cast<int>(_samples.size() * sizeof(std::int16_t));
    const bool put = SDL_AudioStreamPut(stream, _samples.data(), inBytes) == 0 &&
                     SDL_AudioStreamFlush(stream) == 0;
    const int available = put ? SDL_AudioStreamAvailable(stream) : 0;
    _converted.resize(static_cast<std::size_t>(std::max(available, 0)) / sizeof(std::int16_t));
    const int got = available > 0 ? SDL_AudioStreamGet(stream, _converted.data(), available) : 0;
    SDL_FreeAudioStream(stream);
    // Whole frames only.
    const std::size_t samples =
        static_cast<std::size_t>(std::max(got, 0)) / sizeof(std::int16_t) / _channels * _channels;
    if (!put || samples == 0) {
        error = std::string("conversion to the device format failed: ") + SDL_GetError();
        _converted.clear();
        return false;
    }
    _converted.resize(samples);
    return true;
}

MixerSound AudioClip::SoundFor(std::uint64_t /*generation*/, std::string& error) {
    if (_sampleRate == Mixer::kFrequency) {
        return {_samples.data(), static_cast<std::uint32_t>(_samples.size() / _channels),
                _channels};
    }
    if (_converted.empty() && !Convert(error)) {
        return {};
    }
    return {_converted.data(), static_cast<std::uint32_t>(_converted.size() / _channels),
            _channels};
}

}  // namespace engine::audio
