/*
 * Logs where each shape was placed by listening to the board presenter, and lets callers read the
 * newest entry. Start subscribes and Dispose ends the subscription, so only placements between the
 * two are logged.
 */
#pragma once

#include <vector>

#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "engine/scene/Math.h"
#include "gridlet/gameplay/BoardPresenter.h"

namespace gridlet::gameplay {

struct LogbookShape {
    LogbookShape(int shapeId, engine::Vector2 position) : ShapeId(shapeId), Position(position) {}
    int ShapeId;
    engine::Vector2 Position;  // world units
};

class IBoardLogbook {
  public:
    virtual ~IBoardLogbook() = default;
    // The pointer leads into the log's own storage, so a change made through it changes the entry.
    // Do not keep it: the next placement can make the vector reallocate and leave it dangling.
    virtual bool TryGetLastPlacedShape(LogbookShape*& logbookShape) = 0;
};

/// Every placement of the game screen, in order.
class BoardLogbook final : public IBoardLogbook,
                           public engine::di::IStartable,
                           public engine::di::IDisposable {
  public:
    explicit BoardLogbook(BoardPresenter& boardPresenter) : _boardPresenter(boardPresenter) {}

    void Start() override {
        _onShapePlaced = _boardPresenter.OnShapePlaced.Connect(this, &BoardLogbook::OnShapePlaced);
    }
    void Dispose() override { _onShapePlaced.Reset(); }
    void OnShapePlaced(int shapeId, engine::Vector2 position) {
        _placedShapesLog.emplace_back(shapeId, position);
    }
    bool TryGetLastPlacedShape(LogbookShape*& logbookShape) override;

  private:
    std::vector<LogbookShape> _placedShapesLog;
    BoardPresenter& _boardPresenter;
    engine::core::Subscription _onShapePlaced;
};

}  // namespace gridlet::gameplay
