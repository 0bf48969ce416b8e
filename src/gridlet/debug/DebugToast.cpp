/*
 * Shows and hides a small tool panel and routes its buttons to the native debug screen or the
 * debug dialog. DebugToastKey activates the panel on F12, and OnClose deactivates the object
 * passed in as the toast. The click listeners exist only while the component is enabled. Build has
 * to supply the services first; until then the two tool buttons do nothing.
 */
#include "gridlet/debug/DebugToast.h"

#include "engine/app/Input.h"
#include "engine/core/Engine.h"
#include "gridlet/debug/DebugDialog.h"
#include "gridlet/platform/NativeBridge.h"
#include "gridlet/screens/ScreenService.h"

namespace gridlet::debug {

void DebugToast::Build(platform::NativeBridge& nativeBridge,
                       screens::ScreenService& screenService) {
    _nativeBridge = &nativeBridge;
    _screenService = &screenService;
}

void DebugToast::OnEnable() {
    if (auto* button = _close.Get()) {
        button->OnClick().AddListener([this] { OnClose(); });
    }
    if (auto* button = _gamePlay.Get()) {
        button->OnClick().AddListener([this] { OnGamePlay(); });
    }
    if (auto* button = _redist.Get()) {
        button->OnClick().AddListener([this] { OnRedist(); });
    }
}

void DebugToast::OnDisable() {
    for (auto* button : {_close.Get(), _gamePlay.Get(), _redist.Get()}) {
        if (button != nullptr) {
            button->OnClick().RemoveAllListeners();
        }
    }
}

void DebugToast::OnClose() {
    if (auto* toast = _toast.Get()) {
        toast->SetActive(false);
    }
}

void DebugToast::OnRedist() {
    if (_nativeBridge != nullptr) {
        _nativeBridge->ShowDebugScreen();
    }
}

void DebugToast::OnGamePlay() {
    // A second dialog over the first would only hide it.
    if (_screenService != nullptr &&
        _screenService->GetScreenFromOpened<DebugDialog>() == nullptr) {
        _screenService->CreateScreen<DebugDialog>(true);
    }
}

void DebugToastKey::Update() {
    auto& input = engine::core::Engine::Current().System<engine::app::Input>();
    if (!input.GetKeyDown(engine::app::Key::F12)) {
        return;
    }
    // A hidden panel is inactive, so the search has to take in inactive children too. Only the
    // first panel found is shown, and with none the key has no effect.
    const auto toasts = GetObject().GetComponentsInChildren<DebugToast>(true);
    if (!toasts.empty()) {
        toasts.front()->GetObject().SetActive(true);
    }
}

}  // namespace gridlet::debug
