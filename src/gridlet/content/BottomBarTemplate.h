#pragma once

#include "engine/scene/Template.h"

namespace gridlet::content {

/// Layout of the bottom bar: three panel slots and the holder to their right.
inline constexpr float kBottomBarWidth = 1040.f;
inline constexpr float kBottomBarHeight = 300.f;
inline constexpr float kSlotSize = 250.f;
inline constexpr float kHolderSize = 250.f;
inline constexpr float kHolderShapeArea = 210.f;

/// The bar below the board: the shape panel and the shape holder.
engine::scene::Template BottomBarTemplate();

}  // namespace gridlet::content
