#pragma once

#include "engine/scene/RectTransform.h"

namespace gridlet::screens {

/// Lays a dialog's layout root out at once, inner lists first, and fits the root's height to
/// the vertical layout group on it (when it has one), so that a row hidden before the first
/// frame leaves no gap in the card.
void RebuildDialogLayout(engine::scene::RectTransform& layoutRoot);

}  // namespace gridlet::screens
