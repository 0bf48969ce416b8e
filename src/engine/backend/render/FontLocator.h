#pragma once

#include <string>

namespace engine::app {
class Log;
}

namespace engine::backend::render {

/// The file of an installed font of this family, bold or regular, found with fontconfig; empty
/// when fontconfig knows no such family (it never substitutes another one here).
std::string FindFontFile(const std::string& family, bool bold);

/// The interface font: the file named by GRIDLET_FONT when it can be read, else Comfortaa Bold,
/// else DejaVu Sans Bold, else whatever sans-serif fontconfig offers. Empty when there is no
/// font at all. A GRIDLET_FONT that cannot be read, and each fallback, is reported in the log
/// (stderr when `log` is null).
std::string FindInterfaceFont(app::Log* log);

}  // namespace engine::backend::render
