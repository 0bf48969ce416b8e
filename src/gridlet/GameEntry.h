#pragma once

#include <string>

namespace engine::app {
class Application;
}

namespace gridlet {

/// Builds the first scene of the game in an opened application, before its first frame.
void Start(engine::app::Application& application);

/// The window icon, as SVG text.
const std::string& WindowIconSvg();

}  // namespace gridlet
