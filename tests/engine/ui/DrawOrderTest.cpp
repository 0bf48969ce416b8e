/*
 * Checks the order in which graphics are drawn, by building small trees under a root canvas and
 * comparing the collected names as one space-separated string. Canvases with override sorting
 * split the tree into units that sort by layer, then order, then hierarchy; within a unit,
 * graphics follow the hierarchy in pre-order. The last test looks at the collected items instead,
 * for the group alpha and raycast blocking they carry.
 */
#include "engine/ui/DrawOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace engine::ui;

namespace {

class DrawOrderFixture : public ::testing::Test {
  protected:
    core::Engine engine;
    scene::Scene& scene = engine.GetScene();
    scene::SceneObject* root = [this] {
        scene::SceneObject* o = scene.CreateObject("RootCanvas");
        o->AddComponent<Canvas>();
        return o;
    }();

    // With `drawn` false the object gets no Image, so it never shows up in Order() itself but can
    // still hold children that do.
    scene::SceneObject* Node(scene::SceneObject* parent, const std::string& name,
                             bool drawn = true) {
        scene::SceneObject* o = parent->CreateChild(name);
        if (drawn) {
            o->AddComponent<Image>();
        }
        return o;
    }
    static Canvas* Raise(scene::SceneObject* o, int order,
                         int layer = Canvas::kDefaultSortingLayer) {
        // Reuses a canvas that is already there, so the helper can be called again on the same
        // object to change its sorting.
        Canvas* c = o->GetComponent<Canvas>() != nullptr ? o->GetComponent<Canvas>()
                                                         : o->AddComponent<Canvas>();
        c->SetOverrideSorting(true);
        c->SetSortingOrder(order);
        c->SetSortingLayerID(layer);
        return c;
    }
    std::string Order() {
        std::string names;
        for (Graphic* g : CollectDrawOrder(scene)) {
            names += (names.empty() ? "" : " ") + g->GetObject().Name();
        }
        return names;
    }
};

}  // namespace

TEST_F(DrawOrderFixture, HierarchyPreOrderWithoutHiddenObjectsOrDisabledGraphics) {
    scene::SceneObject* a = Node(root, "a");
    Node(a, "a1");
    // "a2" has no graphic and is missing from the expected string, yet its child is still visited
    // in its place.
    Node(Node(a, "a2", false), "a2x");
    Node(root, "b");
    Node(root, "hidden")->SetActive(false);
    Node(root, "off")->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(Order(), "a a1 a2x b");
}

TEST_F(DrawOrderFixture, CanvasesSortByLayerThenOrderThenHierarchy) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>>
            raise;  // per child a, b, c: (layer, order); (-1, _) = no canvas
        const char* expected;
    };
    // The root canvas's own unit falls between orders -1 and 1. With order 1 on "a", the root's
    // unit "b c" comes first and "a a1" follows: "a1" has no canvas and moves with its parent.
    // With -1 on "c", that unit comes before "a a1 b". In the last case "a" on layer 1 is drawn
    // after "b" on layer 0, although b's order is 9 and a's is 0.
    const Case cases[] = {
        {"no canvases: hierarchy", {{-1, 0}, {-1, 0}, {-1, 0}}, "a a1 b c"},
        {"an order above the root's", {{0, 1}, {-1, 0}, {-1, 0}}, "b c a a1"},
        {"a negative order goes below", {{-1, 0}, {-1, 0}, {0, -1}}, "c a a1 b"},
        {"equal keys keep hierarchy order", {{0, 2}, {0, 2}, {-1, 0}}, "c a a1 b"},
        {"higher order wins", {{0, 3}, {0, 2}, {-1, 0}}, "c b a a1"},
        {"layer beats order", {{1, 0}, {0, 9}, {-1, 0}}, "c b a a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the children of the previous case. The loop relies on the destroyed child leaving
        // the root at once; with a deferred removal ChildCount() would not fall and the loop would
        // not end.
        while (root->ChildCount() > 0) {
            scene.DestroyImmediate(root->Child(0));
        }
        scene::SceneObject* nodes[] = {Node(root, "a"), Node(root, "b"), Node(root, "c")};
        Node(nodes[0], "a1");
        for (int i = 0; i < 3; ++i) {
            if (c.raise[i].first >= 0) {
                // The table holds (layer, order) but Raise takes the order first, hence the
                // swapped members.
                Raise(nodes[i], c.raise[i].second, c.raise[i].first);
            }
        }
        EXPECT_EQ(Order(), c.expected);
    }
}

TEST_F(DrawOrderFixture, OverrideSortingNestedCanvasLeavesItsParentsUnit) {
    // The hand inside a dimming overlay stays above an element raised over the overlay.
    scene::SceneObject* board = Node(root, "board");
    scene::SceneObject* overlay = Node(root, "overlay");
    scene::SceneObject* hand = Node(overlay, "hand");
    Node(overlay, "dim");
    Raise(overlay, 1);
    Raise(board, 2);
    Raise(hand, 10);
    // The hand's order 10 is compared with the board's 2 directly, not within the overlay's unit
    // of order 1. "dim" has no canvas and stays with the overlay, below the board.
    EXPECT_EQ(Order(), "overlay dim board hand");

    // Without override sorting a nested canvas draws inline with its parent.
    hand->GetComponent<Canvas>()->SetOverrideSorting(false);
    // The hand is back in the overlay's unit and comes before "dim" because it was created first;
    // the whole unit lies under the board again.
    EXPECT_EQ(Order(), "overlay hand dim board");
}

TEST_F(DrawOrderFixture, CanvasAddedAndRemovedAtRunTime) {
    scene::SceneObject* a = Node(root, "a");
    Node(root, "b");
    engine.Step(0.016f);
    Canvas* canvas = Raise(a, 1);
    EXPECT_EQ(Order(), "b a");
    a->RemoveComponent(canvas);
    EXPECT_EQ(Order(), "b a") << "a removed canvas still counts until the end of the frame";
    // Finishing the frame completes the removal, so "a" returns to the root's unit and to its
    // place before "b".
    engine.Step(0.016f);
    EXPECT_EQ(Order(), "a b");
}

TEST_F(DrawOrderFixture, DisabledCanvasHidesItsSubtree) {
    scene::SceneObject* a = Node(root, "a");
    Node(a, "a1");
    Node(root, "b");
    a->AddComponent<Canvas>()->SetEnabled(false);
    // The graphic on the canvas's own object disappears as well as the one below it.
    EXPECT_EQ(Order(), "b");
}

TEST_F(DrawOrderFixture, ItemsCarryTheProductOfTheirGroupsAndTheirRaycastBlocking) {
    // Has no graphic of its own, so the three items are "inner", "free" and "invisible", in that
    // order.
    scene::SceneObject* outer = Node(root, "outer", false);
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    scene::SceneObject* inner = Node(outer, "inner");
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    scene::SceneObject* free = Node(outer, "free");
    auto* freeGroup = free->AddComponent<CanvasGroup>();
    freeGroup->SetIgnoreParentGroups(true);
    freeGroup->SetBlocksRaycasts(false);
    scene::SceneObject* invisible = Node(outer, "invisible");
    invisible->AddComponent<CanvasGroup>()->SetAlpha(0);
    outerGroup->SetBlocksRaycasts(true);

    const auto items = CollectDrawItems(scene);
    ASSERT_EQ(items.size(), 3u) << "a zero-alpha graphic still takes part (it can be hit)";
    // The groups multiply: 0.5 from "outer" times 0.5 from "inner" gives 0.25. "free" ignores its
    // parent's groups and keeps 1, and "invisible" gets 0.5 times 0.
    EXPECT_FLOAT_EQ(items[0].groupAlpha, 0.25f);
    EXPECT_TRUE(items[0].blocksRaycasts);
    EXPECT_FLOAT_EQ(items[1].groupAlpha, 1.f);
    EXPECT_FALSE(items[1].blocksRaycasts);
    EXPECT_FLOAT_EQ(items[2].groupAlpha, 0.f);
    EXPECT_FLOAT_EQ(GroupAlpha(*inner), 0.25f);
    EXPECT_FALSE(GroupsBlockRaycasts(*free));
}
