#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Part.h"
#include "engine/scene/SceneObject.h"
#include "gridlet/interaction/ShapeCell.h"

namespace engine::ui {
class Graphic;
}

namespace gridlet::gameplay {

/// Shows the landing highlight with its texture turned like the dragged block.
class BoardCellHighlightController {
  public:
    BoardCellHighlightController(engine::scene::SceneObject* landingHighlight,
                                 engine::scene::RectTransform* textureRectTransform)
        : _landingHighlight(landingHighlight), _textureRectTransform(textureRectTransform) {}

    void Show(engine::Quaternion textureRotation);
    void Hide();

  private:
    engine::scene::Part<engine::scene::SceneObject> _landingHighlight;
    engine::scene::Part<engine::scene::RectTransform> _textureRectTransform;
};

/// One cell of the board. It is filled exactly when a cell view sits inside `CellContainer`.
class BoardCellContainer final : public engine::scene::Component {
  public:
    /// Set by the template.
    struct Parts {
        engine::scene::Part<engine::scene::RectTransform> cellContainer;
        engine::scene::Part<engine::scene::SceneObject> landingHighlight;
        engine::scene::Part<engine::scene::RectTransform> textureRectTransform;
        engine::scene::Part<engine::ui::Graphic> image;  // the block highlight
    };
    explicit BoardCellContainer(Parts parts) : _parts(parts) {}

    int Row = 0;
    int Column = 0;

    engine::scene::RectTransform& CellContainer() const { return *_parts.cellContainer; }
    bool IsFilled() const { return _parts.cellContainer->GetObject().ChildCount() > 0; }

    void Install(int rowId, int columnId);
    void PlaceToContainer(interaction::ShapeCell& shapeCell, float duration);
    void SetHighlightEmptyContainer(engine::Quaternion textureRotation);
    void RemoveEmptyContainerHighlight();
    void HighlightBlock();
    void RemoveHighlightBlock();
    bool IsBlockHighlighted() const;
    bool IsLandingHighlighted() const;
    /// Shrinks the cell view away; the container stays filled until that tween has started.
    void DestroyCell(engine::scene::RectTransform& destructionPool);

  private:
    Parts _parts;
    std::unique_ptr<BoardCellHighlightController> _highlightController;
    engine::scene::Weak<interaction::ShapeCell> _clearing;
};

}  // namespace gridlet::gameplay
