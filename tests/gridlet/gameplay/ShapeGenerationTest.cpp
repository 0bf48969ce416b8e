/*
 * Checks that ShapePullGenerator repeats each id by its weight, in entry order, and draws from
 * that list at random; a list left empty makes drawing throw.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "gridlet/gameplay/ShapePullGenerator.h"

using namespace gridlet::gameplay;

TEST(ShapeGeneration, PullHoldsEveryIdAsOftenAsItsWeight) {
    // Id 0 appears in two entries, which stay apart; weights 0 and −2 add nothing.
    const ShapePullGenerator generator({{{0, 3}, {5, 1}, {0, 2}, {7, 0}, {8, -2}}});
    EXPECT_EQ(generator.Pull(), (std::vector<int>{0, 0, 0, 5, 0, 0}));
}

TEST(ShapeGeneration, DrawsComeFromThePullWithReplacement) {
    engine::core::Engine engine;
    engine.Seed(42);
    const ShapePullGenerator single({{{4, 1}}});
    EXPECT_EQ(single.GenerateShapes(3), (std::vector<int>{4, 4, 4}));
    EXPECT_TRUE(single.GenerateShapes(0).empty());

    const ShapePullGenerator weighted({{{0, 5}, {5, 1}}});
    std::map<int, int> counts;
    for (int id : weighted.GenerateShapes(6000)) {
        ++counts[id];
    }
    EXPECT_EQ(counts.size(), 2u);
    // The standard deviation is about 0.005, so 0.03 leaves wide room.
    EXPECT_NEAR(counts[5] / 6000.0, 1 / 6.0, 0.03);
}

TEST(ShapeGeneration, AnEmptyPullCannotBeDrawnFrom) {
    engine::core::Engine engine;
    const ShapePullGenerator empty({{{1, 0}}});
    EXPECT_THROW(empty.GenerateShapes(1), std::logic_error);
}
