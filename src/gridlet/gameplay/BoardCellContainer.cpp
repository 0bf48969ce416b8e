#include "gridlet/gameplay/BoardCellContainer.h"

#include "engine/ui/Graphic.h"

namespace gridlet::gameplay {

void BoardCellHighlightController::Show(engine::Quaternion textureRotation) {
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
    _highlightController =
        std::make_unique<BoardCellHighlightController>(_parts.landingHighlight, _parts.textureRectTransform);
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

bool BoardCellContainer::IsBlockHighlighted() const { return _parts.image != nullptr && _parts.image->Enabled(); }

bool BoardCellContainer::IsLandingHighlighted() const {
    return _parts.landingHighlight != nullptr && _parts.landingHighlight->ActiveSelf();
}

}  // namespace gridlet::gameplay
