#pragma once

#include "engine/scene/Template.h"
#include "gridlet/gameplay/CellSpriteProvider.h"

namespace gridlet::content {

/// Layout of the board template, in layout units.
inline constexpr float kBoardSize = 1000.f;
inline constexpr float kBoardCellsInset = 22.f;
/// The edge of a block in a shape template (a shape template is a 5 × 5 grid of them).
inline constexpr float kShapeBlockSize = 100.f;

/// One block: a picture over a soft shadow, named "0-0" until its shape names it.
engine::scene::Template CellViewTemplate(const std::string& name, gameplay::SpritePtr sprite);
/// One cell of the board with its two highlights and its hit area.
engine::scene::Template BoardCellTemplate();
/// The board: tray, the rectangle the cells are laid out in, the destruction pool and the popup
/// layer.
engine::scene::Template BoardTemplate();

}  // namespace gridlet::content
