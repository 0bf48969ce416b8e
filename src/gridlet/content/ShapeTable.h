#pragma once

#include <utility>
#include <vector>

#include "gridlet/gameplay/ShapePullGenerator.h"

namespace gridlet::content {

/// One shape kind: its id, its blocks as (row, column) in hierarchy order, and its draw weight.
struct ShapeDefinition {
    int id;
    std::vector<std::pair<int, int>> blocks;
    int weight;
};

/// The 19 shapes; small shapes weigh more than large ones.
const std::vector<ShapeDefinition>& ShapeTable();
gameplay::ShapesGenerationDescription ShapeGenerationTable();

}  // namespace gridlet::content
