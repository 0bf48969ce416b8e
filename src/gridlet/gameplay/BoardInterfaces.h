#pragma once

#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/RectTransform.h"

namespace gridlet::gameplay {

class BoardCellContainer;

/// The layout node of a game screen piece (board, panel, holder, action bar).
class ITransformProvider {
  public:
    virtual ~ITransformProvider() = default;
    virtual engine::scene::RectTransform& RectTransform() = 0;
};

class IBoardCellContainersProvider {
  public:
    virtual ~IBoardCellContainersProvider() = default;
    /// The 81 containers in row-major order: index row × 9 + column, row 0 at the top.
    virtual const std::vector<BoardCellContainer*>& CellContainers() const = 0;
};

class IBoardCellSizeProvider {
  public:
    virtual ~IBoardCellSizeProvider() = default;
    virtual engine::Vector2 GetCellSize() const = 0;
};

class IGameBoard : public ITransformProvider, public IBoardCellContainersProvider {
  public:
    virtual engine::scene::RectTransform& DestroyPool() = 0;
    virtual engine::scene::RectTransform& ScorePopupContainer() = 0;
    virtual void Layout() = 0;
    virtual bool ContainsPosition(engine::Vector2 worldPosition) const = 0;
};

constexpr int TOTAL_ROWS = 9;
constexpr int TOTAL_COLUMNS = 9;

}  // namespace gridlet::gameplay
