/*
 * Finds font files through fontconfig. FindInterfaceFont works down a list of candidates, from the
 * file named by an environment variable to any sans-serif, and reports when it has to settle for
 * less; FindFontFile asks for one family only. Both rely on Match. FindFallbackFont sorts the
 * installed fonts itself and looks for one that covers a set of characters. A lookup loads its own
 * configuration, and paths are copied into strings before fontconfig's objects are freed.
 */
#include "engine/backend/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"

namespace engine::backend::render {

namespace {

// Without a log the message goes to stderr, so that a missing font is still explained.
void Report(core::Log* log, core::LogType type, const std::string& message) {
    if (log != nullptr) {
        log->Write(type, message);
    } else {
        std::fprintf(stderr, "%s: %s\n", core::LogTypeName(type), message.c_str());
    }
}

bool Readable(const std::string& path) {
    return std::ifstream(path, std::ios::binary).good();
}

// unique_ptr calls a deleter only for a non-null pointer, so this one and those below need no null
// check.
struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

/// A private configuration, freed after the lookups: nothing of fontconfig stays allocated.
Config LoadConfig() {
    return Config(FcInitLoadConfigAndFonts());
}

/// fontconfig's best match for the pattern; `requireFamily` rejects a substitute family.
std::string Match(FcConfig* config, const std::string& family, bool bold, bool requireFamily) {
    // A configuration that failed to load counts as no match, so the caller simply moves on to its
    // next candidate.
    if (config == nullptr) {
        return {};
    }
    std::unique_ptr<FcPattern, PatternDeleter> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
    if (!pattern) {
        return {};
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // fontconfig expects both substitutions before a match: the first applies the configured rules
    // and aliases, the second fills in the properties still unset. The weight and scalability
    // asked for must already be in the pattern.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(config, pattern.get(), &result));
    if (!match || result != FcResultMatch) {
        return {};
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return {};
    }
    // FcFontMatch offers the nearest font even when the family is not installed, so the names of
    // the result are compared with the request. A font can carry several family names, for
    // instance one per language, hence the loop.
    if (requireFamily) {
        bool sameFamily = false;
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch;
             ++i) {
            if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
                sameFamily = true;
            }
        }
        // Stays 0 if the font states no weight, which fails a bold request. A family installed
        // only in regular is rejected as well, while a semi-bold face passes.
        int weight = 0;
        FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
        if (!sameFamily || (bold && weight < FC_WEIGHT_DEMIBOLD)) {
            return {};
        }
    }
    // The path belongs to `match`; the returned string copies it before `match` is destroyed.
    return reinterpret_cast<const char*>(file);
}

// Whether FreeType, through fontconfig, finds a face in the file: a text file or an image named
// by mistake would leave every label blank.
bool IsFont(const char* file) {
    // Only the first face, index 0, is examined; the count of faces is required by the call but
    // not used.
    int faces = 0;
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file), 0, nullptr, &faces);
    if (face == nullptr) {
        return false;
    }
    FcPatternDestroy(face);
    return true;
}

}  // namespace

std::string FindFontFile(const std::string& family, bool bold) {
    // The temporary configuration lives until the end of the full expression, so it outlasts the
    // call to Match.
    return Match(LoadConfig().get(), family, bold, true);
}

std::string FindInterfaceFont(const core::FontPreference& preference, core::Log* log) {
    const std::string& variable = preference.variable;
    // A variable that is unset or empty is passed over in silence. One that names an unusable file
    // gives a warning, and the search goes on as if it were not set.
    if (const char* named = variable.empty() ? nullptr : std::getenv(variable.c_str());
        named != nullptr && *named != '\0') {
        if (!Readable(named)) {
            Report(log, core::LogType::Warning,
                   variable + " names '" + named +
                       "', which cannot be read; using the default interface font instead.");
        } else if (!IsFont(named)) {
            Report(log, core::LogType::Warning,
                   variable + " names '" + named +
                       "', which is not a font file; using the default interface font instead.");
        } else {
            return named;
        }
    }
    const Config config = LoadConfig();
    const std::string& family = preference.family;
    if (!family.empty()) {
        if (std::string path = Match(config.get(), family, true, true); !path.empty()) {
            return path;
        }
    }
    // With no preferred family DejaVu Sans is the default, so finding it is no cause for a
    // warning.
    if (std::string path = Match(config.get(), "DejaVu Sans", true, true); !path.empty()) {
        if (!family.empty()) {
            Report(log, core::LogType::Warning,
                   family + " Bold is not installed (Debian package " + preference.package +
                       "); using DejaVu Sans Bold.");
        }
        return path;
    }
    // "sans-serif" is a generic name that fontconfig maps to a real family, so requiring the same
    // family would reject the result. That also drops the weight check: a regular face is accepted
    // here rather than none.
    if (std::string path = Match(config.get(), "sans-serif", true, false); !path.empty()) {
        Report(log, core::LogType::Warning,
               (family.empty() ? std::string("DejaVu Sans Bold is not installed")
                               : "Neither " + family + " Bold nor DejaVu Sans Bold is installed") +
                   "; using " + path + ".");
        return path;
    }
    std::string advice =
        family.empty() ? "Install fonts-dejavu-core" : "Install " + preference.package;
    if (!variable.empty()) {
        advice += " or set " + variable;
    }
    // This is an error rather than a warning because the caller gets an empty path and has no font
    // to draw with.
    Report(log, core::LogType::Error, "No font found: text will not be drawn. " + advice + ".");
    return {};
}

FontFace FindFallbackFont(const std::vector<char32_t>& codepoints, const std::string& language) {
    const Config config = LoadConfig();
    // An empty set is a subset of every font's characters, so without this check the first
    // scalable font would be returned.
    if (!config || codepoints.empty()) {
        return {};
    }
    std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
    for (char32_t c : codepoints) {
        FcCharSetAddChar(wanted.get(), c);
    }
    std::unique_ptr<FcPattern, PatternDeleter> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")));
    if (!pattern || !wanted) {
        return {};
    }
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    // The language guides the order among fonts that share characters: Japanese and Chinese, for
    // example, draw some of the same Han characters differently.
    if (!language.empty()) {
        FcPatternAddString(pattern.get(), FC_LANG,
                           reinterpret_cast<const FcChar8*>(language.c_str()));
    }
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    // The sort below is not trimmed (FcFalse). Trimming drops fonts that add no characters to
    // those before them, which could remove the one font that holds the whole set by itself.
    FcResult result = FcResultNoMatch;
    // Sorted best first; the first that has every glyph wins (the best may only have most).
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (!fonts) {
        return {};
    }
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        FcBool scalable = FcFalse;
        // An entry without a character set or a file is skipped. Scalability rules a font out only
        // when it is stated as false; a font that does not state it stays in.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr ||
            (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)) {
            continue;
        }
        // The whole set must be in one font: with two characters wanted, a font that has just one
        // of them is passed over.
        if (FcCharSetIsSubset(wanted.get(), has)) {
            // A collection file holds several faces, and the index tells which one matched; it
            // stays 0 when the font gives none.
            int index = 0;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            return {reinterpret_cast<const char*>(file), index};
        }
    }
    // No single font has every character, so the caller gets the same empty face as for an empty
    // request.
    return {};
}

}  // namespace engine::backend::render
