/*
 * Connects the two buttons to operations supplied by whoever opened the dialog. Init needs the
 * screen service stored by Build, and replaces the listeners of both buttons. A press then goes
 * through Run, which starts the operation only while the dialog is open. Disabling the dialog
 * drops the listeners together with the operations they hold.
 */
#include "gridlet/screens/RestartConfirmationDialog.h"

#include <stdexcept>

namespace gridlet::screens {

RestartConfirmationDialog::RestartConfirmationDialog(engine::ui::Button* closeButton,
                                                     engine::ui::Button* restartButton)
    : _closeButton(closeButton), _restartButton(restartButton) {
    if (closeButton == nullptr || restartButton == nullptr) {
        throw std::invalid_argument(
            "RestartConfirmationDialog needs its close and restart buttons.");
    }
}

void RestartConfirmationDialog::Init(std::function<void()> onClose,
                                     std::function<void()> onRestart) {
    if (_screenService == nullptr) {
        throw std::logic_error(
            "RestartConfirmationDialog::Init before Build: create the dialog through the "
            "ScreenService.");
    }
    // Clearing first lets a repeated Init replace the operations; otherwise one press would run
    // the old and the new one.
    _closeButton->OnClick().RemoveAllListeners();
    _restartButton->OnClick().RemoveAllListeners();
    _closeButton->OnClick().AddListener([this, onClose = std::move(onClose)] { Run(onClose); });
    _restartButton->OnClick().AddListener(
        [this, onRestart = std::move(onRestart)] { Run(onRestart); });
}

void RestartConfirmationDialog::Run(const std::function<void()>& operation) {
    // An empty operation leaves its button without effect, where calling it would throw
    // std::bad_function_call.
    if (!_screenService->IsOpen(this) || !operation) {
        return;
    }
    // A copy: the operation may replace the listeners that hold it.
    const std::function<void()> run = operation;
    run();
}

void RestartConfirmationDialog::OnDisable() {
    _closeButton->OnClick().RemoveAllListeners();
    _restartButton->OnClick().RemoveAllListeners();
}

}  // namespace gridlet::screens
