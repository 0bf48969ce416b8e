/*
 * Checks which hit areas contain a world point, using a row of three touching cells. The fixture
 * returns the names of the areas found as a string, so an empty string means no hit and two names
 * would reveal an overlap. The tests cover the edges, an offset, a rotated parent, and areas that
 * are switched off.
 */
#include "engine/ui/HitArea.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"

using namespace engine;
using namespace engine::ui;

namespace {

class HitAreaFixture : public ::testing::Test {
  protected:
    core::Engine engine;
    // A row of three cells 1 world unit apart (scale 1/100: cells are 100 units wide).
    scene::SceneObject* row = [this] {
        scene::SceneObject* o = engine.GetScene().CreateObject("Row");
        o->Transform().SetLocalScale({0.01f, 0.01f, 1});
        for (int i = 0; i < 3; ++i) {
            scene::SceneObject* cell = o->CreateChild("cell" + std::to_string(i));
            // Centres lie at -100, 0 and 100 units, which the row's scale turns into -1, 0 and 1
            // in the world. The rectangle is 90 units wide but the hit area is 100, so
            // neighbouring areas meet exactly at -0.5 and 0.5.
            cell->Transform().Place({0.5f, 0.5f}, {90, 90}, {(i - 1) * 100.f, 0});
            cell->AddComponent<HitArea>()->SetSize({100, 100});
        }
        return o;
    }();

    std::string Hits(Vector2 world) {
        std::string names;
        for (HitArea* area : OverlapPoint(engine.GetScene(), world)) {
            names += (names.empty() ? "" : " ") + area->GetObject().Name();
        }
        return names;
    }
};

}  // namespace

TEST_F(HitAreaFixture, PointQueryFindsTheAreaContainingThePoint) {
    struct Case {
        Vector2 point;
        const char* expected;
    };
    // Minimum edges are inside and maximum edges outside: x = 0.5 ends cell1 and begins cell2, so
    // cell2 alone answers.
    const Case cases[] = {
        {{0, 0}, "cell1"},         {{-1.2f, 0.3f}, "cell0"},
        {{0.5f, 0}, "cell2"},                        // a shared edge belongs to exactly one area
        {{-0.5f, 0}, "cell1"},     {{1.5f, 0}, ""},  // the maximum edge is outside
        {{-1.5f, -0.5f}, "cell0"}, {{0, 0.5f}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hits(c.point), c.expected) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(HitAreaFixture, OffsetAndTurnsMoveTheAreaAndInactiveOnesDoNotAnswer) {
    HitArea* middle = row->Child(1)->GetComponent<HitArea>();
    middle->SetOffset({0, 100});
    EXPECT_EQ(Hits({0, 0}), "");
    // An offset of 100 units at scale 0.01 lifts the area by 1 world unit.
    EXPECT_EQ(Hits({0, 1}), "cell1");

    row->Transform().SetLocalRotation(Quaternion::Euler(90));  // the row now runs upwards
    // A quarter turn takes (x, y) to (-y, x): cell2 moves from (1, 0) to (0, 1), and the offset
    // area of cell1 from (0, 1) to (-1, 0).
    EXPECT_EQ(Hits({0, 1}), "cell2");
    EXPECT_EQ(Hits({-1, 0}), "cell1");

    row->Child(2)->SetActive(false);
    middle->SetEnabled(false);
    EXPECT_EQ(Hits({0, 1}), "");
    EXPECT_EQ(Hits({-1, 0}), "");
}
