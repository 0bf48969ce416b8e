#pragma once

#include <vector>

namespace gridlet::gameplay {

struct ShapeConfig {
    int ShapeId = 0;
    int ShapeWeight = 0;
};

struct ShapesGenerationDescription {
    std::vector<ShapeConfig> Shapes;
};

/// Draws shape ids by weight: every id stands in the pull as often as its weight, and a draw
/// picks one element uniformly (with replacement).
class ShapePullGenerator {
  public:
    explicit ShapePullGenerator(const ShapesGenerationDescription& description);

    static std::vector<int> GeneratePull(int shapeId, int weight);
    /// Uses the engine's random generator. Throws when the pull is empty and count > 0.
    std::vector<int> GenerateShapes(int count) const;
    const std::vector<int>& Pull() const { return _pull; }

  private:
    std::vector<int> _pull;
};

}  // namespace gridlet::gameplay
