/*
 * Builds the templates for a block, a board cell and the whole board. Each builder creates its
 * child objects from back to front, then adds the gameplay component to the root with pointers to
 * the children it works on. The board's component also receives the cell template, so the cells
 * themselves are not part of the board template.
 */
#include "gridlet/content/BoardTemplates.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HitArea.h"
#include "gridlet/content/Art.h"
#include "gridlet/content/Build.h"
#include "gridlet/gameplay/BoardCellContainer.h"
#include "gridlet/gameplay/BoardHintGlow.h"
#include "gridlet/gameplay/UniversalGameBoard.h"
#include "gridlet/interaction/ShapeCell.h"

namespace gridlet::content {

using engine::scene::SceneObject;
using engine::scene::Template;

Template CellViewTemplate(const std::string& name, gameplay::SpritePtr sprite) {
    // The sprite is captured by value, so the builder does not depend on the lifetime of this
    // function's argument.
    return Template::Make<interaction::ShapeCell>(name, [sprite](SceneObject& root) {
        root.Transform().Place({0.5f, 0.5f}, {kShapeBlockSize, kShapeBlockSize});
        // Created before the background so that it lies under the picture; the offset shifts it 5
        // to the right and 7 down.
        SceneObject* shadow =
            build::Child(root, "Shadow", {kShapeBlockSize, kShapeBlockSize}, {5, -7});
        auto* shadowImage = build::AddImage(*shadow, art::BlockShadow());
        SceneObject* background = build::Fill(root, "Background");
        build::AddImage(*background, sprite);
        root.AddComponent<interaction::ShapeCell>(&background->Transform(), shadowImage);
    });
}

Template BoardCellTemplate() {
    return Template::Make<gameplay::BoardCellContainer>("BoardCell", [](SceneObject& root) {
        root.Transform().Place({0.5f, 0.5f}, {100, 100});
        build::AddImage(*build::Fill(root, "EmptyCell"), art::EmptyCell());
        SceneObject* cellContainer = build::Fill(root, "CellContainer");
        SceneObject* landing = build::Fill(root, "LandingHighlight");
        // A child of its own, so that the picture can be turned through its transform while the
        // landing object around it is handled as a whole.
        SceneObject* texture = build::Fill(*landing, "TextureRectTransform");
        build::AddImage(*texture, art::LandingGhost());
        // The negative inset makes the glow larger than the cell, 3 units beyond it on each side:
        // 106 across for a cell of 100.
        SceneObject* glow = build::Fill(root, "Image", -3);
        auto* glowImage = build::AddImage(*glow, art::LineGlow());
        root.AddComponent<engine::ui::HitArea>();
        root.AddComponent<gameplay::BoardCellContainer>(gameplay::BoardCellContainer::Parts{
            &cellContainer->Transform(), landing, &texture->Transform(), glowImage});
    });
}

Template BoardTemplate() {
    return Template::Make<gameplay::UniversalGameBoard>("Board", [](SceneObject& root) {
        root.Transform().Place({0.5f, 0.5f}, {kBoardSize, kBoardSize});
        SceneObject* content = build::Fill(root, "ContentContainer");
        SceneObject* image = build::Fill(*content, "BoardImageContainer");
        build::AddSlicedImage(*image, art::BoardTray());
        // An inset of 22 on each side leaves 956 of the board's 1000 units for the cells, clear of
        // the tray's rim.
        SceneObject* cells = build::Fill(*content, "BoardCellsContainer", kBoardCellsInset);
        // Created after the cells so that the hint shows over them. It fills the whole content
        // without the inset, so its corners lie 22 units outside those of the cells' rectangle.
        SceneObject* hint = build::Fill(*content, "HintGlow");
        hint->AddComponent<gameplay::BoardHintGlow>(hint->AddComponent<engine::ui::CanvasGroup>(),
                                                    art::LandingGhost(), art::LineGlow());
        SceneObject* pool = build::Fill(*content, "DestroyPool");
        SceneObject* popups = build::Fill(*content, "ScorePopupContainer");
        // The layouts point at the transforms of the objects made above, so this has to follow
        // their creation.
        gameplay::GameBoardLayouts layouts{&root.Transform(), &content->Transform(),
                                           &image->Transform(), &cells->Transform()};
        root.AddComponent<gameplay::UniversalGameBoard>(layouts, &pool->Transform(),
                                                        &popups->Transform(), BoardCellTemplate());
    });
}

}  // namespace gridlet::content
