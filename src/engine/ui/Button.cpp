#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

ButtonClickedEvent::ListenerId ButtonClickedEvent::Add(Listener listener, bool persistent) {
    const ListenerId id = _next++;
    if (!listener) {
        return id;  // nothing to call; the id stays valid to remove
    }
    // Persistent listeners run first: insert after the last persistent one.
    auto at = persistent ? std::find_if(_listeners.begin(), _listeners.end(),
                                        [](const Slot& s) { return !s.persistent; })
                         : _listeners.end();
    _listeners.insert(at, Slot{id, persistent, std::move(listener)});
    return id;
}

ButtonClickedEvent::ListenerId ButtonClickedEvent::AddListener(Listener listener) {
    return Add(std::move(listener), false);
}

ButtonClickedEvent::ListenerId ButtonClickedEvent::AddPersistentListener(Listener listener) {
    return Add(std::move(listener), true);
}

core::Subscription ButtonClickedEvent::Connect(Listener listener) {
    const ListenerId id = AddListener(std::move(listener));
    return _subscriptions.Connect([this, id] { RemoveListener(id); });
}

bool ButtonClickedEvent::RemoveListener(ListenerId id) {
    return std::erase_if(_listeners, [id](const Slot& s) { return s.id == id && !s.persistent; }) >
           0;
}

void ButtonClickedEvent::RemoveAllListeners() {
    std::erase_if(_listeners, [](const Slot& s) { return !s.persistent; });
}

void ButtonClickedEvent::Invoke() {
    // Listeners may add or remove listeners (or destroy the button): snapshot the ids and look
    // each one up again before calling it.
    std::vector<ListenerId> ids;
    ids.reserve(_listeners.size());
    for (const Slot& s : _listeners) {
        ids.push_back(s.id);
    }
    for (ListenerId id : ids) {
        auto it = std::find_if(_listeners.begin(), _listeners.end(),
                               [id](const Slot& s) { return s.id == id; });
        if (it != _listeners.end()) {
            Listener listener = it->listener;  // the vector may change while it runs
            listener();
        }
    }
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        _pressed = false;
    }
}

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && GroupsAllowInteraction(GetObject());
}

void Button::OnPointerDown(PointerEventData&) {
    _pressed = IsInteractable();
}

void Button::OnPointerUp(PointerEventData&) {
    _pressed = false;
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        _onClick.Invoke();
    }
}

}  // namespace engine::ui
