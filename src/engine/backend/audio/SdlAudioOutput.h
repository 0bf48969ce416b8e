#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine::backend::audio {

/// The sound card through SDL: one SDL audio device (16-bit stereo at the mixer's rate; SDL
/// converts to whatever the hardware takes) whose callback pulls from the mixer on SDL's audio
/// thread. Clips at other rates are converted by SDL's resampler.
class SdlAudioOutput final : public engine::audio::AudioOutput {
  public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    Opened Open(engine::audio::Mixer& mixer) override;
    void Close() override;
    /// SDL's dummy and disk drivers reach no speaker.
    bool IsSilent() const override;
    std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& samples, int channels,
                                       int fromRate, int toRate, std::string& error) const override;

  private:
    static void Callback(void* self, std::uint8_t* stream, int length);

    engine::audio::Mixer* _mixer = nullptr;
    std::uint32_t _device = 0;  // SDL_AudioDeviceID; 0 when closed
    std::string _driver;
};

}  // namespace engine::backend::audio
