#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace gridlet::fixtures {

/// A fresh empty data directory under the system's temporary directory, removed with its
/// contents. Never the player's.
class TempDataDirectory {
  public:
    TempDataDirectory() : TempDataDirectory(std::filesystem::temp_directory_path()) {}
    /// Under `base` instead (a memory file system, for tests that open hundreds of stores).
    explicit TempDataDirectory(const std::filesystem::path& base) {
        std::string pattern = base / "gridlet-data-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("Cannot create a temporary directory from " + pattern);
        }
        _path = pattern;
    }
    ~TempDataDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDataDirectory(const TempDataDirectory&) = delete;
    TempDataDirectory& operator=(const TempDataDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

}  // namespace gridlet::fixtures
