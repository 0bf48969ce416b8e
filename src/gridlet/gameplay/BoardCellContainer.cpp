/*
 * Runs one board square: its two highlights, and the arrival and removal of the cell view inside
 * it. Install sets the row and column and creates the highlight controller, so landing-highlight
 * calls made before it are ignored. Whether the square is filled is read from the children of the
 * cell container and not from a flag, so DestroyCell frees the square only when its tween moves
 * the view to the destruction pool.
 */
#include "gridlet/gameplay/BoardCellContainer.h"

#include "engine/scene/Scene.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Graphic.h"
#include "gridlet/interaction/ShapeCell.h"

namespace gridlet::gameplay {

void BoardCellHighlightController::Show(engine::Quaternion textureRotation) {
    // Turned before it is activated, so the highlight never appears with the rotation of an
    // earlier block.
    if (_textureRectTransform != nullptr) {
        _textureRectTransform->SetLocalRotation(textureRotation);
    }
    if (_landingHighlight != nullptr) {
        _landingHighlight->SetActive(true);
    }
}

void BoardCellHighlightController::Hide() {
    if (_landingHighlight != nullptr) {
        _landingHighlight->SetActive(false);
    }
}

void BoardCellContainer::Install(int rowId, int columnId) {
    Row = rowId;
    Column = columnId;
    _highlightController = std::make_unique<BoardCellHighlightController>(
        _parts.landingHighlight, _parts.textureRectTransform);
    // Both highlights are switched off here, whatever state the template left them in.
    _highlightController->Hide();
    RemoveHighlightBlock();
}

void BoardCellContainer::SetHighlightEmptyContainer(engine::Quaternion textureRotation) {
    if (_highlightController) {
        _highlightController->Show(textureRotation);
    }
}

void BoardCellContainer::RemoveEmptyContainerHighlight() {
    if (_highlightController) {
        _highlightController->Hide();
    }
}

void BoardCellContainer::HighlightBlock() {
    if (_parts.image != nullptr) {
        _parts.image->SetEnabled(true);
    }
}

void BoardCellContainer::RemoveHighlightBlock() {
    if (_parts.image != nullptr) {
        _parts.image->SetEnabled(false);
    }
}

bool BoardCellContainer::IsBlockHighlighted() const {
    return _parts.image != nullptr && _parts.image->Enabled();
}

bool BoardCellContainer::IsLandingHighlighted() const {
    return _parts.landingHighlight != nullptr && _parts.landingHighlight->ActiveSelf();
}

}  // namespace gridlet::gameplay

namespace gridlet::gameplay {

void BoardCellContainer::PlaceToContainer(interaction::ShapeCell& shapeCell, float duration) {
    // The cell container is a required part, unlike the highlight parts, which may be absent.
    shapeCell.PlayPlaceToBoardAnimation(*_parts.cellContainer, duration);
}

void BoardCellContainer::DestroyCell(engine::scene::RectTransform& destructionPool) {
    auto* cell = _parts.cellContainer->GetObject().GetComponentInChildren<interaction::ShapeCell>();
    // A cell on a full row and a full column is asked twice in one pass; it shrinks once.
    if (cell == nullptr || _clearing == cell) {
        return;
    }
    // Only this view is remembered, so a different one placed here later still gets its own
    // shrink.
    _clearing = cell;
    engine::scene::RectTransform* cellTransform = &cell->RectTransform();
    engine::scene::RectTransform* pool = &destructionPool;
    const engine::scene::Weak<interaction::ShapeCell> shrinking(cell);
    // The cell leaves the container only when the shrink starts, on the next tween update; its
    // placing motion (towards local zero, the pool's centre once re-parented) ends there too.
    engine::tween::DOScale(*cellTransform, {0, 0, 0}, 0.3f)
        .OnStart([cellTransform, pool, shrinking] {
            if (interaction::ShapeCell* c = shrinking.Get()) {
                c->StopPlacement();
            }
            // From here the container has no child for this view and IsFilled can turn false,
            // while the rest of the 0.3 second shrink plays in the pool.
            cellTransform->SetParent(&pool->GetObject(), true);
        })
        .OnComplete(
            [cellTransform] { cellTransform->GetScene().Destroy(&cellTransform->GetObject()); });
}

}  // namespace gridlet::gameplay
