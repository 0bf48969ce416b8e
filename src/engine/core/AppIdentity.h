#pragma once

#include <string>

namespace engine::core {

/// The interface font an application prefers, and how a player can name another one.
struct FontPreference {
    std::string variable;  // environment variable naming a font file; empty: none
    std::string family;    // preferred family, bold; empty: DejaVu Sans Bold first
    std::string package;   // the Debian package that installs `family`, for the warning
};

/// Who runs on the engine. The game passes its own in; the engine names no game of its own.
struct AppIdentity {
    std::string name;               // window title, app name, messages to the player
    std::string appId;              // window class / app id, as the .desktop file names it
    std::string environmentPrefix;  // <prefix>_DATA_DIR, <prefix>_SOFTWARE_RENDER; empty: none
    std::string dataFolder;         // folder under the XDG data directory
    FontPreference font;
};

}  // namespace engine::core
