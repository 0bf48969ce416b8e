/*
 * Converts 16-bit sound between sample rates by linear interpolation, and drives a mixer from
 * engine time when there is no device. The null output borrows the mixer given to Open and turns
 * the seconds passed to Advance into whole frames to skip. Pull mixes real frames from that same
 * mixer, so a stretch of time should go through either Advance or Pull, or it passes twice.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void AudioOutput::Advance(double /*seconds*/) {}

std::vector<std::int16_t> AudioOutput::Resample(const std::vector<std::int16_t>& samples,
                                                int channels, int fromRate, int toRate,
                                                std::string& error) const {
    const std::size_t inFrames = channels > 0 ? samples.size() / channels : 0;
    if (inFrames == 0 || fromRate <= 0 || toRate <= 0) {
        error = "cannot convert " + std::to_string(inFrames) + " frames from " +
                std::to_string(fromRate) + " Hz to " + std::to_string(toRate) + " Hz";
        return {};
    }
    // Input frames per output frame: 24000 Hz to 48000 Hz gives 0.5, so 100 frames become 200 and
    // output frame 3 lies halfway between input frames 1 and 2.
    const double step = static_cast<double>(fromRate) / toRate;
    const auto outFrames = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::llround(static_cast<double>(inFrames) / step)));
    std::vector<std::int16_t> out(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * step;
        const std::size_t i0 = std::min(static_cast<std::size_t>(at), inFrames - 1);
        // Past the last input frame both neighbours are that frame, so the end is held rather than
        // read out of bounds.
        const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
        const double t = at - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            const double a = samples[i0 * channels + c];
            const double b = samples[i1 * channels + c];
            out[f * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

AudioOutput::Opened NullAudioOutput::Open(Mixer& mixer) {
    _mixer = &mixer;
    _owed = 0;
    return {.ok = true, .error = {}, .driver = "null"};
}

void NullAudioOutput::Advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (_mixer == nullptr || !(seconds > 0)) {
        return;
    }
    _owed += seconds * Mixer::kFrequency;
    // A frame's time is rarely a whole number of samples in float: keep the rest for later,
    // without losing a sample to rounding (1/60 s is 800 samples, not 799).
    const double whole = std::floor(_owed + 1e-3);
    // This can leave a debt of up to 0.001 frame after rounding up; the next call absorbs it, so
    // no drift builds up.
    _owed -= whole;
    _mixer->Skip(static_cast<std::uint32_t>(whole));
}

std::vector<std::int16_t> NullAudioOutput::Pull(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(frames, 0)) * Mixer::kChannels);
    if (_mixer != nullptr && frames > 0) {
        _mixer->Mix(out.data(), static_cast<std::uint32_t>(frames));
    }
    return out;
}

}  // namespace engine::audio
