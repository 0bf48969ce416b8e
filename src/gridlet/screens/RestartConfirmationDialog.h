#pragma once

#include <functional>

#include "engine/di/Injectable.h"
#include "engine/scene/Part.h"
#include "engine/ui/Button.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/ScreenView.h"

namespace gridlet::screens {

/// Asks whether to throw the running game away. It only runs the two operations it is given;
/// they request its removal.
class RestartConfirmationDialog final : public ScreenView,
                                        public engine::di::Injectable<RestartConfirmationDialog> {
  public:
    RestartConfirmationDialog(engine::ui::Button* closeButton, engine::ui::Button* restartButton);

    void Build(ScreenService& screenService) { _screenService = &screenService; }
    /// Called by whoever opened the dialog, right after creating it. Once the dialog's removal
    /// has been requested its buttons do nothing: a second press during the close would run the
    /// operation twice.
    void Init(std::function<void()> onClose, std::function<void()> onRestart);

  protected:
    void OnDisable() override;

  private:
    void Run(const std::function<void()>& operation);

    engine::scene::Part<engine::ui::Button> _closeButton;
    engine::scene::Part<engine::ui::Button> _restartButton;
    ScreenService* _screenService = nullptr;
};

}  // namespace gridlet::screens
