#pragma once

#include <string>

namespace engine::app {
class Application;
}

namespace gridlet {

/// Builds the first scene of the game in an opened application, before its first frame, over
/// the native bridge named ("desktop" or "jni"; jni finds its classes on `javaClassPath`).
void Start(engine::app::Application& application, const std::string& nativeBridge = "desktop",
           const std::string& javaClassPath = {});

/// The window icon, as SVG text.
const std::string& WindowIconSvg();

}  // namespace gridlet
