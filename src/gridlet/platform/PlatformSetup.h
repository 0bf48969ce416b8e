#pragma once

#include <filesystem>
#include <string>

namespace engine::app {
class Window;
}
namespace engine::core {
class Engine;
}

namespace gridlet::platform {

/// Which native back end the game talks to, chosen at start.
struct NativeBridgeOptions {
    std::string backend = "desktop";              // "desktop" or "jni"
    std::string javaClassPath;                    // jni: where the plugin classes are
    bool interactive = false;                     // desktop: message boxes and the browser may open
    const engine::app::Window* window = nullptr;  // desktop: the message boxes' parent
};

/// Installs the native bridge in the engine unless one is installed already (tests install
/// their own): the desktop plugins over the data directory, or a Java VM. The preference
/// store must be installed first.
void InstallNativeBridge(engine::core::Engine& engine, const std::filesystem::path& dataDir,
                         const NativeBridgeOptions& options);

}  // namespace gridlet::platform
