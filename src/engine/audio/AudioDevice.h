#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::core {
class Engine;
}

namespace engine::audio {

/// The sound output of one engine (`engine.System<audio::AudioDevice>()`). Opens the process's
/// mixer on first use; with SDL_AUDIODRIVER=dummy it mixes into SDL's silent driver, and when
/// silence was asked for or no audio device exists it runs a null path that keeps the same playback
/// state without a device (clips end after their length of unscaled frame time). Never throws for a
/// missing device; says once in the log which way it runs.
///
/// Sounds play on voices: a channel plus a ticket. A voice whose sound ended and whose channel
/// went to another sound is stale, and every call on it does nothing, so holders never stop
/// someone else's sound.
class AudioDevice {
  public:
    static constexpr int kFrequency = Mixer::kFrequency;
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;

    enum class Mode { Closed, Mixer, Null };

    struct Voice {
        int slot = -1;
        std::uint64_t ticket = 0;
        explicit operator bool() const { return slot >= 0; }
        friend bool operator==(const Voice&, const Voice&) = default;
    };

    struct VoiceInfo {
        Voice voice;
        std::string clip;
        /// The channel's volume as the output has it (read back from the mixer), 0..1.
        float volume;
        bool loop;
        bool paused;
    };

    explicit AudioDevice(core::Engine& engine);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Takes the null path instead of opening the mixer. Only before the first use; later it
    /// is logged and ignored.
    void SetSilent(bool silent);
    /// Opens now rather than on the first sound (start-up does it to report early).
    void Open();
    Mode GetMode() const { return _mode; }
    /// True when nothing reaches a speaker: not open yet, the null path, or SDL's dummy or
    /// disk driver.
    bool IsSilent() const;
    /// SDL's driver name on the mixer path ("dummy" when headless), "null" on the null path.
    const std::string& DriverName() const { return _driver; }
    /// The output's sample rate (the rate clips are converted to).
    int Frequency() const { return _frequency; }
    /// Mixing channels this device holds now (it grows up to kMaxChannels when all are busy).
    int ChannelCount() const { return static_cast<int>(_slots.size()); }

    /// Converts the clip for the output now, so that its first play does not.
    void Preload(const std::shared_ptr<AudioClip>& clip);

    /// Starts `clip` on a free channel at `volume` (0..1), looping forever when asked. Keeps
    /// the clip alive while it sounds. Returns an empty voice (and logs why) when the clip is
    /// null, it cannot be converted or every channel is busy.
    Voice Play(std::shared_ptr<AudioClip> clip, float volume, bool loop);
    void Stop(Voice voice);
    void Pause(Voice voice);
    void Resume(Voice voice);
    void SetVolume(Voice voice, float volume);
    /// Playing or paused.
    bool IsActive(Voice voice) const;
    /// Active and not paused.
    bool IsPlaying(Voice voice) const;
    bool IsPaused(Voice voice) const;
    /// Volume of the voice's channel as the output has it; 0 for an inactive voice.
    float ChannelVolume(Voice voice) const;

    void StopAll();
    int ActiveVoiceCount() const;
    /// Every active voice in channel order (tests, the debug screen).
    std::vector<VoiceInfo> ActiveVoices() const;

  private:
    struct Slot {
        int channel = -1;  // the mixer's channel; -1 on the null path
        std::uint64_t ticket = 0;
        std::shared_ptr<AudioClip> clip;  // set while a sound was started and not swept
        float volume = 1;
        bool loop = false;
        bool paused = false;
        double position = 0;  // null path: seconds played
    };

    void EnsureOpen();
    void OpenMixer();
    void Close();
    void Advance(double seconds);
    Slot* Find(Voice voice);
    const Slot* Find(Voice voice) const;
    bool SlotActive(const Slot& slot) const;
    int FreeSlot();
    bool Grow();
    void Halt(Slot& slot);

    core::Engine& _engine;
    Mode _mode = Mode::Closed;
    bool _silentRequested = false;
    std::string _driver;
    int _frequency = kFrequency;
    int _outputChannels = 2;
    std::uint64_t _generation = 0;
    std::uint64_t _nextTicket = 1;
    std::vector<Slot> _slots;
};

}  // namespace engine::audio
