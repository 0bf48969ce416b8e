#pragma once

#include <memory>
#include <string>

#include "gridlet/gameplay/CellSpriteProvider.h"

namespace gridlet::content {

using gameplay::CellSprites;
using gameplay::SpritePtr;

/// A block with a soft bevel in the given base colour (CSS hex, "#7bc67e").
SpritePtr MakeCellSprite(const std::string& id, const std::string& baseHex,
                         const std::string& lightHex, const std::string& darkHex);
const CellSprites& DefaultCellSprites();

}  // namespace gridlet::content
