/*
 * Checks the vertical layout group and the canvas scaler against positions worked out by hand. The
 * layout tests use a 400 × 1000 list centred on its own origin and compare the children's top left
 * corners in the list's space, once after an explicit rebuild and once after an ordinary engine
 * step. The scaler test gives the camera a window size and steps the engine before reading the
 * root's rectangle.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutFixture : public ::testing::Test {
  protected:
    core::Engine engine;
    scene::SceneObject* list = [this] {
        scene::SceneObject* o = engine.GetScene().CreateObject("List");
        o->Transform().Place({0.5f, 0.5f}, {400, 1000});
        return o;
    }();

    scene::RectTransform* Child(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        scene::SceneObject* o = list->CreateChild("Row");
        o->Transform().Place({0.5f, 0.5f}, size, {}, pivot);
        return &o->Transform();
    }
    /// Top edge and left edge in the group's local space.
    static Vector2 TopLeft(const scene::RectTransform& t) {
        // The rectangle is relative to the child's pivot, so adding the local position gives edges
        // that do not depend on the pivot. This holds for children that are neither turned nor
        // scaled.
        const Rect r = t.GetRect();
        const Vector3 p = t.LocalPosition();
        return {p.x + r.xMin, p.y + r.yMax()};
    }
};

}  // namespace

TEST_F(LayoutFixture, StacksActiveChildrenFromTheTopWithPaddingAndSpacing) {
    // The group spans x -200..200, y -500..500.
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    // The values are left, right, top, bottom. The left padding moves the edge from -200 to -190,
    // and the top padding moves it from 500 to 480.
    layout->SetPadding({10, 0, 20, 0});
    layout->SetSpacing(5);
    scene::RectTransform* a = Child({100, 50});
    // An inactive child takes up neither height nor spacing, so the next row starts at 480 - 50 -
    // 5 = 425.
    Child({100, 70})->GetObject().SetActive(false);
    scene::RectTransform* b = Child({200, 30}, {0, 1});  // pivot changes nothing
    layout->RebuildImmediate();

    EXPECT_FLOAT_EQ(TopLeft(*a).x, -190);
    EXPECT_FLOAT_EQ(TopLeft(*a).y, 480);
    EXPECT_FLOAT_EQ(TopLeft(*b).x, -190);
    EXPECT_FLOAT_EQ(TopLeft(*b).y, 480 - 50 - 5);
    EXPECT_FLOAT_EQ(b->GetRect().height, 30);
    EXPECT_FLOAT_EQ(layout->ContentHeight(), 20 + 50 + 5 + 30);
}

TEST_F(LayoutFixture, ChildAlignmentPlacesTheStackInTheRectangle) {
    struct Case {
        TextAnchor alignment;
        float left, top;
    };
    // The stack is 100 wide and 100 + 100 + 100 = 300 high, spacing included. Centred, its top is
    // at 150 and its left edge at -50. At the lower right its bottom rests on -500, which puts the
    // top at -200, and its left edge is 200 - 100 = 100.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -200, 500},
        {TextAnchor::MiddleCenter, -50, 150},
        {TextAnchor::LowerRight, 100, -200},
    };
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(100);
    scene::RectTransform* first = Child({100, 100});
    Child({100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        layout->SetChildAlignment(c.alignment);
        layout->RebuildImmediate();
        EXPECT_FLOAT_EQ(TopLeft(*first).x, c.left);
        EXPECT_FLOAT_EQ(TopLeft(*first).y, c.top);
    }
}

TEST_F(LayoutFixture, ControlledWidthAndRebuildsWithoutBeingAsked) {
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->SetPadding({30, 20, 0, 0});
    layout->SetChildControlWidth(true);
    scene::RectTransform* a = Child({100, 50});
    // A child added during the frame is in place by the time it is drawn.
    engine.Step(0.016f);
    // The group sets the width itself: 400 less 30 on the left and 20 on the right. The left edge
    // is then -200 + 30 = -170.
    EXPECT_FLOAT_EQ(a->GetRect().width, 350);
    EXPECT_FLOAT_EQ(TopLeft(*a).x, -170);
}

TEST(CanvasScaler, FitsTheRootCanvasToTheWindowInLayoutUnits) {
    core::Engine engine;
    auto& camera = engine.System<Camera>();
    scene::SceneObject* root = engine.GetScene().CreateObject("RootCanvas");
    // Starts away from the origin so that the position check below proves the scaler moves the
    // canvas there.
    root->Transform().SetLocalPosition({3, 4, 0});
    root->AddComponent<CanvasScaler>();

    // A landscape window: the height fits 1920 units, the width shows more.
    camera.SetWindowPixels(1920, 1080);
    engine.Step(0.016f);
    const Rect rect = root->Transform().GetRect();
    EXPECT_FLOAT_EQ(rect.height, 1920);
    // One pixel is 1920 / 1080 units in both directions, so 1920 pixels show about 3413 units.
    EXPECT_NEAR(rect.width, 1920 * 1920 / 1080.f, 0.01f);
    // At this scale the 1920 units of height become 10 world units, 5 on each side of the origin.
    EXPECT_FLOAT_EQ(root->Transform().LocalScale().x, 1 / 192.f);
    EXPECT_EQ(root->Transform().WorldPosition(), (Vector3{0, 0, 0}));
    // The canvas's top edge is 5 world units above the origin.
    EXPECT_NEAR(root->Transform().WorldRect().yMax(), 5, 1e-4f);
}
