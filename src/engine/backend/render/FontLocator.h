#pragma once

#include <string>
#include <vector>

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

/// One face of a font file (a collection such as Noto Sans CJK holds several).
struct FontFace {
    std::string file;  // empty: none
    int index = 0;
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

/// An installed sans-serif font, bold where one is, with a glyph for every one of `codepoints`:
/// for texts in a script the interface font lacks. `language` (fontconfig's form, "ja",
/// "zh-cn"; may be empty) chooses among fonts that have them, so that Japanese gets Japanese
/// glyph forms. An empty file when no installed font has them all.
FontFace FindFallbackFont(const std::vector<char32_t>& codepoints, const std::string& language);

}  // namespace engine::backend::render
