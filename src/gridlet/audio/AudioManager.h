#pragma once

#include <future>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Subscription.h"
#include "engine/di/Injectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "gridlet/audio/AudionType.h"
#include "gridlet/persistence/SettingDataPreferences.h"

namespace gridlet::audio {

/// The one sound-effect player: every effect is a one-shot on one audio source, so effects
/// overlap, and switching the sound off cuts them all.
class AudioManager final : public engine::scene::Component,
                           public engine::di::Injectable<AudioManager>,
                           public IAudioManager {
  public:
    using ClipPtr = std::shared_ptr<engine::audio::AudioClip>;

    /// One clip per effect, in the order of AudionType.
    struct Clips {
        ClipPtr buttonClick;
        ClipPtr selectShape;
        ClipPtr insertShapeToBoard;
        ClipPtr insertShapeToHolder;
        ClipPtr releaseShape;
        ClipPtr destroyBoard;
        ClipPtr combo;
        ClipPtr streak;
        ClipPtr inGameNewBest;
        ClipPtr gameOverNewRecord;
        ClipPtr gameOverDefault;
    };

    AudioManager(engine::audio::AudioSource* audioSource, Clips clips);
    /// Clips still being made (on a worker): taken when first needed, waiting for them then.
    AudioManager(engine::audio::AudioSource* audioSource, std::shared_future<Clips> pending);

    void Build(persistence::ISettingsData& settingsData);

    /// Does nothing while the sound switch is off. Throws std::out_of_range for a value outside
    /// the enumeration, std::logic_error before injection.
    void Play(AudionType audioType, float volume) override;
    /// The clip of an effect; throws std::out_of_range (naming "audionType") outside the table.
    const ClipPtr& GetClip(AudionType audionType) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SubscribeToSwitch();
    void OnSoundSwitched(bool isOn);
    engine::audio::AudioSource& Source() const;
    void TakeClips(Clips clips) const;
    /// Takes the pending clips once they are needed; a failure to make them is logged and
    /// leaves the effects silent.
    void Arrive() const;

    engine::scene::Weak<engine::audio::AudioSource> _audioSource;
    // Filled at construction, or from `_pending` on first use (hence mutable).
    mutable std::shared_future<Clips> _pending;
    mutable ClipPtr _buttonClick;
    mutable ClipPtr _selectShape;
    mutable ClipPtr _insertShapeToBoard;
    mutable ClipPtr _insertShapeToHolder;
    mutable ClipPtr _releaseShape;
    mutable ClipPtr _destroyBoard;
    mutable ClipPtr _combo;
    mutable ClipPtr _streak;
    mutable ClipPtr _inGameNewBest;
    mutable ClipPtr _gameOverNewRecord;
    mutable ClipPtr _gameOverDefault;
    persistence::ISettingsData* _settingsData = nullptr;
    // The scene enables the component before the container injects it; whichever comes
    // second subscribes.
    engine::core::Subscription _onSoundSwitched;
};

}  // namespace gridlet::audio
