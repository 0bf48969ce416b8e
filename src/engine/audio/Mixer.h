#pragma once

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine::audio {

/// 16-bit samples at the mixer's rate, mono or stereo, played by the mixer; the owner keeps
/// them alive while they play.
struct MixerSound {
    const std::int16_t* samples = nullptr;
    std::uint32_t frames = 0;
    int channels = 1;
};

/// The process's sound output: one SDL audio device (16-bit stereo) whose callback adds up
/// channels of 16-bit sounds at its rate (mono ones on both sides), each at its own volume,
/// looped or once. Engines
/// are one per thread while the device is one per process: opening is counted and each engine
/// claims its own channels, so none halts another's sound. Every call is thread-safe.
class Mixer {
  public:
    static constexpr int kFrequency = 48000;
    static constexpr int kChannels = 2;
    static constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
    static constexpr int kMaxVolume = 128;

    struct Opened {
        bool ok = false;
        std::string error;
        std::string driver;
        std::uint64_t generation = 0;  // new for every opening of the device
    };

    static Mixer& Get();

    Opened Open();
    void Close();

    /// Up to `count` free channels, adding channels when needed.
    std::vector<int> Claim(int count);
    /// Halts the channels and gives them back.
    void Release(const std::vector<int>& channels);

    /// False (and nothing plays) for a channel that does not exist.
    bool Play(int channel, MixerSound sound, bool loop);
    void Halt(int channel);
    void Pause(int channel);
    void Resume(int channel);
    /// 0..kMaxVolume.
    void SetVolume(int channel, int volume);
    int Volume(int channel) const;
    /// Started and not yet ended or halted; paused channels count. -1: how many are.
    int Playing(int channel) const;
    /// -1: how many are.
    int Paused(int channel) const;

  private:
    struct Channel {
        MixerSound sound;
        std::uint32_t position = 0;  // frames
        int volume = kMaxVolume;
        bool playing = false;
        bool loop = false;
        bool paused = false;
        bool claimed = false;
    };

    Mixer() = default;
    static void SDLCALL Callback(void* self, Uint8* stream, int length);
    void Mix(Uint8* stream, int length);

    mutable std::mutex _mutex;  // the callback takes it too
    SDL_AudioDeviceID _device = 0;
    int _users = 0;
    std::uint64_t _generation = 0;
    std::string _driver;
    std::vector<Channel> _channels;
};

}  // namespace engine::audio
