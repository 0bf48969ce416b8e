#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class FilterMode { Point, Bilinear };

/// Texels made in code (a gradient, a mask). Row 0 is the bottom row. Changes reach the screen
/// after Apply().
class Texture2D {
  public:
    /// Throws std::invalid_argument for a size below 1 × 1.
    Texture2D(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter) { _filter = filter; }

    /// Out-of-range coordinates are clamped.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    void Apply() { ++_version; }

    /// Unique for the life of the process; with Version() it keys the renderer's copy.
    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }
    /// Applied texels as RGBA bytes, top row first (what a renderer uploads).
    std::vector<std::uint8_t> RgbaTopDown() const;

  private:
    int _width;
    int _height;
    FilterMode _filter = FilterMode::Bilinear;
    std::vector<Color> _pixels;
    std::uint64_t _id;
    std::uint64_t _version = 0;
};

/// Draws a texture over its rectangle, tinted by the colour.
class RawImage : public Graphic {
  public:
    const std::shared_ptr<Texture2D>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { _texture = std::move(texture); }

    /// The part of the texture shown, in texture fractions (0,0 bottom-left to 1,1).
    Rect UvRect() const { return _uvRect; }
    void SetUvRect(Rect uv) { _uvRect = uv; }

  private:
    std::shared_ptr<Texture2D> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine::ui
