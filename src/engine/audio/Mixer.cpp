#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cstring>

namespace engine::audio {

namespace {

constexpr int kSamplesPerCallback = 1024;  // ~21 ms at 48 kHz: short effects feel immediate

}  // namespace

Mixer& Mixer::Get() {
    static Mixer mixer;
    return mixer;
}

Mixer::Opened Mixer::Open() {
    std::lock_guard lock(_mutex);
    Opened result;
    if (_users == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            result.error = SDL_GetError();
            return result;
        }
        SDL_AudioSpec want{};
        want.freq = kFrequency;
        want.format = kFormat;
        want.channels = kChannels;
        want.samples = kSamplesPerCallback;
        want.callback = &Mixer::Callback;
        want.userdata = this;
        // SDL converts to whatever the hardware takes: the sounds stay in one format.
        _device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (_device == 0) {
            result.error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return result;
        }
        const char* driver = SDL_GetCurrentAudioDriver();
        _driver = driver != nullptr ? driver : "unknown";
        ++_generation;
        SDL_PauseAudioDevice(_device, 0);
    }
    ++_users;
    result.ok = true;
    result.driver = _driver;
    result.generation = _generation;
    return result;
}

void Mixer::Close() {
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard lock(_mutex);
        if (_users == 0 || --_users > 0) {
            return;
        }
        device = _device;
        _device = 0;
        _channels.clear();
    }
    // Outside the lock: closing waits for a running callback, which takes it.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<int> Mixer::Claim(int count) {
    std::lock_guard lock(_mutex);
    std::vector<int> claimed;
    for (std::size_t i = 0; i < _channels.size() && static_cast<int>(claimed.size()) < count; ++i) {
        if (!_channels[i].claimed) {
            claimed.push_back(static_cast<int>(i));
        }
    }
    while (static_cast<int>(claimed.size()) < count) {
        claimed.push_back(static_cast<int>(_channels.size()));
        _channels.emplace_back();
    }
    for (int c : claimed) {
        _channels[static_cast<std::size_t>(c)] = Channel{};
        _channels[static_cast<std::size_t>(c)].claimed = true;
    }
    return claimed;
}

void Mixer::Release(const std::vector<int>& channels) {
    std::lock_guard lock(_mutex);
    for (int c : channels) {
        if (c >= 0 && static_cast<std::size_t>(c) < _channels.size()) {
            _channels[static_cast<std::size_t>(c)] = Channel{};
        }
    }
}

bool Mixer::Play(int channel, MixerSound sound, bool loop) {
    std::lock_guard lock(_mutex);
    if (channel < 0 || static_cast<std::size_t>(channel) >= _channels.size() ||
        sound.samples == nullptr || sound.frames == 0 ||
        (sound.channels != 1 && sound.channels != 2)) {
        return false;
    }
    Channel& c = _channels[static_cast<std::size_t>(channel)];
    c.sound = sound;
    c.position = 0;
    c.playing = true;
    c.loop = loop;
    c.paused = false;
    return true;
}

void Mixer::Halt(int channel) {
    std::lock_guard lock(_mutex);
    if (channel >= 0 && static_cast<std::size_t>(channel) < _channels.size()) {
        Channel& c = _channels[static_cast<std::size_t>(channel)];
        c.playing = c.paused = false;
        c.sound = {};
    }
}

void Mixer::Pause(int channel) {
    std::lock_guard lock(_mutex);
    if (channel >= 0 && static_cast<std::size_t>(channel) < _channels.size()) {
        Channel& c = _channels[static_cast<std::size_t>(channel)];
        c.paused = c.playing;
    }
}

void Mixer::Resume(int channel) {
    std::lock_guard lock(_mutex);
    if (channel >= 0 && static_cast<std::size_t>(channel) < _channels.size()) {
        _channels[static_cast<std::size_t>(channel)].paused = false;
    }
}

void Mixer::SetVolume(int channel, int volume) {
    std::lock_guard lock(_mutex);
    if (channel >= 0 && static_cast<std::size_t>(channel) < _channels.size()) {
        _channels[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
    }
}

int Mixer::Volume(int channel) const {
    std::lock_guard lock(_mutex);
    return channel >= 0 && static_cast<std::size_t>(channel) < _channels.size()
               ? _channels[static_cast<std::size_t>(channel)].volume
               : 0;
}

int Mixer::Playing(int channel) const {
    std::lock_guard lock(_mutex);
    if (channel < 0) {
        return static_cast<int>(std::count_if(_channels.begin(), _channels.end(),
                                              [](const Channel& c) { return c.playing; }));
    }
    return static_cast<std::size_t>(channel) < _channels.size() &&
                   _channels[static_cast<std::size_t>(channel)].playing
               ? 1
               : 0;
}

int Mixer::Paused(int channel) const {
    std::lock_guard lock(_mutex);
    if (channel < 0) {
        return static_cast<int>(
            std::count_if(_channels.begin(), _channels.end(),
                          [](const Channel& c) { return c.playing && c.paused; }));
    }
    return static_cast<std::size_t>(channel) < _channels.size() &&
                   _channels[static_cast<std::size_t>(channel)].playing &&
                   _channels[static_cast<std::size_t>(channel)].paused
               ? 1
               : 0;
}

void SDLCALL Mixer::Callback(void* self, Uint8* stream, int length) {
    static_cast<Mixer*>(self)->Mix(stream, length);
}

void Mixer::Mix(Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
    auto* out = reinterpret_cast<Sint16*>(stream);
    const auto frames = static_cast<std::uint32_t>(length) / (sizeof(Sint16) * kChannels);
    std::lock_guard lock(_mutex);
    for (Channel& c : _channels) {
        if (!c.playing || c.paused) {
            continue;
        }
        const int volume = c.volume;
        // As SDL_MixAudioFormat does: scaled by the volume, added, clamped.
        const auto add = [volume](Sint16& to, int sample) {
            const int v = to + sample * volume / kMaxVolume;
            to = static_cast<Sint16>(std::clamp(v, -32768, 32767));
        };
        for (std::uint32_t f = 0; f < frames && c.playing; ++f) {
            const std::int16_t* in = c.sound.samples + c.position * c.sound.channels;
            add(out[2 * f], in[0]);
            add(out[2 * f + 1], in[c.sound.channels - 1]);
            if (++c.position >= c.sound.frames) {
                c.position = 0;
                if (!c.loop) {
                    c.playing = false;
                    c.sound = {};
                }
            }
        }
    }
}

}  // namespace engine::audio
