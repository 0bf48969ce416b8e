#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace gridlet::gameplay {

class BoardCellContainer;

/// Puts a cell view into a board container without a drag (restoring a saved board).
class GameBoardCellSpawner final : public engine::scene::Component {
  public:
    explicit GameBoardCellSpawner(engine::scene::Template cellTemplate)
        : _cellTemplate(std::move(cellTemplate)) {}

    void SpawnTo(BoardCellContainer& cellContainer);

  private:
    engine::scene::Template _cellTemplate;
};

}  // namespace gridlet::gameplay
