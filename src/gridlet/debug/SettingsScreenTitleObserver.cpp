/*
 * Counts clicks on the button of its own object and activates a debug toast when the count reaches
 * ten. Awake finds the button, then the enable and disable hooks add and remove the listener; the
 * count carries on across them.
 */
#include "gridlet/debug/SettingsScreenTitleObserver.h"

#include <stdexcept>

#include "engine/scene/Scene.h"
#include "gridlet/debug/DebugToast.h"

namespace gridlet::debug {

void SettingsScreenTitleObserver::Awake() {
    _button = GetObject().GetComponent<engine::ui::Button>();
    if (_button.Get() == nullptr) {
        throw std::logic_error("SettingsScreenTitleObserver needs a Button on its own object.");
    }
}

void SettingsScreenTitleObserver::OnEnable() {
    if (engine::ui::Button* button = _button.Get()) {
        button->OnClick().AddListener([this] { OnClick(); });
    }
}

void SettingsScreenTitleObserver::OnDisable() {
    if (engine::ui::Button* button = _button.Get()) {
        button->OnClick().RemoveAllListeners();
    }
}

void SettingsScreenTitleObserver::OnClick() {
    if (++_clickCount != CLICKS_TO_OPEN) {
        return;
    }
    // The toast need not share a root with this button, so the roots are searched in turn until
    // one holds a toast.
    for (const auto& root : GetObject().GetScene().Roots()) {
        const auto toasts = root->GetComponentsInChildren<DebugToast>(true);
        if (!toasts.empty()) {
            toasts.front()->GetObject().SetActive(true);
            return;
        }
    }
}

}  // namespace gridlet::debug
