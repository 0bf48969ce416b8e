#pragma once

#include "engine/scene/Template.h"

namespace gridlet::content {

/// Over the game: sound and music switches, continue, restart and a close cross.
engine::scene::Template PauseDialogTemplate();
/// Over the main screen: sound and music switches, rate us, feedback and privacy, a close cross.
engine::scene::Template SettingsDialogTemplate();
/// Cancel or restart.
engine::scene::Template RestartConfirmationDialogTemplate();
/// A tester's dialog: fixed game-over screens, a game that ends at once, the new-best banner.
engine::scene::Template DebugDialogTemplate();

/// The name of the debug toast's object in the first scene.
inline constexpr const char* DEBUG_TOAST_OBJECT = "DebugToast";
/// The debug toast, inactive, over every screen of the canvas.
engine::scene::SceneObject* BuildDebugToast(engine::scene::SceneObject& canvas);

}  // namespace gridlet::content
