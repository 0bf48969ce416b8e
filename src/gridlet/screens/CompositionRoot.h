#pragma once

#include <filesystem>

namespace engine::core {
class Engine;
}

namespace gridlet::screens {

/// Builds the start scene and the application scope: the preference store in `dataDir`, the
/// root canvas with the background and leaves, the screen templates, and the scope whose start
/// step opens the main screen in the first frame.
void BuildApplication(engine::core::Engine& engine, const std::filesystem::path& dataDir,
                      bool debugTools = false);

}  // namespace gridlet::screens
