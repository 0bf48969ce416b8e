#pragma once

#include <filesystem>
#include <string>

namespace engine::core {

/// The locale variables that choose the language of messages, as gettext reads them.
struct LocaleVariables {
    std::string language;  // LANGUAGE: a colon-separated list of languages
    std::string all;       // LC_ALL
    std::string messages;  // LC_MESSAGES
    std::string lang;      // LANG
    static LocaleVariables FromEnvironment();
};

/// The locale name the player asked for messages in: LC_ALL, else LC_MESSAGES, else LANG; empty
/// for none, "C" or "POSIX".
std::string RequestedMessagesLocale(const LocaleVariables& variables);

/// The language list to give gettext when the requested locale is not installed on this
/// system: LANGUAGE when set, else the requested locale's name. Empty: messages stay untranslated.
std::string FallbackLanguageList(const LocaleVariables& variables);

/// "pt_BR" → "pt-br", "ja" → "ja", "zh_CN.UTF-8" → "zh-cn": the language as fontconfig names it.
std::string FontconfigLanguage(const std::string& catalogLanguage);

/// Sets the process's character type and messages locale from the environment (numbers, dates
/// and everything else stay "C", so saved data reads and writes the same everywhere) and binds
/// the text domain to `directory`, in UTF-8. A requested locale that this system has not
/// generated still gets its messages: the locale becomes C.UTF-8 and LANGUAGE names the request.
/// Returns the language of the catalogue found, as its header names it ("de", "pt_BR"); empty
/// when messages stay in the source language.
std::string SetUpTranslations(const std::string& domain, const std::filesystem::path& directory);

/// Where the domain's catalogues are: "locale" beside the running program (a build tree), else
/// "../share/locale" from it (an installation under any prefix), else `installed`: the first
/// that holds one of them.
std::filesystem::path FindLocaleDirectory(const std::string& domain,
                                          const std::filesystem::path& installed);

}  // namespace engine::core
