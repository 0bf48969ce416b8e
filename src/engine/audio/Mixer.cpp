/*
 * Sums a list of channels into interleaved stereo, or only moves their positions on when nobody
 * listens. Play, Halt, Pause and the volume calls change channel state, which Mix and Skip then
 * read and advance. One mutex guards the list and everything in it, so a change lands between two
 * blocks and not within one. Samples are borrowed: a channel holds a bare pointer until it ends,
 * is halted or is given another sound.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::audio {

int Mixer::AddChannels(int count) {
    std::lock_guard lock(_mutex);
    _channels.resize(_channels.size() + static_cast<std::size_t>(std::max(count, 0)));
    return static_cast<int>(_channels.size());
}

int Mixer::ChannelCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_channels.size());
}

void Mixer::Clear() {
    std::lock_guard lock(_mutex);
    _channels.clear();
}

Mixer::Channel* Mixer::Find(int channel) {
    return const_cast<Channel*>(static_cast<const Mixer*>(this)->Find(channel));
}

// The caller must hold _mutex, and may use the pointer only while it does: AddChannels can move
// the channels in memory. It does not lock by itself because the mutex is not recursive.
const Mixer::Channel* Mixer::Find(int channel) const {
    return channel >= 0 && static_cast<std::size_t>(channel) < _channels.size()
               ? &_channels[static_cast<std::size_t>(channel)]
               : nullptr;
}

// Replaces whatever the channel was playing. The channel's volume is kept, so one set before Play
// applies from the first frame.
bool Mixer::Play(int channel, MixerSound sound, bool loop) {
    std::lock_guard lock(_mutex);
    Channel* c = Find(channel);
    if (c == nullptr || sound.samples == nullptr || sound.frames == 0 ||
        (sound.channels != 1 && sound.channels != 2)) {
        return false;
    }
    c->sound = sound;
    c->position = 0;
    c->playing = true;
    c->loop = loop;
    c->paused = false;
    return true;
}

void Mixer::Halt(int channel) {
    std::lock_guard lock(_mutex);
    if (Channel* c = Find(channel)) {
        c->playing = c->paused = false;
        // Lets go of the sample pointer, so the owner may free the samples once this returns.
        c->sound = {};
    }
}

void Mixer::Pause(int channel) {
    std::lock_guard lock(_mutex);
    if (Channel* c = Find(channel)) {
        // An idle channel stays unpaused, so a paused one is always also playing.
        c->paused = c->playing;
    }
}

void Mixer::Resume(int channel) {
    std::lock_guard lock(_mutex);
    if (Channel* c = Find(channel)) {
        c->paused = false;
    }
}

void Mixer::SetVolume(int channel, float volume) {
    std::lock_guard lock(_mutex);
    if (Channel* c = Find(channel)) {
        c->volume = std::clamp(volume, 0.f, 1.f);
        // 0.5 becomes 64. A volume under about 0.004 rounds to 0 and is silent, though Volume
        // still reports it as set.
        c->mixVolume = static_cast<int>(std::lround(c->volume * kMaxVolume));
    }
}

float Mixer::Volume(int channel) const {
    std::lock_guard lock(_mutex);
    const Channel* c = Find(channel);
    return c != nullptr ? c->volume : 0.f;
}

int Mixer::Playing(int channel) const {
    std::lock_guard lock(_mutex);
    if (channel < 0) {
        return static_cast<int>(std::count_if(_channels.begin(), _channels.end(),
                                              [](const Channel& c) { return c.playing; }));
    }
    const Channel* c = Find(channel);
    return c != nullptr && c->playing ? 1 : 0;
}

int Mixer::Paused(int channel) const {
    std::lock_guard lock(_mutex);
    if (channel < 0) {
        return static_cast<int>(
            std::count_if(_channels.begin(), _channels.end(),
                          [](const Channel& c) { return c.playing && c.paused; }));
    }
    const Channel* c = Find(channel);
    return c != nullptr && c->playing && c->paused ? 1 : 0;
}

void Mixer::Mix(std::int16_t* out, std::uint32_t frames) {
    std::memset(out, 0, sizeof(std::int16_t) * kChannels * frames);
    std::lock_guard lock(_mutex);
    for (Channel& c : _channels) {
        if (!c.playing || c.paused) {
            continue;
        }
        const int volume = c.mixVolume;
        // As SDL_MixAudioFormat does: scaled by the volume, added, clamped.
        const auto add = [volume](std::int16_t& to, int sample) {
            // The product stays within 32768 * 128, well inside int. Clamping after each channel
            // makes the order matter on overload: 30000 + 10000 - 10000 ends at 22767, not 30000.
            const int v = to + sample * volume / kMaxVolume;
            to = static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
        };
        for (std::uint32_t f = 0; f < frames && c.playing; ++f) {
            const std::int16_t* in = c.sound.samples + c.position * c.sound.channels;
            add(out[2 * f], in[0]);
            // Index 0 again for mono, 1 for stereo.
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

void Mixer::Skip(std::uint32_t frames) {
    std::lock_guard lock(_mutex);
    for (Channel& c : _channels) {
        if (!c.playing || c.paused) {
            continue;
        }
        // Added in 64 bits, since a long skip could wrap a 32-bit sum.
        const std::uint64_t end = static_cast<std::uint64_t>(c.position) + frames;
        if (c.loop) {
            // Position 900 of 1000 plus 300 frames lands on 200. Play refuses sounds of zero
            // frames, so the divisor is not 0.
            c.position = static_cast<std::uint32_t>(end % c.sound.frames);
        } else if (end >= c.sound.frames) {
            c.position = 0;
            c.playing = false;
            c.sound = {};
        } else {
            c.position = static_cast<std::uint32_t>(end);
        }
    }
}

}  // namespace engine::audio
