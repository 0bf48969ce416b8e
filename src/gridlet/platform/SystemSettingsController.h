#pragma once

#include "engine/di/Injectable.h"
#include "engine/scene/Component.h"
#include "gridlet/platform/NativeBridge.h"

namespace gridlet::platform {

/// Sets up the run: 60 frames a second, a single touch, and an echo of every exception the
/// engine logs back into the log as an error (the message only), so that it stands out among
/// the plain lines. The echo is of the error type, so nothing reacts to it again.
class SystemSettingsController final : public engine::scene::Component,
                                       public engine::di::Injectable<SystemSettingsController> {
  public:
    static constexpr int TARGET_FRAME_RATE = 60;

    void Construct(NativeBridge& nativeBridge);

  protected:
    void Awake() override;

  private:
    /// Adds the shared echo callback to the engine log, once per log.
    static void SetupExceptionHandler();
};

}  // namespace gridlet::platform
