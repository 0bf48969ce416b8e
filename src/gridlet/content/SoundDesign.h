#pragma once

#include <future>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Weak.h"
#include "gridlet/audio/AudioManager.h"
#include "gridlet/audio/BackgroundMusicController.h"

/// The game's sounds, synthesised in code, and the players that carry them.
namespace gridlet::content::sound {

/// Modest rates keep the sounds cheap to make at start-up. Everything in the music is
/// kept well under half its rate (the effects' brightest partials sit near 4.5 kHz, the
/// music is low-passed at 3.5 kHz), so nothing audible is lost.
inline constexpr int kEffectRate = 16000;
/// The music is made at the output's rate: converting 16 s would cost more than making it.
inline constexpr int kMusicRate = engine::audio::AudioDevice::kFrequency;
/// The music never sits above the effects.
inline constexpr float kMusicMaxVolume = 0.35f;

/// The eleven effect clips, made once per process on a worker thread started by the first call
/// (of this or the music's), and shared.
const std::shared_future<audio::AudioManager::Clips>& EffectClipsAsync();
/// Waits for the effects.
const audio::AudioManager::Clips& EffectClips();
/// The seamless music loop (16 s, mono), made once per process on the same worker after the
/// effects; it needs nothing from the engine.
const std::shared_future<std::shared_ptr<engine::audio::AudioClip>>& MusicLoopAsync();
/// Waits for the loop.
std::shared_ptr<engine::audio::AudioClip> MusicLoop();

/// Hands the music to its controller a fixed time after start, so that start-up never waits
/// for the worker and every run gets it at the same frame. The worker needs far less than
/// that; the music's first 1.5 s are silent anyway, and the controller keeps the fade-in's
/// schedule.
class MusicLoader final : public engine::scene::Component {
  public:
    static constexpr float kHandOverAfter = 1.0f;

    explicit MusicLoader(audio::BackgroundMusicController* controller);

  protected:
    void Update() override;

  private:
    engine::scene::Weak<audio::BackgroundMusicController> _controller;
    float _waited = 0;
};

}  // namespace gridlet::content::sound

namespace gridlet::content {

/// Adds "AudioManager" and "BackgroundMusic" under the start scene's root, each with its own
/// audio source. The music arrives a few frames later (MusicLoader).
void AddAudio(engine::scene::SceneObject& startSceneRoot);

/// Gives the button on `buttonObject` a click sound. Throws std::invalid_argument when the
/// object has no button.
void AddClickSound(engine::scene::SceneObject& buttonObject);

}  // namespace gridlet::content
