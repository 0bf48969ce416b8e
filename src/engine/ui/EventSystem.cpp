/*
 * Queues pointer input between frames and turns it into handler calls when the input hook runs
 * Dispatch. Each queued event goes to ProcessDown, ProcessMove or ProcessUp, which share one _data
 * record and the targets chosen at press time. A press picks those targets from the object under
 * the pointer, moves decide whether it becomes a drag, and the release sends the closing events
 * and clears the targets. The drag and click targets are weak handles, because a handler may
 * destroy objects during the press.
 */
#include "engine/ui/EventSystem.h"

#include <utility>

#include "engine/ui/Camera.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// The hook's callback holds this, so the object must stay at one address; the deleted copy
// operations keep it there.
EventSystem::EventSystem(core::Engine& engine)
    : _engine(engine),
      _hook(engine.ConnectHook(core::Phase::Input, core::order::kEventSystem,
                               [this] { Dispatch(); })) {}

void EventSystem::PointerDown(Vector2 pixels) {
    _queue.push_back({Kind::Down, pixels});
}

// Only the newest entry is merged, so the order around presses holds: Down, Move a, Move b, Up
// becomes Down, Move b, Up.
void EventSystem::PointerMove(Vector2 pixels) {
    // Moves between two frames collapse into the last one, as a frame sees one position.
    if (!_queue.empty() && _queue.back().kind == Kind::Move) {
        _queue.back().pixels = pixels;
        return;
    }
    _queue.push_back({Kind::Move, pixels});
}

void EventSystem::PointerUp(Vector2 pixels) {
    _queue.push_back({Kind::Up, pixels});
}

scene::SceneObject* EventSystem::Raycast(Vector2 worldPoint) const {
    // Graphics test the point in place; the handlers that may change the tree run after.
    const auto lock = _engine.GetScene().LockStructure("hit-tests");
    const std::vector<DrawItem> items = CollectDrawItems(_engine.GetScene());
    // Walking the draw list from its end, the first hit wins even if it handles no events, so a
    // plain graphic covers those drawn beneath it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const Graphic* graphic = it->graphic;
        if (!it->blocksRaycasts || !graphic->RaycastTarget() || !graphic->IsActiveAndEnabled()) {
            continue;
        }
        if (graphic->Raycast(worldPoint)) {
            return &graphic->GetObject();
        }
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(scene::SceneObject* target, F&& call) {
    if (target == nullptr) {
        return false;
    }
    // Handlers may add or destroy components: list them first, check each before the call.
    std::vector<scene::Weak<scene::Component>> handlers;
    for (scene::Component* c : target->GetComponents<scene::Component>()) {
        if (dynamic_cast<H*>(c) != nullptr && c->IsActiveAndEnabled()) {
            handlers.emplace_back(c);
        }
    }
    for (const auto& handle : handlers) {
        scene::Component* c = handle.Get();
        if (c == nullptr || !c->IsActiveAndEnabled()) {
            continue;
        }
        try {
            call(*dynamic_cast<H*>(c));
        } catch (...) {
            _engine.GetLog().Exception(std::current_exception());
        }
    }
    return !handlers.empty();
}

void EventSystem::Dispatch() {
    // Events queued by handlers during this pass wait for the next frame.
    std::vector<Queued> queue = std::exchange(_queue, {});
    for (const Queued& event : queue) {
        switch (event.kind) {
            case Kind::Down:
                ProcessDown(event.pixels);
                break;
            case Kind::Move:
                ProcessMove(event.pixels);
                break;
            case Kind::Up:
                ProcessUp(event.pixels);
                break;
        }
    }
}

// The delta needs the old position, so it is taken first: going from (10, 20) to (13, 24) gives
// (3, 4).
void EventSystem::UpdatePosition(Vector2 pixels) {
    _data.delta = pixels - _data.position;
    _data.position = pixels;
    _data.worldPosition = _engine.System<Camera>().ScreenToWorld(pixels);
    _data.pointerCurrentRaycast.gameObject = Raycast(_data.worldPosition);
}

void EventSystem::ProcessDown(Vector2 pixels) {
    if (_pressed) {
        // The release was lost (focus change, a second window): end that press where it is.
        ProcessUp(_data.position);
    }
    _data = PointerEventData{};
    _data.position = pixels;
    UpdatePosition(pixels);
    _data.delta = {};
    _data.pressPosition = pixels;
    _data.pointerPressRaycast = _data.pointerCurrentRaycast;
    _pressed = true;
    _pastThreshold = false;

    scene::SceneObject* hit = _data.pointerCurrentRaycast.gameObject.Get();
    // All targets are found before OnPointerDown runs, as it may change the tree. They can differ:
    // for an icon in a button in a scrolling list, the button may take the press and the list the
    // drag.
    scene::SceneObject* pressed = GetEventHandler<IPointerDownHandler>(hit);
    _clickTarget = GetEventHandler<IPointerClickHandler>(hit);
    _dragTarget = GetEventHandler<IDragHandler>(hit);
    // Without a down handler the click handler counts as pressed, so it still gets pointer-up.
    _data.pointerPress = pressed != nullptr ? pressed : _clickTarget.Get();
    Execute<IPointerDownHandler>(pressed,
                                 [this](IPointerDownHandler& h) { h.OnPointerDown(_data); });
}

void EventSystem::ProcessMove(Vector2 pixels) {
    if (!_pressed) {
        _data.position = pixels;
        return;
    }
    // A repeated position would otherwise send OnDrag with a zero delta.
    if (pixels == _data.position) {
        return;
    }
    UpdatePosition(pixels);
    if (!_pastThreshold) {
        const Vector2 moved = pixels - _data.pressPosition;
        // Distance is measured from the press, in squares to avoid a root. At the default of 10, a
        // move of (6, 7) gives 85 < 100 and can still be a click, while (6, 8) gives 100 and
        // passes.
        if (moved.x * moved.x + moved.y * moved.y < _dragThreshold * _dragThreshold) {
            return;
        }
        // Set even without a drag target and not undone by moving back, so this press can no
        // longer click. The move that crosses the threshold sends OnBeginDrag and then OnDrag.
        _pastThreshold = true;
        if (_dragTarget) {
            _data.dragging = true;
            Execute<IBeginDragHandler>(_dragTarget.Get(),
                                       [this](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        }
    }
    if (_data.dragging) {
        Execute<IDragHandler>(_dragTarget.Get(), [this](IDragHandler& h) { h.OnDrag(_data); });
    }
}

void EventSystem::ProcessUp(Vector2 pixels) {
    if (!_pressed) {
        _data.position = pixels;
        return;
    }
    UpdatePosition(pixels);
    // Cleared before the handlers run, so PointerPressed() is already false inside them.
    _pressed = false;
    Execute<IPointerUpHandler>(_data.pointerPress.Get(),
                               [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });

    // Looked up after OnPointerUp, so a click handler disabled there gets no click.
    scene::SceneObject* releasedOver =
        GetEventHandler<IPointerClickHandler>(_data.pointerCurrentRaycast.gameObject.Get());
    // Without the _clickTarget test, pressing and releasing over empty space would match null with
    // null.
    if (!_pastThreshold && _clickTarget && releasedOver == _clickTarget.Get()) {
        Execute<IPointerClickHandler>(releasedOver,
                                      [this](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    }
    if (_data.dragging) {
        Execute<IEndDragHandler>(_dragTarget.Get(),
                                 [this](IEndDragHandler& h) { h.OnEndDrag(_data); });
        _data.dragging = false;
    }
    _data.pointerPress.Reset();
    _dragTarget.Reset();
    _clickTarget.Reset();
}

}  // namespace engine::ui
