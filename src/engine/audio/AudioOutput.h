#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine::audio {

/// Where mixed sound leaves the engine: a sound card through a back end, or nowhere (the null
/// output). An open output pulls 16-bit stereo frames at Mixer::kFrequency from its mixer.
class AudioOutput {
  public:
    struct Opened {
        bool ok = false;
        std::string error;   // when not ok
        std::string driver;  // "null", or the back end's driver ("pulseaudio", "dummy", …)
    };

    virtual ~AudioOutput() = default;

    /// Starts pulling from `mixer`, possibly on a thread of the output's own, until Close.
    /// `mixer` outlives the Close.
    virtual Opened Open(Mixer& mixer) = 0;
    /// Stops pulling; when it returns no pull runs any more. Harmless when not open.
    virtual void Close() = 0;
    /// Nothing reaches a speaker.
    virtual bool IsSilent() const = 0;
    /// Once a frame, with the frame's unscaled time: an output without a clock of its own
    /// pulls that much.
    virtual void Advance(double seconds);
    /// `samples` (interleaved, `channels` per frame) from `fromRate` to `toRate`, as this
    /// output converts them; empty with `error` set on failure. The default interpolates
    /// linearly.
    virtual std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& samples,
                                               int channels, int fromRate, int toRate,
                                               std::string& error) const;
};

/// No sound card: the mixer moves on with the engine's frames, so sounds end after their
/// length of frame time as they would on a device. Tests pull the mixed frames themselves.
class NullAudioOutput final : public AudioOutput {
  public:
    Opened Open(Mixer& mixer) override;
    void Close() override { _mixer = nullptr; }
    bool IsSilent() const override { return true; }
    void Advance(double seconds) override;

    /// Mixes the next `frames` frames now and returns them, interleaved stereo; silence when
    /// not open.
    std::vector<std::int16_t> Pull(int frames);

  private:
    Mixer* _mixer = nullptr;
    double _owed = 0;  // frames of time not yet skipped (a fraction of one)
};

}  // namespace engine::audio
