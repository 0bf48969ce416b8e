#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/RawImage.h"

namespace gridlet::platform {

/// Colours along 0..1, blended linearly between keys and held beyond the first and last key.
class ColorGradient {
  public:
    struct Key {
        float time;
        engine::Color color;
    };

    ColorGradient() = default;
    /// Keys in any order; none evaluates to white.
    explicit ColorGradient(std::vector<Key> keys);

    engine::Color Evaluate(float time) const;

  private:
    std::vector<Key> _keys;  // by time
};

/// Paints a vertical gradient into a texture one texel wide and `resolution` texels high and
/// shows it on the raw image of its object, each time it is enabled.
class TextureGradient final : public engine::scene::Component {
  public:
    /// Throws std::invalid_argument for a resolution below 1.
    explicit TextureGradient(ColorGradient gradient, int resolution = 2);

    const std::shared_ptr<engine::ui::Texture2D>& Texture() const { return _texture; }

  protected:
    void OnEnable() override;

  private:
    int resolution;
    ColorGradient gradient;
    // Replaced on every enable; the earlier one is released with the last reference to it.
    std::shared_ptr<engine::ui::Texture2D> _texture;
};

}  // namespace gridlet::platform
