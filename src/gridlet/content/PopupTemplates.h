#pragma once

#include "engine/scene/Template.h"

namespace gridlet::content {

/// The score popup over the board: a combo line ("COMBO x3") above a large points line
/// ("+20"), both drawn in gradient mode so that the popup's colour pairs show.
engine::scene::Template PopupScoreTemplate();

}  // namespace gridlet::content
