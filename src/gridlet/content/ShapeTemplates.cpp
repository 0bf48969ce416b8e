/*
 * Turns the shape table into templates, one per definition in table order. The sprite is looked up
 * when a template is made, while the objects are built later, each time the stored function runs
 * on a new root. That function measures the shape's box from its blocks, then places one cell per
 * block around the box's centre.
 */
#include "gridlet/content/ShapeTemplates.h"

#include <algorithm>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "gridlet/content/BoardTemplates.h"
#include "gridlet/content/Build.h"
#include "gridlet/interaction/ShapeComponent.h"

namespace gridlet::content {

using engine::scene::SceneObject;
using engine::scene::Template;

Template ShapeTemplate(const ShapeDefinition& shape, const gameplay::CellSprites& sprites) {
    const gameplay::SpritePtr sprite = gameplay::CellSpriteProvider::Lookup(sprites, shape.id);
    // Shape and sprite are captured by value, so the template does not depend on the caller's
    // references staying alive.
    return Template::Make<interaction::ShapeComponent>(
        "Shape-" + std::to_string(shape.id), [shape, sprite](SceneObject& root) {
            const float side = 5 * kShapeBlockSize;
            root.Transform().Place({0.5f, 0.5f}, {side, side});
            root.Transform().SetLocalScale({kShapeRestScale, kShapeRestScale, 1});
            root.AddComponent<engine::ui::CanvasGroup>();
            // An invisible target over the whole 5 × 5 grid, so a shape is easy to pick up.
            build::AddImage(root, nullptr, {1, 1, 1, 0}, true);
            int rows = 0;
            int columns = 0;
            for (auto [r, c] : shape.blocks) {
                rows = std::max(rows, r + 1);
                columns = std::max(columns, c + 1);
            }
            // Blocks sit on the grid, the shape's box centred in it.
            for (auto [r, c] : shape.blocks) {
                const std::string name = std::to_string(r) + "-" + std::to_string(c);
                SceneObject* cell =
                    CellViewTemplate(name, sprite).Instantiate(root.GetScene(), &root);
                cell->SetName(name);
                // Subtracting half the box centres it, and the minus sign puts row 0 on top. With
                // 2 rows and 3 columns, block (0, 0) lands at (-1, 0.5) block sizes.
                cell->Transform().SetAnchoredPosition({(c - (columns - 1) / 2.f) * kShapeBlockSize,
                                                       -(r - (rows - 1) / 2.f) * kShapeBlockSize});
            }
            root.AddComponent<interaction::ShapeComponent>();
        });
}

std::vector<Template> ShapeTemplates(const gameplay::CellSprites& sprites) {
    std::vector<Template> templates;
    for (const ShapeDefinition& shape : ShapeTable()) {
        templates.push_back(ShapeTemplate(shape, sprites));
    }
    return templates;
}

}  // namespace gridlet::content
