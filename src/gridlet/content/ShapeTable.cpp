/*
 * Keeps each shape's id, cells and weight in one table and derives the generation weights from it,
 * so both are changed in one place.
 */
#include "gridlet/content/ShapeTable.h"

namespace gridlet::content {

// Cells are {row, column}: {0, 0}, {0, 1} lies flat, {0, 0}, {1, 0} stands. Each shape touches row
// 0 and column 0, and ids follow the table's order from 0 to 18. Built on the first call, the
// table is then shared by reference.
const std::vector<ShapeDefinition>& ShapeTable() {
    static const std::vector<ShapeDefinition> table{
        {0, {{0, 0}, {0, 1}}, 8},          // domino, horizontal
        {1, {{0, 0}}, 6},                  // single block
        {2, {{0, 0}, {1, 0}}, 8},          // domino, vertical
        {3, {{0, 0}, {1, 0}, {1, 1}}, 6},  // small L, four turns
        {4, {{0, 0}, {0, 1}, {1, 0}}, 6},
        {5, {{0, 0}, {0, 1}, {1, 1}}, 6},
        {6, {{0, 1}, {1, 0}, {1, 1}}, 6},
        {7, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 6},  // 2 × 2 square
        {8, {{0, 0}, {0, 1}, {0, 2}}, 6},          // bars of three
        {9, {{0, 0}, {1, 0}, {2, 0}}, 6},
        {10, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 4},  // bars of four
        {11, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 4},
        {12, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, 2},  // bars of five
        {13, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 2},  // the tallest shape
        {14, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, 2},  // big L, four turns
        {15, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}}, 2},
        {16, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}, 2},
        {17, {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}, 2},
        {18,
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}},
         1},  // 3 × 3 square
    };
    return table;
}

// Copies ids and weights and leaves out the cells. The weights add up to 85; a domino has 8, the 3
// × 3 square 1.
gameplay::ShapesGenerationDescription ShapeGenerationTable() {
    gameplay::ShapesGenerationDescription description;
    for (const ShapeDefinition& shape : ShapeTable()) {
        description.Shapes.push_back({shape.id, shape.weight});
    }
    return description;
}

}  // namespace gridlet::content
