#pragma once

#include <memory>
#include <string>

#include "engine/scene/Math.h"

namespace engine::ui {

/// Nine-slice border: how far each corner reaches into the sprite, in its own units.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

/// Art as SVG text. One SVG user unit is one layout unit: the sprite's size is its viewBox (or
/// its width and height when it has none). Sprites are shared, immutable objects; the renderer
/// caches their rasterised textures by id and pixel size, so two different pictures must never
/// share an id.
class Sprite {
  public:
    /// Throws std::invalid_argument when the text has no <svg> element or no usable size.
    static std::shared_ptr<const Sprite> Create(std::string id, std::string svg,
                                                SpriteBorder border = {});

    const std::string& Id() const { return _id; }
    const std::string& Svg() const { return _svg; }
    Vector2 Size() const { return {_viewBox.width, _viewBox.height}; }
    SpriteBorder Border() const { return _border; }

    /// The SVG text rewritten so that it rasterises to exactly width × height pixels, stretched
    /// when the aspect differs.
    std::string SvgForPixelSize(int width, int height) const;

  private:
    Sprite() = default;

    std::string _id;
    std::string _svg;
    SpriteBorder _border;
    Rect _viewBox;
    std::string _head;  // everything up to the root element's kept attributes
    std::string _tail;  // from the end of the root element's attributes on
};

}  // namespace engine::ui
