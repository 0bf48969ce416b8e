#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

/// The click listeners of a button. Persistent listeners (set up by a template) run first and
/// stay; RemoveListener and RemoveAllListeners touch only the listeners added at run time.
class ButtonClickedEvent {
  public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void()>;

    ListenerId AddListener(Listener listener);
    ListenerId AddPersistentListener(Listener listener);
    /// A run-time listener that stays until the returned handle ends.
    core::Subscription Connect(Listener listener);
    /// False when no run-time listener has this id.
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners();
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    /// Runs the listeners present when the call began; one removed meanwhile is skipped. A
    /// listener that throws stops the rest and the exception goes to the caller.
    void Invoke();

  private:
    struct Slot {
        ListenerId id;
        bool persistent;
        Listener listener;
    };
    ListenerId Add(Listener listener, bool persistent);

    std::vector<Slot> _listeners;
    ListenerId _next = 1;
    core::SubscriptionSource _subscriptions;
};

/// A clickable element: a press and release on it without a drag (the event system decides)
/// invokes the click listeners, when the button and every canvas group above it are
/// interactable.
class Button : public scene::Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  public:
    ButtonClickedEvent& OnClick() { return _onClick; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Interactable itself, active and enabled, and allowed by the canvas groups above it.
    bool IsInteractable() const;
    /// Between a pointer-down and the matching pointer-up.
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

  protected:
    void OnDisable() override { _pressed = false; }

  private:
    ButtonClickedEvent _onClick;
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine::ui
