#pragma once

#include "engine/di/Injectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/scene/Weak.h"
#include "engine/ui/Button.h"
#include "gridlet/platform/NativeBridge.h"
#include "gridlet/screens/ScreenService.h"

namespace gridlet::debug {

/// A small tool panel, inactive in the first scene until the hidden entry shows it: close,
/// the native debug screen, and the debug dialog.
class DebugToast final : public engine::scene::Component,
                         public engine::di::Injectable<DebugToast> {
  public:
    struct Parts {
        engine::scene::Part<engine::ui::Button> close;
        engine::scene::Part<engine::ui::Button> gamePlay;
        engine::scene::Part<engine::ui::Button> redist;
        engine::scene::Part<engine::scene::SceneObject> toast;
    };
    explicit DebugToast(Parts parts)
        : _close(parts.close),
          _gamePlay(parts.gamePlay),
          _redist(parts.redist),
          _toast(parts.toast) {}

    void Build(platform::NativeBridge& nativeBridge, screens::ScreenService& screenService);

    void OnClose();
    void OnRedist();
    void OnGamePlay();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::scene::Weak<engine::ui::Button> _close;
    engine::scene::Weak<engine::ui::Button> _gamePlay;
    engine::scene::Weak<engine::ui::Button> _redist;
    engine::scene::Weak<engine::scene::SceneObject> _toast;
    // Application-wide: they outlive the first scene's objects.
    platform::NativeBridge* _nativeBridge = nullptr;
    screens::ScreenService* _screenService = nullptr;
};

/// On the start canvas of a run with the debug tools: F12 shows the debug toast.
class DebugToastKey final : public engine::scene::Component {
  protected:
    void Update() override;
};

}  // namespace gridlet::debug
