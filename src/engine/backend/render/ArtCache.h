#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine::core {
class Log;
}

namespace engine::backend::render {

/// Rasterised art kept on disk between runs, one file per SVG text and pixel size, so that a
/// start shows its art without rasterising it again. A file that cannot be read (absent,
/// damaged, another size) is a miss; one that cannot be written is skipped. Either is said once
/// in the log, never thrown.
class ArtCache {
  public:
    ArtCache(std::filesystem::path directory, core::Log* log);

    /// The art as an ARGB8888 surface (the caller frees it), or null on a miss.
    SDL_Surface* Load(const std::string& svg, int width, int height);
    /// Keeps an ARGB8888 surface rasterised from `svg`.
    void Store(const std::string& svg, const SDL_Surface& surface);

    const std::filesystem::path& Directory() const { return _directory; }
    /// The file that holds `svg` at this size.
    std::filesystem::path FileFor(const std::string& svg, int width, int height) const;

  private:
    void Warn(const std::string& message);

    std::filesystem::path _directory;
    core::Log* _log;
    bool _warned = false;
    bool _directoryMade = false;
};

}  // namespace engine::backend::render
