#pragma once

#include <vector>

#include "engine/scene/RectTransform.h"
#include "engine/scene/Weak.h"

namespace gridlet::gameplay {

/// One block of a shape: its cell view and its place inside the shape.
class ShapeBlock {
  public:
    ShapeBlock(engine::scene::RectTransform* block, int row, int column)
        : Block(block), RelativeColumn(column), RelativeRow(row) {}

    /// The cell view; its world position is what the placement hit test probes.
    engine::scene::Weak<engine::scene::RectTransform> Block;
    int RelativeColumn;
    int RelativeRow;
};

/// Rows × columns occupancy, row-major; element [r][c] is 1 where a block sits.
class ShapeMask {
  public:
    ShapeMask() = default;
    ShapeMask(int rows, int columns) : _rows(rows), _columns(columns), _cells(rows * columns, 0) {}

    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    int At(int row, int column) const { return _cells[row * _columns + column]; }
    void Set(int row, int column, int value) { _cells[row * _columns + column] = value; }
    friend bool operator==(const ShapeMask&, const ShapeMask&) = default;

  private:
    int _rows = 0;
    int _columns = 0;
    std::vector<int> _cells;
};

/// The immutable model of a shape view: its blocks, mask and first block (the anchor of every
/// placement and fit test).
class Shape {
  public:
    /// `blocks` must not be empty.
    explicit Shape(std::vector<ShapeBlock> blocks);

    const ShapeBlock& FirstBlock() const { return _blocks.front(); }
    const std::vector<ShapeBlock>& Blocks() const { return _blocks; }
    int FirstRelativeRow() const { return _firstRelativeRow; }
    int FirstRelativeColumn() const { return _firstRelativeColumn; }
    const ShapeMask& Mask() const { return _mask; }

    /// The mask always starts at relative row 0 and column 0, whether or not a block sits there.
    ShapeMask GetShapeMask() const;

  private:
    std::vector<ShapeBlock> _blocks;
    int _firstRelativeRow = 0;
    int _firstRelativeColumn = 0;
    ShapeMask _mask;
};

}  // namespace gridlet::gameplay
