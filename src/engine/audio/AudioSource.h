#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace engine::audio {

/// Plays clips from a scene object: one main clip (`Play`, optionally looped) and any number
/// of overlapping one-shots. Volume and mute apply at once to everything it is playing. A
/// disabled or destroyed source stops everything it started.
class AudioSource : public scene::Component {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    /// Another clip stops the main clip; one-shots go on.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return _volume; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    /// Takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    bool Mute() const { return _mute; }
    /// Silences without stopping: muted sounds go on and are heard again when unmuted.
    void SetMute(bool mute);

    /// Starts the clip from its beginning (restarting it if it was playing or paused).
    void Play();
    /// Plays `clip` once at Volume() × `volumeScale` without interrupting anything.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    /// Pauses the main clip and every one-shot.
    void Pause();
    void UnPause();
    /// Cuts the main clip and every one-shot.
    void Stop();

    /// The main clip is sounding (started, not paused, not ended). One-shots do not count.
    bool IsPlaying() const;
    bool IsPaused() const;
    /// One-shots still playing or paused.
    int ActiveOneShotCount() const;

  protected:
    void OnEnable() override { _live = true; }
    void OnDisable() override;

  private:
    struct OneShot {
        AudioDevice::Voice voice;
        float scale;
    };

    AudioDevice& Device();
    bool CanPlay(const char* call);
    float ChannelVolume(float scale) const { return _mute ? 0.f : _volume * scale; }
    void ApplyVolume();
    void Prune();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    bool _loop = false;
    bool _mute = false;
    bool _live = false;              // between OnEnable and OnDisable
    AudioDevice* _device = nullptr;  // an engine system: outlives every scene component
    AudioDevice::Voice _main;
    std::vector<OneShot> _oneShots;
};

}  // namespace engine::audio
