/*
 * Stores texels row by row from the bottom and converts them to 8-bit RGBA with the top row first.
 */
#include "engine/ui/RawImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::ui {

namespace {
// Atomic, so textures created on different threads still get distinct ids.
std::atomic<std::uint64_t> gNextTextureId{1};

// Clamping comes first because a value above 1 would not fit the byte; 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

Texture2D::Texture2D(int width, int height)
    : _width(width), _height(height), _id(gNextTextureId++) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument("A texture needs at least 1 × 1 texels, not " +
                                    std::to_string(width) + " × " + std::to_string(height) + ".");
    }
    // The size check must come first, as a negative side would turn into a huge count here.
    _pixels.assign(static_cast<std::size_t>(width) * height, Color{1, 1, 1, 1});
}

void Texture2D::SetPixel(int x, int y, Color color) {
    // On a 4 × 3 texture, (5, -1) becomes (3, 0), index 3.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    _pixels[static_cast<std::size_t>(y) * _width + x] = color;
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<std::size_t>(y) * _width + x];
}

std::vector<std::uint8_t> Texture2D::RgbaTopDown() const {
    std::vector<std::uint8_t> bytes(_pixels.size() * 4);
    std::size_t i = 0;
    // In a 2 × 2 texture, texel (0, 1) fills bytes 0 to 3 and texel (0, 0) bytes 8 to 11.
    for (int row = _height - 1; row >= 0; --row) {
        for (int x = 0; x < _width; ++x) {
            const Color& c = _pixels[static_cast<std::size_t>(row) * _width + x];
            bytes[i++] = Byte(c.r);
            bytes[i++] = Byte(c.g);
            bytes[i++] = Byte(c.b);
            bytes[i++] = Byte(c.a);
        }
    }
    return bytes;
}

}  // namespace engine::ui
