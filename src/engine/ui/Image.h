#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // nine-slice: corners keep their size, edges and centre stretch
};

/// A sprite tinted by the colour, or without a sprite a plain rectangle of the colour, with
/// rounded corners when a corner radius is set.
class Image : public Graphic {
  public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }

    /// Layout units; used only without a sprite. Clamped to half the shorter side when drawn.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius < 0 ? 0 : radius; }

    /// Simple images only: fit the sprite inside the rectangle, centred, keeping its aspect.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    /// Gives the rectangle the sprite's own size.
    void SetNativeSize();

  private:
    std::shared_ptr<const Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    float _cornerRadius = 0;
    bool _preserveAspect = false;
};

}  // namespace engine::ui
