#pragma once

#include "engine/scene/Template.h"

namespace gridlet::content {

/// The help card: a dimmed veil over the screen below, and a paper card with the rules, the
/// keys, where the files live, and a close button.
engine::scene::Template HelpCardTemplate();

}  // namespace gridlet::content
