/*
 * Feeds an SDL audio device from a mixer. Open stores the mixer and starts the device; from then
 * on SDL calls Callback, which has the mixer fill each buffer. Close stops those calls before it
 * drops the mixer pointer, so the mixer must outlive the open device. Resample uses no device and
 * runs a whole clip through a temporary SDL stream.
 */
#include "engine/backend/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>

namespace engine::backend::audio {

namespace {

constexpr int kSamplesPerCallback = 1024;  // ~21 ms at 48 kHz: short effects feel immediate

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

engine::audio::AudioOutput::Opened SdlAudioOutput::Open(engine::audio::Mixer& mixer) {
    // Releases an earlier device first, so that each successful Open is balanced by one
    // SDL_QuitSubSystem in Close.
    Close();
    Opened result;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        result.error = SDL_GetError();
        return result;
    }
    // Must be set before the device starts, since Callback follows this pointer without a null
    // check.
    _mixer = &mixer;
    SDL_AudioSpec want{};
    want.freq = engine::audio::Mixer::kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = engine::audio::Mixer::kChannels;
    want.samples = kSamplesPerCallback;
    want.callback = [](void* self, Uint8* stream, int length) { Callback(self, stream, length); };
    want.userdata = this;
    // SDL converts to whatever the hardware takes: the sounds stay in one format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    // Close returns early while `_device` is 0, so the audio subsystem has to be given back here.
    if (_device == 0) {
        result.error = SDL_GetError();
        _mixer = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver != nullptr ? driver : "unknown";
    // SDL opens a device paused; callbacks begin with this call.
    SDL_PauseAudioDevice(_device, 0);
    result.ok = true;
    result.driver = _driver;
    return result;
}

void SdlAudioOutput::Close() {
    // Makes a second Close, or the destructor after a Close, do nothing.
    if (_device == 0) {
        return;
    }
    // Waits for a running callback.
    SDL_CloseAudioDevice(_device);
    _device = 0;
    _mixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::IsSilent() const {
    return _device == 0 || _driver == "dummy" || _driver == "disk";
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int length) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    // `length` counts bytes. In 16-bit stereo a frame takes 4 bytes, so 4096 bytes are 1024
    // frames.
    const auto frames = static_cast<std::uint32_t>(length) /
                        (sizeof(std::int16_t) * engine::audio::Mixer::kChannels);
    output->_mixer->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

std::vector<std::int16_t> SdlAudioOutput::Resample(const std::vector<std::int16_t>& samples,
                                                   int channels, int fromRate, int toRate,
                                                   std::string& error) const {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), fromRate, AUDIO_S16SYS,
                           static_cast<Uint8>(channels), toRate);
    if (stream == nullptr) {
        error = std::string("SDL cannot make the audio stream: ") + SDL_GetError();
        return {};
    }
    const int inBytes = static_cast<int>(samples.size() * sizeof(std::int16_t));
    // The flush makes the stream convert the samples it holds back while waiting for more input;
    // without it the end of the clip could be missing.
    const bool put = SDL_AudioStreamPut(stream, samples.data(), inBytes) == 0 &&
                     SDL_AudioStreamFlush(stream) == 0;
    const int available = put ? SDL_AudioStreamAvailable(stream) : 0;
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(available, 0)) /
                                  sizeof(std::int16_t));
    const int got = available > 0 ? SDL_AudioStreamGet(stream, out.data(), available) : 0;
    SDL_FreeAudioStream(stream);
    out.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(std::int16_t));
    // No output counts as a failure, so an empty clip ends here too.
    if (!put || out.empty()) {
        error = std::string("SDL's conversion failed: ") + SDL_GetError();
        return {};
    }
    return out;
}

}  // namespace engine::backend::audio
