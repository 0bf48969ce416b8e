/*
 * Draws one id per panel slot, turns each into a template and hands the whole list to the panel.
 */
#include "gridlet/gameplay/ShapeGenerationManager.h"

namespace gridlet::gameplay {

void ShapeGenerationManager::FillRandomShapes() {
    std::vector<const engine::scene::Template*> templates;
    for (int id : _shapePullGenerator.GenerateShapes(_shapePanel.ContainersCount())) {
        templates.push_back(_factory(id));
    }
    _shapePanel.SetShapes(templates);
}

}  // namespace gridlet::gameplay
