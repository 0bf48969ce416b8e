#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/AppIdentity.h"

namespace engine::storage {

/// Where the game keeps its files (preference store, analytics log).
class DataDirectory {
  public:
    /// Looks up an environment variable; an unset variable is `std::nullopt`.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    /// The process environment.
    static Environment ProcessEnvironment();

    /// The first of: `commandLineDir` (from the command line, empty when not given),
    /// `<prefix>_DATA_DIR`, `$XDG_DATA_HOME/<folder>`, `$HOME/.local/share/<folder>`, with the
    /// prefix and folder of `identity`. Empty variables count as unset, and a relative
    /// `XDG_DATA_HOME` is ignored as the XDG rules ask. The result is absolute. Throws
    /// `std::runtime_error` when none of them gives a directory.
    static std::filesystem::path Resolve(const std::string& commandLineDir,
                                         const core::AppIdentity& identity,
                                         const Environment& environment = ProcessEnvironment());
    /// `<prefix>_DATA_DIR`; empty when the identity has no prefix.
    static std::string VariableName(const core::AppIdentity& identity);

    /// Creates `directory` and its parents when missing and returns it. Throws
    /// `std::runtime_error` naming the path and the reason when that fails or when something
    /// that is not a directory is in the way.
    static std::filesystem::path Create(const std::filesystem::path& directory);

    /// `Create(Resolve(...))`.
    static std::filesystem::path ResolveAndCreate(
        const std::string& commandLineDir, const core::AppIdentity& identity,
        const Environment& environment = ProcessEnvironment());
};

}  // namespace engine::storage
