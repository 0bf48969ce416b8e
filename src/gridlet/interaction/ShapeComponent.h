#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "gridlet/gameplay/Shape.h"
#include "gridlet/interaction/DragAndDropInterfaces.h"
#include "gridlet/interaction/DragLayer.h"
#include "gridlet/interaction/ShapeCell.h"
#include "gridlet/interaction/ShapeTransformers.h"

namespace engine::ui {
class CanvasGroup;
}

namespace gridlet::interaction {

/// The draggable shape view: one copy of a shape template, made of cell views.
class ShapeComponent final : public engine::scene::Component, public IDraggableObject {
  public:
    /// Builds the model from the cell views and the id from the object's name ("…-7(Clone)").
    void Init(engine::Vector2 boardCellSize);
    gameplay::Shape GenerateShapeModel();

    const gameplay::Shape& ShapeModel() const;
    int ShapeID = -1;
    const std::vector<ShapeCell*>& Cells() const { return _cells; }
    engine::scene::RectTransform& RectTransform() const { return Transform(); }
    engine::ui::CanvasGroup* CanvasGroup() const { return _canvasGroup; }
    const gameplay::ShapeBlock& FirstBlock() const { return ShapeModel().FirstBlock(); }

    void OnStartDragging() override;
    void OnPositionChanged(engine::Vector2 position) override;
    void OnRelease() override;
    void OnInserted(IDropContainer* fromDropContainer, IDropContainer* toDropContainer) override;
    void OnDragEnded() override;
    /// In the player's hand: nothing but the pointer moves it.
    bool IsDragged() const { return _dragged; }
    void OnContainerEnter(IDropContainer* dropContainer) override;
    void OnContainerExit(IDropContainer* dropContainer) override;
    void SetShapeIsValid(bool isValid);
    /// The panel's slide of this shape into its slot; a pick-up stops it, so the shape stays
    /// under the pointer.
    void SetRestingSlide(engine::tween::Tween slide) { _restingSlide = std::move(slide); }

    /// The id after the last "-" of a name, "(Clone)" removed; throws when it is no number.
    static int ParseShapeId(const std::string& objectName);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    /// Back under its slot or holder, where it is on screen.
    void PutBack();

    std::optional<gameplay::Shape> _shapeModel;
    std::unique_ptr<ScaleTransformer> _scaleTransformer;
    std::unique_ptr<PositionTransformer> _positionTransformer;
    std::vector<ShapeCell*> _cells;  // below this object; they leave it only when it is destroyed
    engine::ui::CanvasGroup* _canvasGroup = nullptr;
    engine::tween::Tween _restingSlide;
    bool _dragged = false;
    engine::scene::Weak<DragLayer> _dragLayer;  // where it is drawn while in the player's hand
};

}  // namespace gridlet::interaction
