/*
 * Gives the audio tests settings and an audio manager that live in memory only. Setting a switch
 * writes an observable variable, through which subscribed players hear of the change, while the
 * recording manager just appends each type and volume in the order of the calls.
 */
#pragma once

#include <utility>
#include <vector>

#include "gridlet/audio/AudionType.h"
#include "gridlet/common/Observables.h"
#include "gridlet/persistence/SettingDataPreferences.h"

namespace gridlet::audio_test {

/// The two switches without a preference store.
class Switches final : public persistence::ISettingsData {
  public:
    Switches(bool sound, bool music) : _sound(sound), _music(music) {}
    void SetIsSoundOn(bool isOn) override { _sound.SetValue(isOn); }
    void SetIsMusicOn(bool isOn) override { _music.SetValue(isOn); }
    // Hands out the member itself, so the reference is good only as long as this object lives.
    common::IVariable<bool>& SoundOnVariable() override { return _sound; }
    common::IVariable<bool>& MusicOnVariable() override { return _music; }

  private:
    common::Variable<bool> _sound;
    common::Variable<bool> _music;
};

/// Keeps every request.
class RecordingAudioManager final : public audio::IAudioManager {
  public:
    void Play(audio::AudionType audioType, float volume) override {
        played.emplace_back(audioType, volume);
    }
    std::vector<std::pair<audio::AudionType, float>> played;
};

}  // namespace gridlet::audio_test
