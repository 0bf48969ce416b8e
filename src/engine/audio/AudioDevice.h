#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"

namespace engine::core {
class Engine;
}

namespace engine::audio {

/// The sound of one engine (`engine.System<audio::AudioDevice>()`): its mixer and the output
/// that plays it. The output is the one given (the game's entry gives the back end's), or the
/// null output when none was, silence was asked for, or the given one cannot open; on the null
/// output sounds end after their length of unscaled frame time. Opens on first use, never
/// throws for a missing device, and says once in the log which way it runs.
///
/// Sounds play on voices: a channel plus a ticket. A voice whose sound ended and whose channel
/// went to another sound is stale, and every call on it does nothing, so holders never stop
/// someone else's sound.
class AudioDevice {
  public:
    static constexpr int kFrequency = Mixer::kFrequency;
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;

    struct Voice {
        int slot = -1;
        std::uint64_t ticket = 0;
        explicit operator bool() const { return slot >= 0; }
        friend bool operator==(const Voice&, const Voice&) = default;
    };

    struct VoiceInfo {
        Voice voice;
        std::string clip;
        /// The channel's volume as the mixer has it, 0..1.
        float volume;
        bool loop;
        bool paused;
    };

    explicit AudioDevice(core::Engine& engine);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The output to open; null: the null output. Only before the first use; later it is
    /// logged and ignored.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    /// Takes the null output whatever output was given. Only before the first use; later it
    /// is logged and ignored.
    void SetSilent(bool silent);
    /// Opens now rather than on the first sound (start-up does it to report early).
    void Open();
    bool IsOpen() const { return _open; }
    /// True when nothing reaches a speaker: not open yet, the null output, or a back end's
    /// silent driver.
    bool IsSilent() const;
    /// The output's driver ("null", or the back end's: "pulseaudio", "dummy", …); empty before
    /// it opens.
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
    /// Volume of the voice's channel as the mixer has it; 0 for an inactive voice.
    float ChannelVolume(Voice voice) const;

    void StopAll();
    int ActiveVoiceCount() const;
    /// Every active voice in channel order (tests, the debug screen).
    std::vector<VoiceInfo> ActiveVoices() const;

  private:
    /// One per mixer channel, at the same index.
    struct Slot {
        std::uint64_t ticket = 0;
        std::shared_ptr<AudioClip> clip;  // set while a sound was started and not swept
        bool loop = false;
        bool paused = false;
    };

    void EnsureOpen();
    void Close();
    void Advance(double seconds);
    Slot* Find(Voice voice);
    const Slot* Find(Voice voice) const;
    bool SlotActive(const Slot& slot) const;
    int FreeSlot();
    bool Grow();
    void Halt(Slot& slot);

    core::Engine& _engine;
    bool _open = false;
    bool _silentRequested = false;
    std::string _driver;
    int _frequency = kFrequency;
    int _outputChannels = Mixer::kChannels;
    std::uint64_t _nextTicket = 1;
    // The output goes before the mixer it pulls from, the clips after it.
    std::vector<Slot> _slots;
    Mixer _mixer;
    std::unique_ptr<AudioOutput> _output;
};

}  // namespace engine::audio
