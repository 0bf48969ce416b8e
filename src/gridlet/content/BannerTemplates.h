#pragma once

#include "engine/scene/Template.h"

namespace gridlet::content {

/// The new best score banner: a shaded band over the whole canvas and, in the middle, a trophy
/// before a turning sun with "New best!" below. It takes no touches: play goes on under it.
engine::scene::Template InGameBestScoreTemplate();

}  // namespace gridlet::content
