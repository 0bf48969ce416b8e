/*
 * Builds a shape's model from its blocks, computing the anchor position and the occupancy mask
 * once at construction.
 */
#include "gridlet/gameplay/Shape.h"

#include <algorithm>
#include <stdexcept>

namespace gridlet::gameplay {

Shape::Shape(std::vector<ShapeBlock> blocks) : _blocks(std::move(blocks)) {
    // Checked first because FirstBlock() on an empty vector is undefined.
    if (_blocks.empty()) {
        throw std::invalid_argument("A shape needs at least one block.");
    }
    _firstRelativeRow = FirstBlock().RelativeRow;
    _firstRelativeColumn = FirstBlock().RelativeColumn;
    _mask = GetShapeMask();
}

ShapeMask Shape::GetShapeMask() const {
    int maxRow = 0;
    int maxColumn = 0;
    for (const ShapeBlock& b : _blocks) {
        maxRow = std::max(maxRow, b.RelativeRow);
        maxColumn = std::max(maxColumn, b.RelativeColumn);
    }
    // Blocks at (0,1) and (1,0) give a 2 × 2 mask. Relative positions index it directly, so they
    // must not be negative.
    ShapeMask mask(maxRow + 1, maxColumn + 1);
    for (const ShapeBlock& b : _blocks) {
        mask.Set(b.RelativeRow, b.RelativeColumn, 1);
    }
    return mask;
}

}  // namespace gridlet::gameplay
