#pragma once

#include <string>

#include "gridlet/content/CellArt.h"

namespace gridlet::content::art {

/// Theme colours (CSS hex).
inline constexpr const char* kPaper = "#f6efe1";
inline constexpr const char* kInk = "#5b4a3a";
inline constexpr const char* kLeaf = "#6f9f58";

/// A rounded rectangle with an optional stroke, as a nine-sliceable sprite.
SpritePtr RoundedPanel(const std::string& id, const std::string& fill, const std::string& stroke,
                       float strokeWidth, float radius);
/// The board's tray: a soft paper card with a thin inner line.
SpritePtr BoardTray();
/// An empty board cell: a faint sunk square.
SpritePtr EmptyCell();
/// Where a dragged block would land: a translucent tile with a corner mark (so its turn shows).
SpritePtr LandingGhost();
/// The glow over the cells of a line the drop would complete.
SpritePtr LineGlow();
/// A block's soft shadow.
SpritePtr BlockShadow();
/// The holder's frame: empty (dashed outline) and occupied (filled) looks.
SpritePtr HolderEmpty();
SpritePtr HolderOccupied();

}  // namespace gridlet::content::art
