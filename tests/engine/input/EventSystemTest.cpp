/*
 * Sends pointer presses, moves and releases to the event system and checks which scene objects
 * hear of them, and in what order. Recorder components write the object's name and the step to a
 * shared log, which is read after stepping a frame. Pointer calls take screen pixels, so tests
 * place things in world units and convert with the fixture's Px; direct hit tests take world
 * points as they are.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace engine;
using namespace engine::ui;
using scene::SceneObject;

namespace {

using Log = std::vector<std::string>;

// Handles everything a press-and-drag sends, not clicks.
struct DragRecorder : scene::Component,
                      IPointerDownHandler,
                      IPointerUpHandler,
                      IBeginDragHandler,
                      IDragHandler,
                      IEndDragHandler {
    explicit DragRecorder(Log* sink) : log(sink) {}
    Log* log;
    std::vector<PointerEventData> events;
    // Logs the object that holds the recorder, not the one that was hit: pressing Piece gives
    // "Panel:down" when Panel is the handler.
    void Note(const char* what, PointerEventData& e) {
        log->push_back(GetObject().Name() + ":" + what);
        // Copied, so that a later look shows the data as it was at that step.
        events.push_back(e);
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};

// Handles clicks alone, so presses and drags pass it by and go to an ancestor that wants them.
struct ClickRecorder : scene::Component, IPointerClickHandler {
    explicit ClickRecorder(Log* sink) : log(sink) {}
    Log* log;
    void OnPointerClick(PointerEventData&) override {
        log->push_back(GetObject().Name() + ":click");
    }
};

struct ThrowingDown : scene::Component, IPointerDownHandler {
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};

class EventSystemFixture : public ::testing::Test {
  protected:
    EventSystemFixture() { engine.GetLog().SetEchoToStderr(false); }

    // A raycast target of `size` world units centred at `centre` (top-level objects are in world
    // units).
    SceneObject* Target(const std::string& name, Vector2 centre, Vector2 size,
                        SceneObject* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        if (parent != nullptr) {
            // Anchoring to the parent's centre makes the position below count from there, so {0,
            // 0} means the middle of the parent.
            o->Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        }
        o->Transform().SetSizeDelta(size);
        o->Transform().SetAnchoredPosition(centre);
        // The graphic is what makes the object hittable; without one the pointer passes through.
        o->AddComponent<Graphic>();
        return o;
    }
    Vector2 Px(Vector2 world) { return camera.WorldToScreen(world); }
    void Frame() { engine.Step(1.f / 60.f); }

    // Declared before the engine and so destroyed after it, because components in the scene hold
    // pointers to it.
    Log log;
    core::Engine engine;
    scene::Scene& scene = engine.GetScene();
    // Both systems are owned by the engine, so these references have to be set up after it.
    Camera& camera = engine.System<Camera>();
    EventSystem& events = engine.System<EventSystem>();
};

}  // namespace

TEST_F(EventSystemFixture, PressDragAndReleaseReachTheNearestHandlingAncestorInOrder) {
    // The hit object handles clicks only: presses and drags go up to the panel.
    SceneObject* panel = scene.CreateObject("Panel");
    // The panel has no graphic, so it can only receive events on behalf of a child that was hit.
    panel->Transform().SetSizeDelta({10, 10});
    auto* recorder = panel->AddComponent<DragRecorder>(&log);
    SceneObject* piece = Target("Piece", {0, 0}, {1, 1}, panel);
    piece->AddComponent<ClickRecorder>(&log);
    // The threshold is in pixels; dividing by the camera's scale gives world units, so 0.8 of it
    // stays below the limit at any scale.
    const float threshold = events.DragThreshold() / camera.PixelsPerWorldUnit();

    events.PointerDown(Px({0, 0}));
    Frame();
    EXPECT_EQ(log, (Log{"Panel:down"}));
    // The raycast names the object under the pointer, while pointerPress names the ancestor that
    // took the press.
    EXPECT_EQ(recorder->events.back().pointerCurrentRaycast.gameObject.Get(), piece);
    EXPECT_EQ(recorder->events.back().pointerPress.Get(), panel);

    events.PointerMove(Px({threshold * 0.8f, 0}));
    Frame();
    EXPECT_EQ(log.size(), 1u) << "no drag before the threshold";

    // A single move past the threshold yields both steps in one frame: begin, then the first drag.
    events.PointerMove(Px({0.5f, 0.25f}));
    Frame();
    EXPECT_EQ(log, (Log{"Panel:down", "Panel:begin", "Panel:drag"}));
    EXPECT_NEAR(recorder->events.back().worldPosition.x, 0.5f, 1e-4);
    EXPECT_NEAR(recorder->events.back().worldPosition.y, 0.25f, 1e-4);
    EXPECT_TRUE(recorder->events.back().dragging);

    // Off the piece: drags and the release still go to the pressed object, and no click.
    events.PointerMove(Px({3, 3}));
    events.PointerUp(Px({3, 3}));
    Frame();
    EXPECT_EQ(log, (Log{"Panel:down", "Panel:begin", "Panel:drag", "Panel:drag", "Panel:up",
                        "Panel:end"}));
    // Second from the end, because "end" follows "up". At release nothing lies under the pointer,
    // but the raycast from the press still names the piece.
    const PointerEventData& up = recorder->events[recorder->events.size() - 2];
    EXPECT_EQ(up.pointerCurrentRaycast.gameObject.Get(), nullptr);
    EXPECT_EQ(up.pointerPressRaycast.gameObject.Get(), piece);
    // Kept in screen pixels, as the pointer call delivered it.
    EXPECT_EQ(up.pressPosition, Px({0, 0}));
    EXPECT_FALSE(events.PointerPressed());
}

TEST_F(EventSystemFixture, ClickReachesOnlyTheTopmostRaycastTarget) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. It runs after
        // both objects are set up, so each case alters the same starting scene.
        void (*change)(SceneObject& bottom, SceneObject& top);
        Log expected;
    };
    const Case cases[] = {
        {"top drawn last wins", [](SceneObject&, SceneObject&) {}, {"Top:click"}},
        {"top not a raycast target",
         [](SceneObject&, SceneObject& top) {
             top.GetComponent<Graphic>()->SetRaycastTarget(false);
         },
         {"Bottom:click"}},
        {"top inactive",
         [](SceneObject&, SceneObject& top) { top.SetActive(false); },
         {"Bottom:click"}},
        {"top graphic disabled",
         [](SceneObject&, SceneObject& top) { top.GetComponent<Graphic>()->SetEnabled(false); },
         {"Bottom:click"}},
        {"top's canvas group lets the pointer through",
         [](SceneObject&, SceneObject& top) {
             top.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         {"Bottom:click"}},
        {"bottom's canvas sorts above",
         [](SceneObject& bottom, SceneObject&) {
             // One step above the default order, which lifts the bottom object over the one
             // created after it.
             bottom.AddComponent<Canvas>()->SetSortingOrder(1);
         },
         {"Bottom:click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Bottom spans x from -1 to 1 and Top from -0.5 to 1.5, so the click at 0.2 lies on both
        // and only the stacking decides.
        SceneObject* bottom = Target("Bottom", {0, 0}, {2, 2});
        SceneObject* top = Target("Top", {0.5f, 0}, {2, 2});
        bottom->AddComponent<ClickRecorder>(&log);
        top->AddComponent<ClickRecorder>(&log);
        c.change(*bottom, *top);

        // A press and release at the same point, without a move, make a click even when both
        // arrive within one frame.
        events.PointerDown(Px({0.2f, 0}));
        events.PointerUp(Px({0.2f, 0}));
        Frame();
        EXPECT_EQ(log, c.expected);
        // Removed at once, since a leftover target from this case would lie under the next case's
        // click.
        scene.DestroyImmediate(bottom);
        scene.DestroyImmediate(top);
    }
}

TEST_F(EventSystemFixture, NoClickAfterADragOrWhenReleasedOverAnotherObject) {
    // A spans x from -1.5 to -0.5 and B from 0.5 to 1.5, with a gap between them.
    SceneObject* a = Target("A", {-1, 0}, {1, 1});
    SceneObject* b = Target("B", {1, 0}, {1, 1});
    a->AddComponent<ClickRecorder>(&log);
    b->AddComponent<ClickRecorder>(&log);

    // Past the threshold and back: it was a drag, not a tap.
    events.PointerDown(Px({-1, 0}));
    Frame();
    // Still over A, but 0.4 units from the press, which is enough to start a drag. The release
    // then returns to the exact press point and yet gives no click.
    events.PointerMove(Px({-0.6f, 0}));
    Frame();
    events.PointerUp(Px({-1, 0}));
    Frame();
    EXPECT_TRUE(log.empty());

    // Out of reach for these moves, so from here on only the object under the release can decide
    // whether it is a click.
    events.SetDragThreshold(10000);
    events.PointerDown(Px({-1, 0}));
    events.PointerUp(Px({1, 0}));
    Frame();
    EXPECT_TRUE(log.empty());

    // The same move as in the first part, now too short to be a drag. At -0.6 the pointer is still
    // inside A, whose edge is at -0.5, so the click arrives.
    events.PointerDown(Px({-1, 0}));
    events.PointerMove(Px({-0.6f, 0}));
    events.PointerUp(Px({-0.6f, 0}));
    Frame();
    EXPECT_EQ(log, (Log{"A:click"}));
}

TEST_F(EventSystemFixture, PressOnEmptySpaceReachesNothing) {
    SceneObject* panel = scene.CreateObject("Panel");
    panel->Transform().SetSizeDelta({10, 10});
    panel->AddComponent<DragRecorder>(&log);  // an ancestor, but not hit: it has no graphic
    Target("Piece", {0, 0}, {1, 1}, panel)->AddComponent<ClickRecorder>(&log);

    // Inside the panel's area, which reaches 5 units each way, but outside the piece, which
    // reaches only 0.5.
    events.PointerDown(Px({3, 3}));
    Frame();
    // Moving onto the piece with the pointer held must not turn into a late press, drag or click.
    events.PointerMove(Px({0, 0}));
    Frame();
    events.PointerUp(Px({0, 0}));
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(events.Raycast({3, 3}), nullptr);
}

TEST_F(EventSystemFixture, ReleaseAfterThePressedObjectIsDestroyedReachesNothing) {
    SceneObject* piece = Target("Piece", {0, 0}, {1, 1});
    piece->AddComponent<DragRecorder>(&log);
    events.PointerDown(Px({0, 0}));
    Frame();
    scene.Destroy(piece);
    Frame();  // destroyed at the end of this frame

    // Far enough for a drag: with the piece alive, this move and release would add begin, drag, up
    // and end to the log.
    events.PointerMove(Px({1, 1}));
    events.PointerUp(Px({1, 1}));
    Frame();
    EXPECT_EQ(log, (Log{"Piece:down"}));
    // The pressed state ends with the release even though there was no object left to tell.
    EXPECT_FALSE(events.PointerPressed());
}

TEST_F(EventSystemFixture, AHandlerThatThrowsIsLoggedAndTheFrameGoesOn) {
    SceneObject* piece = Target("Piece", {0, 0}, {1, 1});
    // Added before the recorder, so its exception comes first and the recorder's "down" shows that
    // the remaining handlers on the same object still run.
    piece->AddComponent<ThrowingDown>();
    piece->AddComponent<DragRecorder>(&log);

    events.PointerDown(Px({0, 0}));
    events.PointerUp(Px({0, 0}));
    Frame();
    EXPECT_EQ(log, (Log{"Piece:down", "Piece:up"}));
    ASSERT_FALSE(engine.GetLog().Recent().empty());
    EXPECT_EQ(engine.GetLog().Recent().back().type, core::LogType::Exception);
    // The logged message is the exception's own text.
    EXPECT_EQ(engine.GetLog().Recent().back().message, "handler failed");
}

TEST_F(EventSystemFixture,
       AGraphicThatChangesTheTreeWhileHitTestedIsRefusedAndHandlersMayChangeIt) {
    // Tries to destroy its own object from inside the hit test, while the scene is being walked.
    struct Meddling : Graphic {
        bool Raycast(Vector2 worldPoint) const override {
            GetScene().Destroy(&GetObject());
            return Graphic::Raycast(worldPoint);
        }
    };
    struct DestroyOnDown : scene::Component, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { GetScene().Destroy(&GetObject()); }
    };
    SceneObject* meddler = scene.CreateObject("Meddler");
    meddler->Transform().SetSizeDelta({1, 1});
    meddler->AddComponent<Meddling>();
    // The refusal leaves through Raycast to the caller, since this hit test is called directly and
    // not from a frame.
    EXPECT_THROW(events.Raycast({0, 0}), scene::SceneLocked);
    // The lock must be released even when an exception ends the hit test; otherwise the scene
    // could not be changed again.
    EXPECT_FALSE(scene.StructureLocked());
    // Also frees the point {0, 0}, where the next target is pressed.
    scene.DestroyImmediate(meddler);

    // Handlers run after the hit test: they may destroy what they were pressed on.
    SceneObject* target = Target("Target", {0, 0}, {1, 1});
    target->AddComponent<DestroyOnDown>();
    // A raw pointer could not show that the object is gone; the weak handle turns false.
    scene::Weak<SceneObject> handle(target);
    events.PointerDown(Px({0, 0}));
    // The first frame delivers the press and the second shows that the engine carries on without
    // the pressed object.
    Frame();
    Frame();
    EXPECT_FALSE(handle);
}
