/*
 * Keeps the voices that one component has started on the shared audio device: one for the main
 * clip and a list for overlapping one-shots. Play and PlayOneShot look the device up on first use
 * and store the voices it returns; the volume, pause and stop calls then walk those voices. Until
 * that first use the device pointer is null and those calls have nothing to do. Starting a sound
 * needs the component to be enabled, while the settings can be changed at any time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine::audio {

AudioSource::~AudioSource() {
    // Normally OnDisable has stopped everything; this covers a sound started after it.
    if (_device != nullptr) {
        Stop();
    }
}

// Looked up lazily, so a source that never plays does not touch the engine's systems.
AudioDevice& AudioSource::Device() {
    if (_device == nullptr) {
        _device = &core::Engine::Current().System<AudioDevice>();
    }
    return *_device;
}

bool AudioSource::CanPlay(const char* call) {
    if (_live) {
        return true;
    }
    core::Engine::Current().GetLog().Warning(std::string("AudioSource::") + call + " on '" +
                                             GetObject().Path() +
                                             "' ignored: the source is disabled or inactive.");
    return false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the clip it already has must not cut the sound that is playing.
    if (clip == _clip) {
        return;
    }
    if (_device != nullptr) {
        _device->Stop(_main);
    }
    _main = {};
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    if (_device == nullptr) {
        return;
    }
    // The main clip has no scale of its own, hence 1.
    _device->SetVolume(_main, ChannelVolume(1));
    for (const OneShot& shot : _oneShots) {
        _device->SetVolume(shot.voice, ChannelVolume(shot.scale));
    }
}

// Needs _device to be set, so call it only after Device().
void AudioSource::Prune() {
    std::erase_if(_oneShots, [this](const OneShot& s) { return !_device->IsActive(s.voice); });
}

void AudioSource::Play() {
    if (!CanPlay("Play")) {
        return;
    }
    if (!_clip) {
        core::Engine::Current().GetLog().Warning("AudioSource::Play on '" + GetObject().Path() +
                                                 "': no clip is set.");
        return;
    }
    AudioDevice& device = Device();
    // The old voice goes first; otherwise its handle would be overwritten and the sound could no
    // longer be stopped from here.
    device.Stop(_main);
    _main = device.Play(_clip, ChannelVolume(1), _loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) {
        return;
    }
    if (!clip) {
        core::Engine::Current().GetLog().Warning("AudioSource::PlayOneShot on '" +
                                                 GetObject().Path() + "' was given no clip.");
        return;
    }
    AudioDevice& device = Device();
    // Ended one-shots are dropped here, which keeps the list from growing on a source that fires
    // many and is never stopped.
    Prune();
    // The scale is stored next to the voice so that later volume changes can be worked out afresh:
    // at volume 0.5 a scale of 0.5 gives 0.25, and raising the volume to 1 gives 0.5.
    const float scale = std::clamp(volumeScale, 0.f, 1.f);
    const AudioDevice::Voice voice = device.Play(std::move(clip), ChannelVolume(scale), false);
    if (voice) {
        _oneShots.push_back({voice, scale});
    }
}

void AudioSource::Pause() {
    if (_device == nullptr) {
        return;
    }
    _device->Pause(_main);
    for (const OneShot& shot : _oneShots) {
        _device->Pause(shot.voice);
    }
}

void AudioSource::UnPause() {
    if (_device == nullptr) {
        return;
    }
    _device->Resume(_main);
    for (const OneShot& shot : _oneShots) {
        _device->Resume(shot.voice);
    }
}

void AudioSource::Stop() {
    if (_device == nullptr) {
        return;
    }
    _device->Stop(_main);
    _main = {};
    for (const OneShot& shot : _oneShots) {
        _device->Stop(shot.voice);
    }
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    return _device != nullptr && _device->IsPlaying(_main);
}

bool AudioSource::IsPaused() const {
    return _device != nullptr && _device->IsPaused(_main);
}

int AudioSource::ActiveOneShotCount() const {
    if (_device == nullptr) {
        return 0;
    }
    return static_cast<int>(
        std::count_if(_oneShots.begin(), _oneShots.end(),
                      [this](const auto& s) { return _device->IsActive(s.voice); }));
}

void AudioSource::OnDisable() {
    _live = false;
    Stop();
}

}  // namespace engine::audio
