#pragma once

#include "engine/scene/Template.h"

namespace gridlet::content {

/// The hints' overlay: a dimming layer over the whole game screen and the pointing hand, each
/// on a drawing canvas of its own above the game (the hand on top).
engine::scene::Template TutorialOverlayTemplate();

}  // namespace gridlet::content
