/*
 * Loops the background music and follows the music setting. Once the component is both enabled and
 * injected, it starts a fade-in if the setting is on, then listens for changes. When the clip is
 * not there yet, the requested start is remembered, and SetMusic carries it out later.
 */
#include "gridlet/audio/BackgroundMusicController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace gridlet::audio {

namespace {

float Now() {
    return engine::core::Engine::Current().GetTime().TimeSinceStart();
}

}  // namespace

BackgroundMusicController::BackgroundMusicController(
    std::shared_ptr<engine::audio::AudioClip> bgMusic, engine::audio::AudioSource* audioSource,
    float maxVolume)
    : _bgMusic(std::move(bgMusic)), _audioSource(audioSource), _maxVolume(maxVolume) {
    if (audioSource == nullptr) {
        throw std::invalid_argument("BackgroundMusicController needs an audio source.");
    }
}

void BackgroundMusicController::SetMusic(std::shared_ptr<engine::audio::AudioClip> bgMusic) {
    _bgMusic = std::move(bgMusic);
    engine::audio::AudioSource* source = _audioSource.Get();
    if (source == nullptr || _bgMusic == nullptr) {
        return;
    }
    source->SetClip(_bgMusic);
    source->SetLoop(true);
    // A start is dropped if the switch was last turned off. Turning it on later then goes through
    // OnMusicSwitched, which plays at the maximum.
    const PendingStart pending = _wanted ? _pendingStart : PendingStart::None;
    _pendingStart = PendingStart::None;
    if (pending == PendingStart::FadeIn) {
        const float waited = Now() - _pendingSince;
        // The time already waited is taken off the delay: music arriving after 1 second fades in
        // 0.5 seconds later, and after 4 seconds the fade begins at once.
        StartFadingIn(*source, std::max(0.f, kFadeDelay - waited));
    } else if (pending == PendingStart::Plain) {
        source->SetVolume(_maxVolume);
        source->Play();
    }
}

void BackgroundMusicController::Build(persistence::ISettingsData& settingsData) {
    _settingsData = &settingsData;
    if (IsActiveAndEnabled()) {
        EnableSteps();
    }
}

void BackgroundMusicController::Awake() {
    if (auto* source = _audioSource.Get(); source != nullptr && _bgMusic != nullptr) {
        source->SetClip(_bgMusic);
        source->SetLoop(true);
    }
}

void BackgroundMusicController::OnEnable() {
    if (_settingsData != nullptr) {
        EnableSteps();
    }
}

void BackgroundMusicController::OnDisable() {
    _onMusicSwitched.Reset();
}

void BackgroundMusicController::EnableSteps() {
    // The subscription doubles as the sign that these steps have run; repeating them would restart
    // the fade from silence. OnDisable clears it, so enabling again does fade in anew.
    if (_onMusicSwitched) {
        return;
    }
    PlayIfNeeded();
    _onMusicSwitched =
        _settingsData->MusicOnVariable().Connect(this, &BackgroundMusicController::OnMusicSwitched);
}

void BackgroundMusicController::PlayIfNeeded() {
    engine::audio::AudioSource* source = _audioSource.Get();
    if (source == nullptr || !_settingsData->MusicOnVariable().Value()) {
        return;
    }
    if (_bgMusic == nullptr) {
        _pendingStart = PendingStart::FadeIn;
        _pendingSince = Now();
        _wanted = true;
        return;
    }
    StartFadingIn(*source, kFadeDelay);
}

void BackgroundMusicController::StartFadingIn(engine::audio::AudioSource& source, float delay) {
    source.SetVolume(0);
    // Playback begins at once but silently. With the full delay, the volume stays at 0 for 1.5
    // seconds and reaches the maximum 3.5 seconds after the start.
    source.Play();
    // An earlier fade must end here, or two tweens would set the volume in turn.
    _fade.Kill();
    // The tween can outlive the source, so its callback holds a weak handle and does nothing once
    // the source is gone.
    engine::scene::Weak<engine::audio::AudioSource> handle = &source;
    _fade = engine::tween::DOFloat(&source, 0, _maxVolume, kFadeDuration, [handle](float volume) {
                if (auto* alive = handle.Get()) {
                    alive->SetVolume(volume);
                }
            }).SetDelay(delay);
}

void BackgroundMusicController::OnMusicSwitched(bool isOn) {
    engine::audio::AudioSource* source = _audioSource.Get();
    if (source == nullptr) {
        return;
    }
    if (_bgMusic == nullptr) {
        // Nothing plays yet: remember the last word, keeping a fade-in asked for at enable.
        _wanted = isOn;
        if (isOn && _pendingStart == PendingStart::None) {
            _pendingStart = PendingStart::Plain;
        }
        return;
    }
    if (isOn) {
        // A fade-in still under way goes on; otherwise the music comes back at its maximum.
        if (!_fade.IsActive()) {
            source->SetVolume(_maxVolume);
        }
        source->Play();
    } else {
        // The fade is left alone, so switching on again before it ends still finds it active and
        // does not jump to the maximum.
        source->Pause();
    }
}

}  // namespace gridlet::audio
