/*
 * Checks that a Shape derives its mask and its first block from the list of block positions.
 */
#include <gtest/gtest.h>

#include "fixtures/BoardPicture.h"

using gridlet::fixtures::ShapeFromNames;
using gridlet::gameplay::Shape;
using gridlet::gameplay::ShapeMask;

namespace {

// Takes the width from the first row, so there must be at least one row and all must be equally
// long.
ShapeMask MaskOf(std::vector<std::vector<int>> rows) {
    ShapeMask mask(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int r = 0; r < mask.Rows(); ++r) {
        for (int c = 0; c < mask.Columns(); ++c) {
            mask.Set(r, c, rows[r][c]);
        }
    }
    return mask;
}

}  // namespace

TEST(ShapeModel, MaskAndFirstBlockFollowTheBlocksInHierarchyOrder) {
    struct Case {
        std::vector<std::pair<int, int>> blocks;
        std::vector<std::vector<int>> mask;
        int firstRow, firstColumn;
    };
    // The mask begins at (0, 0), so a lone block at column 3 keeps three empty columns. The first
    // block is the first listed, not the top left: the fourth case gives (2, 1).
    const Case cases[] = {
        {{{0, 0}}, {{1}}, 0, 0},
        {{{0, 3}}, {{0, 0, 0, 1}}, 0, 3},
        {{{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {{1, 0}, {1, 0}, {1, 1}}, 0, 0},
        {{{2, 1}, {0, 0}, {1, 0}, {2, 0}}, {{1, 0}, {1, 0}, {1, 1}}, 2, 1},
        {{{1, 1}, {1, 1}}, {{0, 0}, {0, 1}}, 1, 1},  // duplicates leave a single 1
    };
    for (const Case& c : cases) {
        const Shape shape = ShapeFromNames(c.blocks);
        EXPECT_EQ(shape.Mask(), MaskOf(c.mask));
        EXPECT_EQ(shape.FirstRelativeRow(), c.firstRow);
        EXPECT_EQ(shape.FirstRelativeColumn(), c.firstColumn);
    }
}

TEST(ShapeModel, AShapeWithoutBlocksIsRefused) {
    EXPECT_THROW(Shape({}), std::invalid_argument);
}
