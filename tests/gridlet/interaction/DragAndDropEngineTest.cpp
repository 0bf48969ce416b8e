/*
 * Pins down the order in which the drag-and-drop engine notifies everyone during a press, a drag
 * and a release. Fake objects, containers and a listener write their calls into one shared
 * journal, and so do the subscribers to the engine's three events, so a test can compare the whole
 * sequence at once. Pointer data is built by hand and passed straight to the handlers. What a
 * container answers is set through plain flags, which tests change between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "gridlet/interaction/DragAndDropEngine.h"

using namespace gridlet::interaction;
using engine::ui::PointerEventData;

namespace {

using Journal = std::vector<std::string>;

// It is a real component so that it can sit on a scene object, which is what the pointer data
// names as hit. Position changes are not journalled, as they would only add noise to the
// sequences.
struct FakeObject : engine::scene::Component, IDraggableObject {
    FakeObject(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
    Journal* journal;
    std::string name;
    void OnStartDragging() override { journal->push_back(name + ".start"); }
    void OnPositionChanged(engine::Vector2) override {}
    void OnRelease() override { journal->push_back(name + ".release"); }
    void OnInserted(IDropContainer*, IDropContainer*) override {
        journal->push_back(name + ".inserted");
    }
    void OnContainerEnter(IDropContainer*) override { journal->push_back(name + ".enter"); }
    void OnContainerExit(IDropContainer*) override { journal->push_back(name + ".exit"); }
};

// `over` and `accepts` steer the hover and insertion answers, and `held` makes the container the
// origin of a pick-up. Insert reports success whatever the flags say, so refusal is played through
// `accepts`.
struct FakeContainer : IPickUpContainer {
    FakeContainer(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
    Journal* journal;
    std::string name;
    bool over = false;
    bool accepts = false;
    IDraggableObject* held = nullptr;
    bool CanBeInserted(IDraggableObject*) override { return accepts; }
    bool IsDraggingOver(IDraggableObject*) override { return over; }
    bool Insert(IDraggableObject*) override {
        journal->push_back(name + ".insert");
        return true;
    }
    void Released(IDraggableObject*) override { journal->push_back(name + ".released"); }
    void OnContainerEnter(IDraggableObject*) override { journal->push_back(name + ".enter"); }
    void OnContainerExit(IDraggableObject*) override { journal->push_back(name + ".exit"); }
    IDraggableObject* GetObject() override { return held; }
    void OnShapeRemoved(IDraggableObject*) override { journal->push_back(name + ".removed"); }
};

struct FakeListener : IObjectInsertedListener {
    explicit FakeListener(Journal* j) : journal(j) {}
    Journal* journal;
    void OnObjectInserted(IDropContainer*) override { journal->push_back("listener"); }
};

class DragAndDropEngineOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        root = engine.GetScene().CreateObject("Screen");
        dnd = root->AddComponent<DragAndDropEngine>();
        a = root->CreateChild("A")->AddComponent<FakeObject>(&journal, "a");
        b = root->CreateChild("B")->AddComponent<FakeObject>(&journal, "b");
        // The registration order is visible in the results: a release over nothing reaches holder,
        // board and slot in this order.
        registry.RegisterContainers({&holder, &board, &slot});
        // The registry and the listener are passed by address, so both are fixture members that
        // last through the test.
        dnd->Build(&registry, {&listener});
        dnd->OnObjectReleasedEvent.Subscribe(gridlet::common::Callback<>::Lambda(
            this, [this] { journal.push_back("released-event"); }));
        dnd->OnObjectInsertedEvent.Subscribe(gridlet::common::Callback<IDropContainer*>::Lambda(
            this, [this](auto*) { journal.push_back("inserted-event"); }));
        dnd->OnShapeLeftContainer.Subscribe(gridlet::common::Callback<IPickUpContainer*>::Lambda(
            this, [this](auto*) { journal.push_back("left-event"); }));
    }
    // Null stands for a press that hits no object.
    PointerEventData On(FakeObject* object) {
        PointerEventData data;
        data.pointerCurrentRaycast.gameObject = object != nullptr ? &object->GetObject() : nullptr;
        return data;
    }

    // Declared before the engine and the fakes, so it is destroyed after them; the fakes keep a
    // pointer to it.
    Journal journal;
    engine::core::Engine engine;
    engine::scene::SceneObject* root = nullptr;
    DragAndDropEngine* dnd = nullptr;
    FakeObject* a = nullptr;
    FakeObject* b = nullptr;
    FakeContainer holder{&journal, "holder"}, board{&journal, "board"}, slot{&journal, "slot"};
    FakeListener listener{&journal};
    DropContainersRegistry registry;
};

}  // namespace

TEST_F(DragAndDropEngineOrder, AReleaseOverNothingTellsTheObjectThenEveryContainerThenTheEvent) {
    auto data = On(a);
    dnd->OnPointerDown(data);
    dnd->OnDrag(data);
    dnd->OnPointerUp(data);
    // No container was hovered, so there are no enter or exit entries, and the focus is dropped at
    // the end.
    EXPECT_EQ(journal, (Journal{"a.start", "a.release", "holder.released", "board.released",
                                "slot.released", "released-event"}));
    EXPECT_EQ(dnd->FocussedObject(), nullptr);
}

TEST_F(DragAndDropEngineOrder, APressOnNothingFocusesNothingAndTheRestDoesNothing) {
    auto data = On(nullptr);
    dnd->OnPointerDown(data);
    dnd->OnDrag(data);
    dnd->OnPointerUp(data);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DragAndDropEngineOrder, AnInsertionTellsTheOriginAndTheListenersOneFrameLater) {
    // Holding `a` makes the slot the origin, so after the insertion the slot hears of the removal
    // and `a` gets neither a release nor an inserted call.
    slot.held = a;
    auto data = On(a);
    dnd->OnPointerDown(data);
    // Switched on only after the press, so the enter entries come from the drag.
    holder.over = holder.accepts = true;
    dnd->OnDrag(data);  // the container is told before the object
    dnd->OnPointerUp(data);
    EXPECT_EQ(journal, (Journal{"a.start", "holder.enter", "a.enter", "holder.insert",
                                "inserted-event", "slot.removed", "left-event"}));
    journal.clear();
    // The listener is absent from the first journal and appears only after one engine step, so
    // code relying on it must let a frame pass.
    engine.Step(1.f / 60);
    EXPECT_EQ(journal, (Journal{"listener"}));
}

TEST_F(DragAndDropEngineOrder, TheHoveredSetOutlivesADragAndTheNextDragReportsItsExit) {
    board.over = board.accepts = true;
    auto first = On(a);
    dnd->OnPointerDown(first);
    dnd->OnDrag(first);
    dnd->OnPointerUp(first);  // inserted; no pick-up origin, so the object itself is told
    EXPECT_EQ(registry.ContainersBelowShape(), (std::vector<IDropContainer*>{&board}));

    journal.clear();
    // The board was entered by `a` but is left during the drag of `b`. The exit therefore goes to
    // `b`, which never had an enter call, with the container told first.
    board.over = false;
    auto second = On(b);
    dnd->OnPointerDown(second);
    dnd->OnDrag(second);
    EXPECT_EQ(journal, (Journal{"b.start", "board.exit", "b.exit"}));
}
