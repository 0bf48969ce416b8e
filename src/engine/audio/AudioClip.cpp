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
    for (float& s : samples) {
        s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
    }
    return std::make_shared<AudioClip>(Token{}, std::move(name), std::move(samples), channels,
                                       sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name,
                                                const std::vector<std::int16_t>& samples,
                                                int channels, int sampleRate) {
    CheckShape(name, samples.size(), channels, sampleRate);
    std::vector<float> converted(samples.size());
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t s) { return std::max(-1.f, s / 32767.f); });
    return std::make_shared<AudioClip>(Token{}, std::move(name), std::move(converted), channels,
                                       sampleRate);
}

AudioClip::AudioClip(Token, std::string name, std::vector<float> samples, int channels,
                     int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _channels(channels),
      _sampleRate(sampleRate) {}

AudioClip::~AudioClip() = default;

bool AudioClip::ConvertThroughStream(std::string& error) {
    constexpr int frequency = Mixer::kFrequency, channels = Mixer::kChannels;
    constexpr SDL_AudioFormat format = Mixer::kFormat;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(_channels), _sampleRate, format,
                           static_cast<Uint8>(channels), frequency);
    if (stream == nullptr) {
        error = std::string("cannot convert to the device format: ") + SDL_GetError();
        return false;
    }
    const int inBytes = static_cast<int>(_samples.size() * sizeof(float));
    const bool put = SDL_AudioStreamPut(stream, _samples.data(), inBytes) == 0 &&
                     SDL_AudioStreamFlush(stream) == 0;
    const int available = put ? SDL_AudioStreamAvailable(stream) : 0;
    _deviceBytes.resize(static_cast<std::size_t>(std::max(available, 0)));
    const int got = available > 0 ? SDL_AudioStreamGet(stream, _deviceBytes.data(), available) : 0;
    if (!put || got <= 0) {
        error = std::string("conversion to the device format failed: ") + SDL_GetError();
        SDL_FreeAudioStream(stream);
        _deviceBytes.clear();
        return false;
    }
    SDL_FreeAudioStream(stream);
    _deviceBytes.resize(static_cast<std::size_t>(got));
    return true;
}

MixerSound AudioClip::SoundFor(std::uint64_t generation, std::string& error) {
    if (_deviceGeneration != generation) {
        _deviceBytes.clear();
        _deviceGeneration = 0;
        if (!MakeDeviceBytes(error)) {
            return {};
        }
        _deviceGeneration = generation;
    }
    return {_deviceBytes.data(), static_cast<std::uint32_t>(_deviceBytes.size())};
}

bool AudioClip::MakeDeviceBytes(std::string& error) {
    constexpr int channels = Mixer::kChannels;
    if (_sampleRate == Mixer::kFrequency) {
        // Straight into the device's format (the music's case): an audio stream would hold
        // several copies of a long clip while converting.
        const int copies = channels / _channels;
        _deviceBytes.resize(_samples.size() * static_cast<std::size_t>(copies) * sizeof(Sint16));
        auto* out = reinterpret_cast<Sint16*>(_deviceBytes.data());
        for (const float sample : _samples) {
            // As SDL converts: clamped, scaled by 32767, truncated.
            const Sint16 value = sample >= 1.f    ? Sint16{32767}
                                 : sample <= -1.f ? Sint16{-32768}
                                                  : static_cast<Sint16>(sample * 32767.f);
            for (int c = 0; c < copies; ++c) {
                *out++ = value;
            }
        }
        return true;
    }
    return ConvertThroughStream(error);
}

}  // namespace engine::audio
