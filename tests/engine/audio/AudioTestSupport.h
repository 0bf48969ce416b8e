/*
 * Shared helpers for audio tests: they make clips of a known length, step the engine by frames and
 * count log entries by type and text.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace audio_test {

/// A quiet mono clip of the given length (48 kHz).
inline std::shared_ptr<engine::audio::AudioClip> Clip(const std::string& name, double seconds) {
    // Fractions of a frame are cut off; 0.1 s gives 4800 samples.
    const auto frames = static_cast<std::size_t>(seconds * 48000);
    return engine::audio::AudioClip::FromFloat(name, std::vector<float>(frames, 0.05f), 1, 48000);
}

inline int CountLog(const engine::core::Engine& engine, engine::core::LogType type,
                    const std::string& part) {
    int n = 0;
    // Only entries that Recent() returns are counted. The cast gives access to the log, which is
    // just read.
    for (const auto& entry : const_cast<engine::core::Engine&>(engine).GetLog().Recent()) {
        if (entry.type == type && entry.message.find(part) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

/// Steps `frames` frames of 1/60 s.
inline void Frames(engine::core::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) {
        engine.Step(1.f / 60.f);
    }
}

}  // namespace audio_test
