/*
 * Checks the scene tree inside a real engine: lookups, destruction, lifecycle steps, template
 * copies, rect geometry, handles and the structure lock. Tests about the order of steps let a
 * component append strings to a shared log and compare the whole list. Destroy takes effect at the
 * end of a frame, so tests either step the engine or use DestroyImmediate before they expect an
 * object to be gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Part.h"
#include "engine/scene/Template.h"

using namespace engine;
using namespace engine::scene;

namespace {

// Has no behaviour of its own; the tag shows which instance a lookup returned.
struct Marker : Component {
    explicit Marker(std::string name = {}) : tag(std::move(name)) {}
    std::string tag;
};

// Writes "object:step" for each lifecycle step, so one list shows both the order and the object.
// The sink is borrowed and has to outlive the component, as OnDestroy still writes to it.
struct Recorder : Component {
    explicit Recorder(std::vector<std::string>* sink) : log(sink) {}
    std::vector<std::string>* log;
    void Awake() override { log->push_back(GetObject().Name() + ":awake"); }
    void OnEnable() override { log->push_back(GetObject().Name() + ":enable"); }
    void Start() override { log->push_back(GetObject().Name() + ":start"); }
    void Update() override { log->push_back(GetObject().Name() + ":update"); }
    void OnDisable() override { log->push_back(GetObject().Name() + ":disable"); }
    void OnDestroy() override { log->push_back(GetObject().Name() + ":destroy"); }
};

// The scene belongs to the engine and is only referred to here, so engine must stay declared
// before scene: members are initialised in the order of declaration.
class SceneFixture : public ::testing::Test {
  protected:
    std::vector<std::string> log;  // outlives the engine: destruction steps still write to it
    core::Engine engine;
    Scene& scene = engine.GetScene();
    void Frame() { engine.Step(1.f / 60.f); }
};

}  // namespace

TEST_F(SceneFixture, LookupsSearchTheObjectFirstThenDescendantsDepthFirstActiveOnly) {
    SceneObject* root = scene.CreateObject("root");
    SceneObject* a = root->CreateChild("a");
    SceneObject* a1 = a->CreateChild("a1");
    SceneObject* b = root->CreateChild("b");
    SceneObject* hidden = root->CreateChild("hidden");
    // The markers are added in an order unlike that of the tree, so a lookup that followed
    // creation order would fail the comparisons below.
    b->AddComponent<Marker>("b");
    a1->AddComponent<Marker>("a1");
    root->AddComponent<Marker>("root");
    hidden->AddComponent<Marker>("hidden");
    hidden->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Marker>()->tag, "root");
    // Object a has no marker itself, so the search goes down to a1.
    EXPECT_EQ(a->GetComponentInChildren<Marker>()->tag, "a1");

    std::vector<std::string> tags;
    for (Marker* m : root->GetComponentsInChildren<Marker>()) {
        tags.push_back(m->tag);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"root", "a1", "b"}));

    tags.clear();
    // With true the inactive objects count as well; hidden comes last because it is the last child
    // of root.
    for (Marker* m : root->GetComponentsInChildren<Marker>(true)) {
        tags.push_back(m->tag);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"root", "a1", "b", "hidden"}));
    // The object where the search starts gets no exception: while it is inactive, even its own
    // marker is not found.
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(), nullptr);
}

TEST_F(SceneFixture, DestroyedObjectIsFoundUntilTheEndOfTheFrame) {
    SceneObject* root = scene.CreateObject("root");
    SceneObject* child = root->CreateChild("child");
    child->AddComponent<Marker>("c");
    Weak<SceneObject> handle(child);

    // Until the frame ends, the object keeps its place in the tree, its components can be looked
    // up and weak handles to it stay valid. Code that runs later in the same frame can still meet
    // it.
    scene.Destroy(child);
    EXPECT_EQ(root->ChildCount(), 1);
    EXPECT_NE(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_TRUE(handle);

    Frame();
    EXPECT_EQ(root->ChildCount(), 0);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_FALSE(handle);
}

TEST_F(SceneFixture, DelayedDestructionCountsScaledTime) {
    SceneObject* object = scene.CreateObject("o");
    Weak<SceneObject> handle(object);
    // At half speed, 0.5 s of scaled time needs 1 s of steps, which is 60 frames. After 59 of them
    // 59 / 60 * 0.5 = 0.492 s have passed, so the object must still be alive. A delay counted in
    // unscaled time would end near frame 30 and fail in the loop.
    engine.GetTime().SetTimeScale(0.5f);
    scene.Destroy(object, 0.5f);
    for (int i = 0; i < 59; ++i) {
        engine.Step(1.f / 60.f);  // 0.49 s of scaled time
        ASSERT_TRUE(handle) << "frame " << i;
    }
    // The 60th frame reaches 0.5 s only give or take rounding, so a second frame is allowed before
    // the object has to be gone.
    for (int i = 0; i < 2; ++i) {
        engine.Step(1.f / 60.f);
    }
    EXPECT_FALSE(handle);
}

TEST_F(SceneFixture, LifecycleStepsRunInOrder) {
    SceneObject* root = scene.CreateObject("root");
    SceneObject* child = root->CreateChild("child");
    child->AddComponent<Recorder>(&log);
    // Awake and OnEnable run within AddComponent when the object is active. Start waits for the
    // next frame and comes just before the first Update.
    EXPECT_EQ(log, (std::vector<std::string>{"child:awake", "child:enable"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"child:awake", "child:enable", "child:start",
                                             "child:update"}));
    log.clear();
    // Switching off the parent disables the child's component, and the frame in between logs no
    // update. Enabling it again brings neither a second Awake nor a second Start. After Destroy
    // the object still gets the Update of that frame, then OnDisable and OnDestroy.
    root->SetActive(false);
    Frame();
    root->SetActive(true);
    scene.Destroy(root);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"child:disable", "child:enable", "child:update",
                                             "child:disable", "child:destroy"}));
}

TEST_F(SceneFixture, TemplateCopyRunsCreationAfterInjectionAndNamesTheClone) {
    Template t = Template::Make<Marker>("Shape-7", [&](SceneObject& root) {
        root.AddComponent<Marker>("root");
        root.CreateChild("0-0")->AddComponent<Recorder>(&log);
        log.push_back("built");
    });
    // RootIs answers for the component type given to Make, base classes included. Recorder does
    // not count, although a child of the root carries one.
    EXPECT_TRUE(t.RootIs<Component>());
    EXPECT_TRUE(t.RootIs<Marker>());
    EXPECT_FALSE(t.RootIs<Recorder>());

    SceneObject* copy =
        t.Instantiate(scene, nullptr, [&](SceneObject&) { log.push_back("injected"); });
    EXPECT_EQ(copy->Name(), "Shape-7(Clone)");
    // Injection comes after the tree is built but before any Awake, so a component can already use
    // its injected collaborators in Awake.
    EXPECT_EQ(log, (std::vector<std::string>{"built", "injected", "0-0:awake", "0-0:enable"}));
}

TEST(RectTransformGeometry, ChildRectFollowsAnchorsPivotAndSizeDelta) {
    core::Engine engine;
    SceneObject* canvas = engine.GetScene().CreateObject("canvas");
    canvas->Transform().SetSizeDelta({1080, 1920});
    canvas->Transform().SetLocalScale({1 / 192.f, 1 / 192.f, 1});
    SceneObject* child = canvas->CreateChild("child");
    RectTransform& t = child->Transform();
    // Both anchors sit at the top left of the canvas, which is (-540, 960) from its centre. The
    // pivot is the child's own top left corner, so its rect runs from 0 to 100 in x and from -50
    // to 0 in y. Adding the anchored position (10, -20) gives the local position (-530, 940).
    t.SetAnchors({0, 1}, {0, 1});
    t.SetPivot({0, 1});
    t.SetSizeDelta({100, 50});
    t.SetAnchoredPosition({10, -20});

    const Rect r = t.GetRect();
    EXPECT_FLOAT_EQ(r.xMin, 0);
    EXPECT_FLOAT_EQ(r.yMin, -50);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, -540 + 10);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 960 - 20);
    const Vector3 world = t.WorldPosition();
    // The canvas scale of 1 / 192 applies to the child's local position: -530 / 192 is about -2.76
    // and 940 / 192 about 4.90.
    EXPECT_NEAR(world.x, (-530) / 192.f, 1e-5);
    EXPECT_NEAR(world.y, 940 / 192.f, 1e-5);

    SceneObject* other = canvas->CreateChild("other");
    other->Transform().SetLocalPosition({200, 200, 0});
    other->Transform().SetLocalScale({2, 2, 1});
    // With true the child keeps its place and size in the world. The new parent is scaled by 2, so
    // the local scale has to drop to 0.5 to make up for it.
    t.SetParent(other, true);
    EXPECT_NEAR(t.WorldPosition().x, world.x, 1e-5);
    EXPECT_NEAR(t.WorldPosition().y, world.y, 1e-5);
    EXPECT_NEAR(t.LocalScale().x, 0.5f, 1e-5);
}

TEST_F(SceneFixture, AFailedInjectionLeavesNoCopyAndLaterCopiesStillWake) {
    Template t = Template::Make<Marker>(
        "Screen", [&](SceneObject& root) { root.AddComponent<Recorder>(&log); });
    EXPECT_THROW(t.Instantiate(scene, nullptr,
                               [](SceneObject&) { throw std::runtime_error("no collaborator"); }),
                 std::runtime_error);
    EXPECT_TRUE(scene.Roots().empty());
    EXPECT_TRUE(log.empty()) << "the failed copy ran no creation step";
    // Creation steps are held back while a copy is being built. If the exception left the scene in
    // that state, the object made next would not wake at once.
    EXPECT_FALSE(scene.Constructing());
    scene.CreateObject("later")->AddComponent<Recorder>(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"later:awake", "later:enable"}));
}

TEST_F(SceneFixture, DereferencingADeadOrEmptyHandleThrowsNamingTheType) {
    SceneObject* object = scene.CreateObject("Gone");
    Weak<Marker> marker(object->AddComponent<Marker>("m"));
    Weak<SceneObject> handle(object);
    EXPECT_EQ(marker->tag, "m");
    scene.DestroyImmediate(object);

    EXPECT_EQ(handle.Get(), nullptr) << "Get still answers null: it is the checked access";
    EXPECT_FALSE(handle);
    // Returns the text of the DeadHandle, or a fixed text if nothing was thrown, so a missing
    // exception also shows up as a difference between strings.
    const auto message = [](auto&& dereference) {
        try {
            dereference();
        } catch (const DeadHandle& e) {
            return std::string(e.what());
        }
        return std::string("no DeadHandle");
    };
    // The type name is part of the message, and {anonymous} is how GCC spells the unnamed
    // namespace.
    EXPECT_EQ(message([&] { (void)marker->tag; }),
              "Weak<{anonymous}::Marker> dereferenced after its object was destroyed");
    EXPECT_EQ(message([&] { (void)(*handle).Name(); }),
              "Weak<engine::scene::SceneObject> dereferenced after its object was destroyed");
    // A handle that never had an object gets another message than one whose object has died.
    EXPECT_EQ(message([] { (void)Weak<SceneObject>()->Name(); }),
              "Weak<engine::scene::SceneObject> dereferenced without an object");
}

TEST(WeakHandle, AnObjectMadeWhereAFreedOneWasIsNotReachedThroughTheOldHandle) {
    struct Probe : Trackable {
        explicit Probe(int v) : value(v) {}
        int value;
    };
    // Placement new into one buffer puts both probes at the same address, which the heap would do
    // only by chance. A handle that compared nothing but addresses would take the second probe for
    // the first.
    alignas(Probe) unsigned char slot[sizeof(Probe)];
    auto* first = new (slot) Probe(1);
    Weak<Probe> old(first);
    // A handle converted to the base type has to notice the death just as the original does.
    Weak<Trackable> oldBase(old);
    first->~Probe();

    auto* second = new (slot) Probe(2);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first)) << "the same slot";
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(oldBase.Get(), nullptr);
    EXPECT_THROW((void)old->value, DeadHandle);
    // The addresses are equal here, yet the old handle must not compare equal to the new object.
    EXPECT_FALSE(old == second);
    Weak<Probe> fresh(second);
    EXPECT_EQ(fresh->value, 2);
    second->~Probe();
    EXPECT_FALSE(fresh);
}

TEST_F(SceneFixture, ALockedSceneRefusesEveryStructuralChangeAndNamesWhatItIsDoing) {
    SceneObject* root = scene.CreateObject("Root");
    SceneObject* a = root->CreateChild("A");
    SceneObject* b = root->CreateChild("B");
    Marker* marker = a->AddComponent<Marker>();
    // Each change is kept as a callable with the start of its error message, so the same list can
    // run twice: refused under the lock, then carried out after it.
    const struct {
        const char* name;
        std::function<void()> change;
        const char* message;
    } cases[] = {
        {"create", [&] { scene.CreateObject("New"); }, "The scene cannot create an object"},
        {"create child", [&] { a->CreateChild("New"); },
         "The scene cannot create a child of 'Root/A'"},
        {"add component", [&] { b->AddComponent<Marker>(); },
         "The scene cannot add a component to 'Root/B'"},
        {"remove component", [&] { a->RemoveComponent(marker); },
         "The scene cannot remove a component from 'Root/A'"},
        {"re-parent", [&] { b->SetParentRaw(a); }, "The scene cannot re-parent 'Root/B'"},
        {"reorder", [&] { b->SetSiblingIndex(0); }, "The scene cannot reorder 'Root/B'"},
        {"destroy", [&] { scene.Destroy(a); }, "The scene cannot destroy 'Root/A'"},
        {"destroy later", [&] { scene.Destroy(a, 1.f); }, "The scene cannot destroy 'Root/A'"},
        {"destroy now", [&] { scene.DestroyImmediate(b); }, "The scene cannot destroy 'Root/B'"},
    };
    {
        // Locks nest, and the message names the outermost activity: "renders" is expected although
        // the "hit-tests" lock is the newer one. Both end with this block.
        const auto outer = scene.LockStructure("renders");
        const auto inner = scene.LockStructure("hit-tests");
        for (const auto& c : cases) {
            try {
                c.change();
                ADD_FAILURE() << c.name << " was allowed";
            } catch (const SceneLocked& e) {
                EXPECT_EQ(std::string(e.what()), std::string(c.message) + " while it renders.")
                    << c.name;
            }
        }
    }
    EXPECT_FALSE(scene.StructureLocked());
    ASSERT_EQ(root->ChildCount(), 2) << "nothing changed while locked";
    EXPECT_EQ(a->GetComponents<Marker>().size(), 1u);
    EXPECT_EQ(b->GetComponents<Marker>().size(), 0u);

    // Released: the same changes go through.
    for (const auto& c : cases) {
        // The changes now build on each other. Re-parenting puts b under a, where it is reordered.
        // Destroy(a) waits for the end of the frame, so a is still there for the delayed Destroy
        // and for the immediate one of b. The earlier request for a stands, and one frame is
        // enough to leave root without children.
        EXPECT_NO_THROW(c.change()) << c.name;
    }
    Frame();
    EXPECT_EQ(root->ChildCount(), 0);
}

TEST_F(SceneFixture, APartDestroyedOnItsOwnThrowsWhenUsedAndAnUnsetOneIsNull) {
    SceneObject* owner = scene.CreateObject("Owner");
    SceneObject* child = owner->CreateChild("Label");
    Part<Marker> part(child->AddComponent<Marker>("label"));
    Part<Marker> unset;
    EXPECT_EQ(part->tag, "label");
    EXPECT_EQ(unset.Get(), nullptr);
    EXPECT_THROW((void)unset->tag, DeadHandle);

    scene.DestroyImmediate(child);  // against the rule: parts go with their owner
    // Unlike Weak, a Part throws from Get as well once its object has died; null is kept for a
    // part that was never set.
    EXPECT_THROW((void)part.Get(), DeadHandle);
    EXPECT_THROW((void)part->tag, DeadHandle);
}
