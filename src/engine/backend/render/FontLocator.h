#pragma once

#include <string>

#include "engine/core/AppIdentity.h"

namespace engine::core {
class Log;
}

namespace engine::backend::render {

/// The file of an installed font of this family, bold or regular, found with fontconfig; empty
/// when fontconfig knows no such family (it never substitutes another one here).
std::string FindFontFile(const std::string& family, bool bold);

/// The interface font: the file named by the preference's variable when it can be read, else its
/// family in bold, else DejaVu Sans Bold, else whatever sans-serif fontconfig offers. Empty when
/// there is no font at all. A named file that cannot be read, and each fallback, is reported in
/// the log (stderr when `log` is null).
std::string FindInterfaceFont(const core::FontPreference& preference, core::Log* log);

}  // namespace engine::backend::render
