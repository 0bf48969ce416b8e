#pragma once

#include <libintl.h>

#include <initializer_list>
#include <string>

namespace gridlet {

/// The gettext domain of the game's texts: gridlet.mo in each language's folder.
inline constexpr const char* kTextDomain = "gridlet";

/// A text the player reads on screen, in the player's language; the English text itself when
/// there is no translation. Never for stored keys, analytics names or log messages.
inline std::string Tr(const char* text) {
    return dgettext(kTextDomain, text);
}

/// Marks a text for the translators where it is written; Tr translates it where it is shown.
constexpr const char* TrNoop(const char* text) {
    return text;
}

/// The text with "{0}", "{1}", … replaced by the values: translations may move them about.
inline std::string FormatText(std::string text, std::initializer_list<std::string> values) {
    int index = 0;
    for (const std::string& value : values) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

}  // namespace gridlet
