#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine::audio {

/// 16-bit samples at the mixer's rate, mono or stereo, played by the mixer; the owner keeps
/// them alive while they play.
struct MixerSound {
    const std::int16_t* samples = nullptr;
    std::uint32_t frames = 0;
    int channels = 1;
};

/// Adds up channels of 16-bit sounds at its rate into 16-bit stereo (mono ones on both sides),
/// each at its own volume, looped or once. An output pulls the mixed frames, on its own thread
/// or in step with the engine's frames; every call is thread-safe.
class Mixer {
  public:
    static constexpr int kFrequency = 48000;
    static constexpr int kChannels = 2;

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Adds `count` idle channels; returns how many there are now.
    int AddChannels(int count);
    int ChannelCount() const;
    /// Halts every channel and drops them.
    void Clear();

    /// False (and nothing plays) for a channel that does not exist or an empty sound.
    bool Play(int channel, MixerSound sound, bool loop);
    void Halt(int channel);
    void Pause(int channel);
    void Resume(int channel);
    /// Clamped to 0..1; mixed in 128 steps.
    void SetVolume(int channel, float volume);
    /// The volume as set; 0 for a channel that does not exist.
    float Volume(int channel) const;
    /// Started and not yet ended or halted; paused channels count. -1: how many are.
    int Playing(int channel) const;
    /// -1: how many are.
    int Paused(int channel) const;

    /// The next `frames` frames, interleaved stereo, into `out`.
    void Mix(std::int16_t* out, std::uint32_t frames);
    /// Moves on by `frames` frames as Mix would, without adding anything up.
    void Skip(std::uint32_t frames);

  private:
    static constexpr int kMaxVolume = 128;

    struct Channel {
        MixerSound sound;
        std::uint32_t position = 0;  // frames
        float volume = 1;
        int mixVolume = kMaxVolume;  // 0..kMaxVolume
        bool playing = false;
        bool loop = false;
        bool paused = false;
    };

    Channel* Find(int channel);
    const Channel* Find(int channel) const;

    mutable std::mutex _mutex;  // the output's thread takes it too
    std::vector<Channel> _channels;
};

}  // namespace engine::audio
