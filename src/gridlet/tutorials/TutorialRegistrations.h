#pragma once

#include "engine/di/ContainerBuilder.h"

namespace gridlet::tutorials {

/// The game screen scope's tutorials: the overlay factory, the first-game hint's service and its
/// visibility manager, and the holder hint. Needs the game screen's template and container
/// providers, the board, the panel, the holder, drag and drop and the move-availability check.
void BuildTutorial(engine::di::ContainerBuilder& builder);

}  // namespace gridlet::tutorials
