#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "gridlet/content/ShapeTable.h"
#include "gridlet/gameplay/CellSpriteProvider.h"

namespace gridlet::content {

/// Scale of a shape view resting in a panel slot (its template is 500 × 500 layout units).
inline constexpr float kShapeRestScale = 0.48f;

/// The shape view template of one shape, named "Shape-<id>".
engine::scene::Template ShapeTemplate(const ShapeDefinition& shape,
                                      const gameplay::CellSprites& sprites);
/// All 19, in id order.
std::vector<engine::scene::Template> ShapeTemplates(const gameplay::CellSprites& sprites);

}  // namespace gridlet::content
