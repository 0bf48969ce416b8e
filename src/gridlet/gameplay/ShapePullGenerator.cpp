/*
 * Expands the weight table into a flat list of ids once, at construction, and then draws from that
 * list, so an id's chance is its weight divided by the list's length.
 */
#include "gridlet/gameplay/ShapePullGenerator.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace gridlet::gameplay {

ShapePullGenerator::ShapePullGenerator(const ShapesGenerationDescription& description) {
    for (const ShapeConfig& config : description.Shapes) {
        const std::vector<int> part = GeneratePull(config.ShapeId, config.ShapeWeight);
        _pull.insert(_pull.end(), part.begin(), part.end());
    }
}

std::vector<int> ShapePullGenerator::GeneratePull(int shapeId, int weight) {
    // Id 5 with weight 3 gives {5, 5, 5}. The guard also keeps a negative weight from becoming a
    // huge vector size.
    return weight > 0 ? std::vector<int>(weight, shapeId) : std::vector<int>{};
}

std::vector<int> ShapePullGenerator::GenerateShapes(int count) const {
    std::vector<int> result;
    if (count <= 0) {
        return result;
    }
    if (_pull.empty()) {
        throw std::logic_error(
            "The shape generation table has no positive weight: nothing to draw.");
    }
    auto& engine = engine::core::Engine::Current();
    for (int i = 0; i < count; ++i) {
        // Relies on an exclusive upper bound, since size() itself is no valid index.
        result.push_back(_pull[engine.RangeInt(0, static_cast<int>(_pull.size()))]);
    }
    return result;
}

}  // namespace gridlet::gameplay
