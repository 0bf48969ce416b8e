/*
 * Points gettext at a folder of compiled catalogues and picks the language its messages come in.
 * FindLocaleDirectory looks for that folder around the running program, and SetUpTranslations
 * takes a folder, sets the process locale, binds the text domain and reads back from the catalogue
 * header which language was found. The other functions work on plain strings: the locale variables
 * are captured once in LocaleVariables, from which the requested locale and the fallback list are
 * derived. SetUpTranslations changes process-wide state, namely the locale, the text domain and
 * sometimes LANGUAGE.
 */
#include "engine/core/Translations.h"

#include <libintl.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <system_error>

namespace engine::core {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool IsSourceLocale(const std::string& name) {
    return name.empty() || name == "C" || name == "POSIX";
}

// The catalogue header's "Language:" line: which translation gettext actually found.
std::string CatalogueLanguage(const std::string& domain) {
    // The empty message id stands for the catalogue header. With no catalogue gettext hands the id
    // back, so the header is empty and the loop never runs.
    const std::string header = dgettext(domain.c_str(), "");
    const std::string field = "Language:";
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find('\n', at);
        if (end == std::string::npos) {
            end = header.size();
        }
        // Compared only at the start of a line, so the same text further along a line does not
        // match.
        if (header.compare(at, field.size(), field) == 0) {
            std::string value = header.substr(at + field.size(), end - at - field.size());
            const std::size_t first = value.find_first_not_of(' ');
            const std::size_t last = value.find_last_not_of(" \r");
            return first == std::string::npos ? "" : value.substr(first, last - first + 1);
        }
        at = end + 1;
    }
    return {};
}

}  // namespace

LocaleVariables LocaleVariables::FromEnvironment() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::string RequestedMessagesLocale(const LocaleVariables& variables) {
    for (const std::string* name : {&variables.all, &variables.messages, &variables.lang}) {
        // The first variable that is set decides, even when it asks for no translation: LC_ALL=C
        // with LANG=de_DE gives an empty result, not "de_DE".
        if (!name->empty()) {
            return IsSourceLocale(*name) ? "" : *name;
        }
    }
    return {};
}

std::string FallbackLanguageList(const LocaleVariables& variables) {
    const std::string requested = RequestedMessagesLocale(variables);
    if (requested.empty()) {
        return {};  // gettext ignores LANGUAGE in the C locale; so do we
    }
    return variables.language.empty() ? requested : variables.language;
}

std::string FontconfigLanguage(const std::string& catalogLanguage) {
    // Cuts the codeset or modifier, whichever comes first: "sr_RS@latin" becomes "sr_RS", then
    // "sr-rs". With neither, find_first_of gives npos and the whole name stays.
    std::string language = catalogLanguage.substr(0, catalogLanguage.find_first_of(".@"));
    for (char& c : language) {
        c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return language;
}

std::string SetUpTranslations(const std::string& domain, const std::filesystem::path& directory) {
    // Only these two categories follow the player; LC_NUMERIC and the rest stay "C", so that no
    // decimal comma reaches saved data.
    const bool ctype = std::setlocale(LC_CTYPE, "") != nullptr;
    // Called on its own line rather than joined by &&, so that a failure for LC_CTYPE does not
    // skip this category.
    const bool messages = std::setlocale(LC_MESSAGES, "") != nullptr;
    if (!ctype || !messages) {
        const LocaleVariables variables = LocaleVariables::FromEnvironment();
        const std::string languages = FallbackLanguageList(variables);
        std::setlocale(LC_CTYPE, "C.UTF-8");
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        // The locale name no longer carries the request once it is C.UTF-8, so LANGUAGE has to.
        if (!messages && !languages.empty()) {
            setenv("LANGUAGE", languages.c_str(), 1);
        }
    }
    bindtextdomain(domain.c_str(), directory.c_str());
    bind_textdomain_codeset(domain.c_str(), "UTF-8");
    textdomain(domain.c_str());
    // Must come after the binding, since the lookup reads the catalogue through it.
    return CatalogueLanguage(domain);
}

std::filesystem::path FindLocaleDirectory(const std::string& domain,
                                          const std::filesystem::path& installed) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The link leads to the executable itself, so the search does not depend on the working
    // directory.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path folder = program.parent_path();
        // For a program at /opt/game/bin/game these are /opt/game/bin/locale, then
        // /opt/game/share/locale.
        for (const fs::path& candidate :
             {folder / "locale", folder.parent_path() / "share" / "locale"}) {
            // Unreadable folders are passed over, never thrown about.
            for (fs::directory_iterator language(candidate, error), end; !error && language != end;
                 language.increment(error)) {
                // Kept apart from `error`, which would end the loop over the remaining languages.
                std::error_code missing;
                if (fs::exists(language->path() / "LC_MESSAGES" / (domain + ".mo"), missing)) {
                    return candidate;
                }
            }
            error.clear();
        }
    }
    return installed;
}

}  // namespace engine::core
