#pragma once

#include "engine/scene/Template.h"

namespace gridlet::content {

/// Over the game: sound and music switches, continue, restart and a close cross.
engine::scene::Template PauseDialogTemplate();
/// Over the main screen: sound and music switches, rate us, feedback and privacy, a close cross.
engine::scene::Template SettingsDialogTemplate();
/// Cancel or restart.
engine::scene::Template RestartConfirmationDialogTemplate();

}  // namespace gridlet::content
