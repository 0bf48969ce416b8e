/*
 * Runs the view side of a shape's drag: the drag code calls in, and position and scale
 * transformers do the moving and zooming. Init must come before any of the drag methods, since it
 * builds the model and both transformers. A drag starts with OnStartDragging, which may lift the
 * shape to a drag layer, and ends with OnRelease, which sends it home, or OnDragEnded, which
 * leaves its place and size alone.
 */
#include "gridlet/interaction/ShapeComponent.h"

#include "gridlet/interaction/DragLayer.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TweenShortcuts.h"

namespace gridlet::interaction {

namespace {
constexpr float kZoomDuration = 0.3f;
}

// "Shape-7(Clone)(Clone)" loses both suffixes and gives 7. A name without a dash is read whole, so
// "12" gives 12, while "Shape-" and "Shape-7b" throw.
int ShapeComponent::ParseShapeId(const std::string& objectName) {
    std::string name = objectName;
    const std::string clone = "(Clone)";
    for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone)) {
        name.erase(at, clone.size());
    }
    const std::string last =
        name.substr(name.rfind('-') == std::string::npos ? 0 : name.rfind('-') + 1);
    int id = 0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), id);
    if (last.empty() || error != std::errc{} || end != last.data() + last.size()) {
        throw std::invalid_argument("Shape view '" + objectName +
                                    "' must be named like Shape-7: the id is missing.");
    }
    return id;
}

void ShapeComponent::Awake() {
    _cells = GetObject().GetComponentsInChildren<ShapeCell>();
    _canvasGroup = GetObject().GetComponent<engine::ui::CanvasGroup>();
}

// The name is parsed first, so a bad one throws before the model or the transformers are built.
void ShapeComponent::Init(engine::Vector2 boardCellSize) {
    ShapeID = ParseShapeId(GetObject().Name());
    _shapeModel.emplace(GenerateShapeModel());
    _scaleTransformer = std::make_unique<ScaleTransformer>(Transform(), boardCellSize * 5);
    _positionTransformer = std::make_unique<PositionTransformer>(Transform());
}

// Each cell must run Init before its row and column are read; until then both are 0.
gameplay::Shape ShapeComponent::GenerateShapeModel() {
    std::vector<gameplay::ShapeBlock> blocks;
    for (ShapeCell* cell : GetObject().GetComponentsInChildren<ShapeCell>()) {
        cell->Init();
        blocks.emplace_back(&cell->RectTransform(), cell->Row, cell->Column);
    }
    return gameplay::Shape(std::move(blocks));
}

const gameplay::Shape& ShapeComponent::ShapeModel() const {
    if (!_shapeModel) {
        throw std::logic_error("Shape view '" + GetObject().Name() + "' is used before Init.");
    }
    return *_shapeModel;
}

void ShapeComponent::OnStartDragging() {
    _dragged = true;
    // Every slide of the shape (into its slot, back after a refused drop, into the holder)
    // ends here: from now on the shape follows the pointer.
    engine::tween::KillAll(&Transform());
    _restingSlide.Kill();
    // Without a layer above, the shape is dragged under its present parent. The layer is
    // remembered so that the one that lifted the shape also puts it back.
    if (DragLayer* layer = DragLayer::Above(GetObject())) {
        layer->Lift(*this);
        _dragLayer = layer;
    }
    _scaleTransformer->ZoomInToDraggableSize(kZoomDuration);
    _positionTransformer->AddBottomYOffset(ShapeID);
}

void ShapeComponent::OnPositionChanged(engine::Vector2 position) {
    _positionTransformer->OnPointerMove(position);
}

// The shape leaves the drag layer before the slide to 0, 0 begins, so the slide does not start
// under the wrong parent.
void ShapeComponent::OnRelease() {
    _dragged = false;
    PutBack();
    _positionTransformer->MoveTo({0, 0}, kZoomDuration);
    _scaleTransformer->ZoomOutToInitial(kZoomDuration);
}

void ShapeComponent::OnInserted(IDropContainer*, IDropContainer* toDropContainer) {
    _scaleTransformer->Zoom(toDropContainer->GetShapeContainerSize(), kZoomDuration);
}

void ShapeComponent::OnContainerEnter(IDropContainer* dropContainer) {
    _scaleTransformer->Zoom(dropContainer->GetShapeContainerSize(), kZoomDuration);
}

void ShapeComponent::OnContainerExit(IDropContainer*) {
    _scaleTransformer->ZoomInToDraggableSize(kZoomDuration);
}

// An invalid shape fades to 0.3 opacity over one second; without a canvas group nothing changes.
void ShapeComponent::SetShapeIsValid(bool isValid) {
    if (_canvasGroup != nullptr) {
        engine::ui::DOFade(_canvasGroup, isValid ? 1.f : 0.3f, 1.f);
    }
}

void ShapeComponent::OnDragEnded() {
    _dragged = false;
    PutBack();
}

// Forgetting the layer makes a second call harmless, as when OnDragEnded and OnRelease both run.
void ShapeComponent::PutBack() {
    if (DragLayer* layer = _dragLayer.Get()) {
        layer->PutBack(*this);
    }
    _dragLayer = nullptr;
}

// The fades run on the canvas group, not the transform, so they are ended separately here.
void ShapeComponent::OnDestroy() {
    _scaleTransformer.reset();
    _positionTransformer.reset();
    if (_canvasGroup != nullptr) {
        engine::tween::KillAll(_canvasGroup);
    }
}

}  // namespace gridlet::interaction
