/*
 * Chooses the directory for the game's files and makes sure it exists. Resolve only computes a
 * path, taking the first source that gives one; Create is the step that changes the disk, and
 * ResolveAndCreate runs the two in that order. Variables are read through the Environment function
 * passed in, so a caller can supply its own lookup.
 */
#include "engine/storage/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace engine::storage {

namespace {

std::optional<std::string> NonEmpty(const DataDirectory::Environment& environment,
                                    const std::string& name) {
    auto value = environment(name);
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

// HOME wins over the password database, as every desktop program does it.
std::optional<std::string> HomeDirectory(const DataDirectory::Environment& environment) {
    if (auto home = NonEmpty(environment, "HOME")) {
        return home;
    }
    // The entry is null when the user id has no password record. It lives in storage that later
    // calls may overwrite, hence the copy into a string.
    if (const passwd* entry = getpwuid(getuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] != '\0') {
        return std::string(entry->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

DataDirectory::Environment DataDirectory::ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

std::filesystem::path DataDirectory::Resolve(const std::string& commandLineDir,
                                             const core::AppIdentity& identity,
                                             const Environment& environment) {
    namespace fs = std::filesystem;
    if (!commandLineDir.empty()) {
        // Resolved against the current working directory at this moment; a later change of
        // directory does not move the result.
        return fs::absolute(commandLineDir);
    }
    const std::string variable = VariableName(identity);
    // Without a prefix there is no variable name to look up, so this source is skipped.
    if (auto dir = variable.empty() ? std::nullopt : NonEmpty(environment, variable)) {
        return fs::absolute(*dir);
    }
    if (auto xdg = NonEmpty(environment, "XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / identity.dataFolder;
    }
    if (auto home = HomeDirectory(environment)) {
        // With HOME=/home/user and the folder "game" this gives /home/user/.local/share/game. The
        // absolute() matters only for a relative HOME.
        return fs::absolute(fs::path(*home) / ".local" / "share" / identity.dataFolder);
    }
    throw std::runtime_error("Cannot find a data directory: HOME is not set and neither are " +
                             (variable.empty() ? std::string() : variable + " nor ") +
                             "XDG_DATA_HOME. Pass --data-dir DIR.");
}

std::string DataDirectory::VariableName(const core::AppIdentity& identity) {
    // The prefix "GAME" gives "GAME_DATA_DIR".
    return identity.environmentPrefix.empty() ? std::string()
                                              : identity.environmentPrefix + "_DATA_DIR";
}

std::filesystem::path DataDirectory::Create(const std::filesystem::path& directory) {
    std::error_code error;
    // A directory that already exists is no error here, so repeated starts pass through.
    std::filesystem::create_directories(directory, error);
    if (error) {
        throw std::runtime_error("Cannot create the data directory " + directory.string() + ": " +
                                 error.message());
    }
    if (!std::filesystem::is_directory(directory, error)) {
        throw std::runtime_error("Cannot use " + directory.string() +
                                 " as the data directory: it is not a directory");
    }
    return directory;
}

std::filesystem::path DataDirectory::ResolveAndCreate(const std::string& commandLineDir,
                                                      const core::AppIdentity& identity,
                                                      const Environment& environment) {
    return Create(Resolve(commandLineDir, identity, environment));
}

}  // namespace engine::storage
