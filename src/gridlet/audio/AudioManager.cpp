/*
 * Plays the game's sound effects through one audio source, as long as the sound setting is on.
 * Clips are either given at construction or taken from a future the first time one is looked up.
 * Build supplies the settings and must come before Play. While the component is enabled it also
 * listens to the sound switch, so that turning it off stops what is already playing.
 */
#include "gridlet/audio/AudioManager.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Engine.h"

namespace gridlet::audio {

AudioManager::AudioManager(engine::audio::AudioSource* audioSource, Clips clips)
    : _audioSource(audioSource) {
    TakeClips(std::move(clips));
}

AudioManager::AudioManager(engine::audio::AudioSource* audioSource,
                           std::shared_future<Clips> pending)
    : _audioSource(audioSource), _pending(std::move(pending)) {}

// Const because it is reached from the const GetClip through Arrive; the clip fields are mutable
// for that reason.
void AudioManager::TakeClips(Clips clips) const {
    _buttonClick = std::move(clips.buttonClick);
    _selectShape = std::move(clips.selectShape);
    _insertShapeToBoard = std::move(clips.insertShapeToBoard);
    _insertShapeToHolder = std::move(clips.insertShapeToHolder);
    _releaseShape = std::move(clips.releaseShape);
    _destroyBoard = std::move(clips.destroyBoard);
    _combo = std::move(clips.combo);
    _streak = std::move(clips.streak);
    _inGameNewBest = std::move(clips.inGameNewBest);
    _gameOverNewRecord = std::move(clips.gameOverNewRecord);
    _gameOverDefault = std::move(clips.gameOverDefault);
}

void AudioManager::Arrive() const {
    if (!_pending.valid()) {
        return;
    }
    // Emptying the field first means the future is consumed once, even if get() throws. A
    // shared_future stays valid after get(), so otherwise every lookup would take the clips again,
    // or log the same failure again.
    const std::shared_future<Clips> pending = std::exchange(_pending, {});
    try {
        // Blocks until the worker has finished and rethrows an exception it stored.
        TakeClips(pending.get());
    } catch (const std::exception& e) {
        engine::core::Engine::Current().GetLog().Error(
            std::string("The sound effects could not be made: ") + e.what());
    }
}

void AudioManager::Build(persistence::ISettingsData& settingsData) {
    _settingsData = &settingsData;
    if (IsActiveAndEnabled()) {
        SubscribeToSwitch();
    }
}

void AudioManager::Play(AudionType audioType, float volume) {
    if (_settingsData == nullptr) {
        throw std::logic_error("AudioManager::Play before the settings were injected.");
    }
    // With the sound off the call ends before the clip lookup, so it neither waits for pending
    // clips nor checks the effect's value.
    if (!_settingsData->SoundOnVariable().Value()) {
        return;
    }
    Source().PlayOneShot(GetClip(audioType), volume);
}

const AudioManager::ClipPtr& AudioManager::GetClip(AudionType audionType) const {
    Arrive();
    switch (audionType) {
        case AudionType::Click:
            return _buttonClick;
        case AudionType::SelectShape:
            return _selectShape;
        case AudionType::InsertShapeToBoard:
            return _insertShapeToBoard;
        case AudionType::InsertShapeToHolder:
            return _insertShapeToHolder;
        case AudionType::ReleaseShape:
            return _releaseShape;
        case AudionType::SingleLineDrop:
            return _destroyBoard;
        case AudionType::Combo:
            return _combo;
        case AudionType::Streak:
            return _streak;
        case AudionType::InGameNewBest:
            return _inGameNewBest;
        case AudionType::GameOverNewRecord:
            return _gameOverNewRecord;
        case AudionType::GameOverDefault:
            return _gameOverDefault;
    }
    // Reached only by a value without a case, such as 11 cast to the enumeration.
    throw std::out_of_range("audionType: no sound effect has the value " +
                            std::to_string(static_cast<std::int32_t>(audionType)) + ".");
}

void AudioManager::OnEnable() {
    if (_settingsData != nullptr) {
        SubscribeToSwitch();
    }
}

void AudioManager::OnDisable() {
    _onSoundSwitched.Reset();
}

void AudioManager::SubscribeToSwitch() {
    // Both Build and OnEnable can lead here; the check keeps a subscription that already exists.
    if (!_onSoundSwitched) {
        _onSoundSwitched =
            _settingsData->SoundOnVariable().Connect(this, &AudioManager::OnSoundSwitched);
    }
}

void AudioManager::OnSoundSwitched(bool isOn) {
    if (!isOn) {
        Source().Stop();
    }
}

engine::audio::AudioSource& AudioManager::Source() const {
    // The source is held weakly and may be destroyed before this component, so it is looked up
    // again on each use.
    engine::audio::AudioSource* source = _audioSource.Get();
    if (source == nullptr) {
        throw std::logic_error("AudioManager has no audio source: it was missing or destroyed.");
    }
    return *source;
}

}  // namespace gridlet::audio
