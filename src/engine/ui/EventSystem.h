#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class Graphic;

/// Turns one pointer (the mouse, or the first touch) into pointer-down, drag, pointer-up and
/// click events, as an engine system (`engine.System<ui::EventSystem>()`). Pointer positions are
/// queued in window pixels (y down) between frames and dispatched in the frame's input phase:
/// - the press goes to the topmost raycast target under the pointer (reverse draw order,
///   skipping subtrees whose canvas group blocks raycasts off), or rather to the nearest object
///   from it up through its ancestors that handles pointer-down;
/// - drags go to the nearest drag handler of the pressed hit object, only once the pointer has
///   moved past the drag threshold from where it was pressed;
/// - pointer-up goes to the object that got the press; a click is sent when the pointer is
///   released over the same click handler it was pressed on and never passed the threshold.
/// A handler's exception is logged and the dispatch goes on.
class EventSystem {
  public:
    /// 10 pixels at 160 dpi; the window layer scales it to the display.
    static constexpr float kDefaultDragThreshold = 10.f;

    explicit EventSystem(core::Engine& engine);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void PointerDown(Vector2 pixels);
    void PointerMove(Vector2 pixels);
    void PointerUp(Vector2 pixels);

    void SetDragThreshold(float pixels) { _dragThreshold = pixels > 0 ? pixels : 0; }
    float DragThreshold() const { return _dragThreshold; }

    /// Whether the game sees the pointer pressed (as of the last dispatch).
    bool PointerPressed() const { return _pressed; }
    bool HasQueuedInput() const { return !_queue.empty(); }

    /// The object of the topmost raycast target under a world point; null when none.
    scene::SceneObject* Raycast(Vector2 worldPoint) const;

    /// The nearest object, from `object` up through its ancestors, with an active and enabled
    /// component that implements the handler interface H; null when none.
    template <class H>
    static scene::SceneObject* GetEventHandler(scene::SceneObject* object) {
        for (; object != nullptr; object = object->Parent()) {
            if (HasHandler<H>(*object)) {
                return object;
            }
        }
        return nullptr;
    }

  private:
    enum class Kind { Down, Move, Up };
    struct Queued {
        Kind kind;
        Vector2 pixels;
    };

    template <class H>
    static bool HasHandler(const scene::SceneObject& object) {
        for (scene::Component* c : object.GetComponents<scene::Component>()) {
            if (dynamic_cast<H*>(c) != nullptr && c->IsActiveAndEnabled()) {
                return true;
            }
        }
        return false;
    }

    /// Calls `call(handler)` on every active and enabled H of `target`; false when it has none.
    template <class H, class F>
    bool Execute(scene::SceneObject* target, F&& call);

    void Dispatch();
    void ProcessDown(Vector2 pixels);
    void ProcessMove(Vector2 pixels);
    void ProcessUp(Vector2 pixels);
    void UpdatePosition(Vector2 pixels);

    core::Engine& _engine;
    core::Subscription _hook;
    std::vector<Queued> _queue;
    float _dragThreshold = kDefaultDragThreshold;

    // The current press.
    PointerEventData _data;
    scene::Weak<scene::SceneObject> _dragTarget;
    scene::Weak<scene::SceneObject> _clickTarget;
    bool _pressed = false;
    bool _pastThreshold = false;
};

}  // namespace engine::ui
