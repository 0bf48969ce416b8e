#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Subscription.h"
#include "engine/di/Injectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "engine/tween/Tween.h"
#include "gridlet/persistence/SettingDataPreferences.h"

namespace gridlet::audio {

/// Loops the music while the music switch is on. At start the music fades in from silence to
/// the configured maximum; switched off and on again it keeps that fade, and switched on later
/// it plays at the maximum. It never plays louder than the maximum.
class BackgroundMusicController final : public engine::scene::Component,
                                        public engine::di::Injectable<BackgroundMusicController> {
  public:
    static constexpr float kFadeDelay = 1.5f;
    static constexpr float kFadeDuration = 2.0f;

    BackgroundMusicController(std::shared_ptr<engine::audio::AudioClip> bgMusic,
                              engine::audio::AudioSource* audioSource, float maxVolume);

    void Build(persistence::ISettingsData& settingsData);

    /// Gives the music when it was not ready at creation. A start asked for meanwhile (at
    /// enable or by the switch) happens now, as it would have then: a fade-in keeps its
    /// schedule from the moment it was asked for.
    void SetMusic(std::shared_ptr<engine::audio::AudioClip> bgMusic);
    bool HasMusic() const { return _bgMusic != nullptr; }

    float MaxVolume() const { return _maxVolume; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void EnableSteps();
    void PlayIfNeeded();
    void StartFadingIn(engine::audio::AudioSource& source, float delay);
    void OnMusicSwitched(bool isOn);

    std::shared_ptr<engine::audio::AudioClip> _bgMusic;
    engine::scene::Weak<engine::audio::AudioSource> _audioSource;
    float _maxVolume;
    persistence::ISettingsData* _settingsData = nullptr;
    // The scene enables the component before the container injects it; whichever comes
    // second runs the enable steps.
    engine::core::Subscription _onMusicSwitched;
    // What to do once the music arrives.
    enum class PendingStart { None, FadeIn, Plain };
    PendingStart _pendingStart = PendingStart::None;
    bool _wanted = false;  // the switch's last word while there is no music
    // Game time of the fade-in start asked for: the silence counts from then.
    float _pendingSince = 0;
    engine::tween::Tween _fade;
};

}  // namespace gridlet::audio
