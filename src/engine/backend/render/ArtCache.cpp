/*
 * Keeps pixel surfaces on disk as raw files: a header, then the rows of pixels without padding.
 * Store and Load meet at the name FileFor derives from a hash of the SVG text and the pixel size.
 * Load checks the header and the exact length before it hands out a surface. Store writes to a
 * temporary file named after the process, so that two processes do not write into the same one,
 * and then renames it into place.
 */
#include "engine/backend/render/ArtCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::backend::render {

namespace {

// Change this together with the file layout: Load then rejects the older files and the art is
// drawn again.
constexpr char kMagic[8] = {'G', 'R', 'D', 'L', 'A', 'R', 'T', '1'};

// Written and read as raw memory, so the order and size of the fields are the file format, in the
// machine's own byte order.
struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

}  // namespace

ArtCache::ArtCache(std::filesystem::path directory, core::Log* log)
    : _directory(std::move(directory)), _log(log) {}

// The hash is padded to 16 hex digits, so a 64 by 32 image ends in "-64x32.argb" after them. Even
// the longest two ints fit in the buffer.
std::filesystem::path ArtCache::FileFor(const std::string& svg, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.argb",
                  static_cast<unsigned long long>(Fnv1a(svg)), width, height);
    return _directory / name;
}

// Load and Store share the flag, and nothing resets it: after a warning about a damaged file, a
// later failure to write stays silent.
void ArtCache::Warn(const std::string& message) {
    if (_warned) {
        return;
    }
    _warned = true;
    if (_log != nullptr) {
        _log->Warning(message);
    }
}

SDL_Surface* ArtCache::Load(const std::string& svg, int width, int height) {
    const std::filesystem::path path = FileFor(svg, width, height);
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return nullptr;  // not made yet
    }
    Header header{};
    if (std::fread(&header, sizeof header, 1, file.get()) != 1 ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        header.width != static_cast<std::uint32_t>(width) ||
        header.height != static_cast<std::uint32_t>(height)) {
        Warn("The cached art " + path.string() + " is damaged; it is drawn again.");
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    bool ok = true;
    // Read row by row because `pitch`, the distance between rows in memory, may exceed the `row`
    // bytes kept in the file.
    for (int y = 0; y < height && ok; ++y) {
        ok = std::fread(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, 1, row,
                        file.get()) == row;
    }
    // A file with bytes left after the last row is rejected just like one that is too short.
    if (!ok || std::fgetc(file.get()) != EOF) {
        Warn("The cached art " + path.string() + " is damaged; it is drawn again.");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

void ArtCache::Store(const std::string& svg, const SDL_Surface& surface) {
    // The rows are written as 4 bytes a pixel and Load assumes this format, so other surfaces are
    // skipped without a warning.
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888) {
        return;
    }
    std::error_code error;
    // The flag is set only on success, so a failed creation is tried again at the next Store.
    if (!_directoryMade) {
        std::filesystem::create_directories(_directory, error);
        if (error) {
            Warn("Art cannot be cached in " + _directory.string() + ": " + error.message());
            return;
        }
        _directoryMade = true;
    }
    const std::filesystem::path path = FileFor(svg, surface.w, surface.h);
    // Written aside and renamed: a reader never sees half a file.
    const std::filesystem::path temporary =
        path.string() + ".tmp" + std::to_string(static_cast<long>(getpid()));
    // The inner scope closes the file before it is renamed or removed.
    bool ok = false;
    {
        File file(std::fopen(temporary.c_str(), "wb"));
        if (file) {
            Header header{};
            std::memcpy(header.magic, kMagic, sizeof kMagic);
            header.width = static_cast<std::uint32_t>(surface.w);
            header.height = static_cast<std::uint32_t>(surface.h);
            ok = std::fwrite(&header, sizeof header, 1, file.get()) == 1;
            const std::size_t row = static_cast<std::size_t>(surface.w) * 4;
            for (int y = 0; y < surface.h && ok; ++y) {
                ok = std::fwrite(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch, 1,
                                 row, file.get()) == row;
            }
            // FileCloser drops the result of fclose, so buffered bytes that cannot be written, as
            // on a full disk, have to show up here.
            ok = std::fflush(file.get()) == 0 && ok;
        }
    }
    if (ok) {
        std::filesystem::rename(temporary, path, error);
        ok = !error;
    }
    if (!ok) {
        std::filesystem::remove(temporary, error);
        Warn("Art cannot be cached in " + _directory.string() + ".");
    }
}

}  // namespace engine::backend::render
