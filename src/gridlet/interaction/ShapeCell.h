#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Part.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Weak.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace gridlet::interaction {

/// One block of a shape view; on a drop it becomes a filled board cell.
class ShapeCell final : public engine::scene::Component {
  public:
    /// `background` is the block's picture, `shadow` its shadow; both are children of the cell.
    ShapeCell(engine::scene::RectTransform* background, engine::ui::Image* shadow)
        : _background(background), _shadow(shadow) {}

    engine::scene::RectTransform& RectTransform() const { return Transform(); }
    int Row = 0;
    int Column = 0;

    /// Row and column from the object's name, "row-column"; a piece that is no number reads 0.
    void Init();
    engine::Quaternion TextureRotation() const;
    /// Mirrors each axis of the picture with probability one half and turns it by a multiple of
    /// 90 degrees.
    void RandomiseTextureRotation();
    void PlayPlaceToBoardAnimation(engine::scene::RectTransform& cellContainer, float duration);
    /// Ends the placing animation where it is, shadow included: the cell leaves its container.
    void StopPlacement();

    engine::scene::RectTransform* Background() const { return _background; }

    /// r ÷ 90 rounded to the nearest integer, a tie going to the even one.
    static int QuarterTurns(float degrees);

  protected:
    void Awake() override { RandomiseTextureRotation(); }
    void OnDestroy() override;

  private:
    engine::scene::Part<engine::scene::RectTransform> _background;
    engine::scene::Weak<engine::ui::Image> _shadow;  // destroyed once the cell lands on the board
    std::vector<engine::tween::Tween> _placement;
};

}  // namespace gridlet::interaction
