#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace gridlet::gameplay {

using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;

/// The cell pictures, one per colour, plus the diamond.
struct CellSprites {
    SpritePtr Green, Pink, Blue, Violet, Red, DarkBlue, DarkGreen, Orange, Yellow, Diamond;
};

class CellSpriteProvider final : public engine::scene::Component {
  public:
    explicit CellSpriteProvider(CellSprites cellSprites) : _cellSprites(std::move(cellSprites)) {}

    /// Throws "Shape Id {id} is not correct" for ids outside 0–18.
    SpritePtr GetSpriteByShapeId(int id) const;
    SpritePtr GetDiamondSprite() const { return _cellSprites.Diamond; }
    /// The same lookup on any set of sprites (templates use it while they are built).
    static SpritePtr Lookup(const CellSprites& sprites, int id);

  private:
    CellSprites _cellSprites;
};

}  // namespace gridlet::gameplay
