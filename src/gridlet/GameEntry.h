#pragma once

#include <string>

#include "engine/core/AppIdentity.h"

namespace engine::app {
class Application;
}

namespace gridlet {

/// Builds the first scene of the game in an opened application, before its first frame, over
/// the native bridge named ("desktop" or "jni"; jni finds its classes on `javaClassPath`).
/// With `debugTools`, F12 shows the debug toast.
void Start(engine::app::Application& application, const std::string& nativeBridge = "desktop",
           const std::string& javaClassPath = {}, bool debugTools = false);

/// The game's names, as the engine takes them: window title, app id, environment variables
/// (GRIDLET_DATA_DIR, GRIDLET_FONT, GRIDLET_SOFTWARE_RENDER), data folder and font.
const engine::core::AppIdentity& Identity();

/// The window icon, as SVG text.
const std::string& WindowIconSvg();

}  // namespace gridlet
