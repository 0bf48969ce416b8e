/*
 * Ties a button's click to the audio manager: Build hands in the manager, and OnEnable and
 * OnDisable bracket the time in which clicks are heard.
 */
#pragma once

#include "engine/core/Subscription.h"
#include "engine/di/Injectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "engine/ui/Button.h"
#include "gridlet/audio/AudionType.h"

namespace gridlet::audio {

/// Clicks when the button next to it is clicked, while enabled.
class ButtonClickSound final : public engine::scene::Component,
                               public engine::di::Injectable<ButtonClickSound> {
  public:
    explicit ButtonClickSound(engine::ui::Button* button);

    // Keeps only the address, so the manager must outlive its use here. Until this runs the
    // pointer is null.
    void Build(IAudioManager& audioManager) { _audioManager = &audioManager; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnClicked();

    engine::scene::Weak<engine::ui::Button> _button;
    IAudioManager* _audioManager = nullptr;
    engine::core::Subscription _onClick;
    bool _warned = false;
};

}  // namespace gridlet::audio
