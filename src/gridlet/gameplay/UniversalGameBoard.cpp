/*
 * Builds the grid of board cells and answers questions about its geometry. Layout creates a fresh
 * layout helper, which instantiates one container per row and column under the cells rectangle and
 * records them in a flat list. CellContainers and GetCellSize read that list, so calling either
 * before Layout throws std::logic_error. ContainsPosition needs only the cells rectangle and does
 * not depend on Layout.
 */
#include "gridlet/gameplay/UniversalGameBoard.h"

#include <stdexcept>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/HitArea.h"

namespace gridlet::gameplay {

// Each gap is 0.6% of its side, and nine cells share what ten gaps leave: one before each cell and
// one after the last. A width of 900 gives gaps of 5.4 and cells of (900 - 54) / 9 = 94.
BoardCellContainersLayout::CellSize BoardCellContainersLayout::CalculateCellSize(float width,
                                                                                 float height) {
    const float gx = 0.006f * width;
    const float gy = 0.006f * height;
    return {(width - 10 * gx) / 9, (height - 10 * gy) / 9, gx, gy};
}

void BoardCellContainersLayout::GenerateBoard() {
    engine::scene::RectTransform& cells = *_gameBoardLayouts.BoardCellsContainer;
    const engine::Rect rect = cells.GetRect();
    const CellSize size = CalculateCellSize(rect.width, rect.height);
    BlockHeight = size.height;
    auto& scene = cells.GetScene();
    for (int r = 0; r < TOTAL_ROWS; ++r) {
        std::vector<BoardCellContainer*> row;
        for (int c = 0; c < TOTAL_COLUMNS; ++c) {
            engine::scene::SceneObject* object =
                _containerTemplate.Instantiate(scene, &cells.GetObject());
            object->SetName(std::to_string(r) + "-" + std::to_string(c));
            engine::scene::RectTransform& t = object->Transform();
            t.SetLocalScale({1, 1, 1});
            t.SetSize({size.width, size.height});
            // Positions are cell centres, hence the half sizes. With a width of 900, column 0 sits
            // at xMin + 5.4 + 47 and each further column 99.4 to the right. Rows are subtracted
            // from yMax, so row 0 is at the top.
            t.SetLocalPosition(
                {rect.xMin + size.gapX + size.width / 2 + c * (size.width + size.gapX),
                 rect.yMax() - size.gapY - size.height / 2 - r * (size.height + size.gapY), 0});
            // The hit areas of neighbouring cells tile the grid without gaps.
            if (auto* hit = object->GetComponent<engine::ui::HitArea>()) {
                hit->SetSize({size.width + size.gapX, size.height + size.gapY});
            }
            auto* container = object->GetComponent<BoardCellContainer>();
            // The hit area above is optional, but the container is not: without it the flat list
            // would have a hole and later indices would shift.
            if (container == nullptr) {
                throw std::logic_error("The board cell template has no BoardCellContainer.");
            }
            container->Install(r, c);
            row.push_back(container);
        }
        // Appending whole rows keeps the cell at (r, c) at index r * TOTAL_COLUMNS + c; with nine
        // columns, row 2, column 3 is index 21.
        GeneratedBoard.insert(GeneratedBoard.end(), row.begin(), row.end());
    }
}

const std::vector<BoardCellContainer*>& UniversalGameBoard::CellContainers() const {
    if (!_boardCellContainersLayout) {
        throw std::logic_error("Layout cells grid before get cell size!");
    }
    return _boardCellContainersLayout->GeneratedBoard;
}

void UniversalGameBoard::Layout() {
    _boardCellContainersLayout =
        std::make_unique<BoardCellContainersLayout>(_gameBoardLayouts, _containerTemplate);
    _boardCellContainersLayout->GenerateBoard();
}

bool UniversalGameBoard::ContainsPosition(engine::Vector2 worldPosition) const {
    const engine::scene::RectTransform& cells = *_gameBoardLayouts.BoardCellsContainer;
    // GetRect is in the container's own space, so the world point is converted first. The gaps
    // between cells count as inside.
    return cells.GetRect().Contains(cells.WorldToLocal(worldPosition));
}

engine::Vector2 UniversalGameBoard::GetCellSize() const {
    if (!_boardCellContainersLayout || _boardCellContainersLayout->GeneratedBoard.empty()) {
        throw std::logic_error("Layout cells grid before get cell size!");
    }
    // The cells are all given the same size, so the first one stands for them. The result is in
    // the cell's own layout units and leaves the gaps out.
    return _boardCellContainersLayout->GeneratedBoard.front()->Transform().GetRect().size();
}

}  // namespace gridlet::gameplay
