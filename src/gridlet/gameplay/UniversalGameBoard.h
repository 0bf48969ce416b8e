/*
 * Declares the board component and the helper that generates its cells. The board keeps the
 * rectangles and the cell template it was constructed with, and Layout hands them to a new helper
 * whose list then serves the cell queries. Until that call there is no helper, which is what
 * IsLaidOut reports. The rectangles are held as plain pointers and dereferenced unchecked, so the
 * ones in use must be set and outlive the board.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/gameplay/BoardInterfaces.h"

namespace gridlet::gameplay {

/// The rectangles of the board view, set by the template.
struct GameBoardLayouts {
    engine::scene::RectTransform* RootContainer = nullptr;
    engine::scene::RectTransform* ContentContainer = nullptr;  // the outer rectangle, for slides
    engine::scene::RectTransform* BoardImageContainer = nullptr;
    engine::scene::RectTransform* BoardCellsContainer = nullptr;  // where the cells are laid out
};

/// Lays the 81 cell containers out in row-major order.
class BoardCellContainersLayout {
  public:
    // The gameplay:: qualifier is needed: inside its own initializer the bare name would mean this
    // member, not the namespace constant.
    static constexpr int TOTAL_ROWS = gameplay::TOTAL_ROWS;
    static constexpr int TOTAL_COLUMNS = gameplay::TOTAL_COLUMNS;

    struct CellSize {
        float width, height, gapX, gapY;
    };

    BoardCellContainersLayout(GameBoardLayouts layouts,
                              const engine::scene::Template& containerTemplate)
        : _gameBoardLayouts(layouts), _containerTemplate(containerTemplate) {}

    static CellSize CalculateCellSize(float width, float height);
    void GenerateBoard();

    // Filled by GenerateBoard, row after row. The list does not own the containers; they belong to
    // the scene objects created under the cells rectangle.
    std::vector<BoardCellContainer*> GeneratedBoard;
    // Cell height without the gap, in the cells rectangle's units; 0 until GenerateBoard has run.
    float BlockHeight = 0;

  private:
    GameBoardLayouts _gameBoardLayouts;
    // Held by reference, so the template must outlive this object. The board passes its own
    // member, which lives as long as the helper it owns.
    const engine::scene::Template& _containerTemplate;
};

class UniversalGameBoard final : public engine::scene::Component,
                                 public IGameBoard,
                                 public IBoardCellSizeProvider {
  public:
    UniversalGameBoard(GameBoardLayouts layouts, engine::scene::RectTransform* destroyPool,
                       engine::scene::RectTransform* scorePopupContainer,
                       engine::scene::Template containerTemplate)
        : _gameBoardLayouts(layouts),
          _destroyPool(destroyPool),
          _scorePopupContainer(scorePopupContainer),
          _containerTemplate(std::move(containerTemplate)) {}

    // Gives the outer content rectangle, not the one the cells are laid out in; position tests use
    // the latter.
    engine::scene::RectTransform& RectTransform() override {
        return *_gameBoardLayouts.ContentContainer;
    }
    const std::vector<BoardCellContainer*>& CellContainers() const override;
    engine::scene::RectTransform& DestroyPool() override { return *_destroyPool; }
    engine::scene::RectTransform& ScorePopupContainer() override { return *_scorePopupContainer; }
    void Layout() override;
    bool ContainsPosition(engine::Vector2 worldPosition) const override;
    engine::Vector2 GetCellSize() const override;
    bool IsLaidOut() const { return _boardCellContainersLayout != nullptr; }

  private:
    GameBoardLayouts _gameBoardLayouts;
    engine::scene::RectTransform* _destroyPool;
    engine::scene::RectTransform* _scorePopupContainer;
    engine::scene::Template _containerTemplate;
    // Null until the first Layout, and replaced by each later one, so a reference obtained from
    // CellContainers must not be kept across a Layout call.
    std::unique_ptr<BoardCellContainersLayout> _boardCellContainersLayout;
};

}  // namespace gridlet::gameplay
