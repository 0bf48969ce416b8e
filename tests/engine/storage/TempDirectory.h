/*
 * Gives a test its own directory on disk for as long as the object lives.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::storage::testing {

/// A fresh empty directory under the system's temporary directory, removed with its contents.
class TempDirectory {
  public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gridlet-test-XXXXXX");
        // mkdtemp overwrites the X characters in place, so afterwards `pattern` holds the real
        // path.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("Cannot create a temporary directory from " + pattern);
        }
        _path = pattern;
    }
    ~TempDirectory() {
        // With an error code, remove_all reports failure without throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would delete the directory while the other object still used it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

}  // namespace engine::storage::testing
