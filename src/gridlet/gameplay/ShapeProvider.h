#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "gridlet/gameplay/ShapePullGenerator.h"

namespace gridlet::gameplay {

/// A shape id → its shape view template (null when there is none).
using ShapeFactory = std::function<const engine::scene::Template*(int)>;

/// The shape view templates and the generation table of a game screen.
class ShapeProvider final : public engine::scene::Component {
  public:
    ShapeProvider(std::vector<engine::scene::Template> shapes,
                  ShapesGenerationDescription description)
        : _shapes(std::move(shapes)), _shapesGenerationDescription(std::move(description)) {}

    /// A fresh generator on every call.
    ShapePullGenerator GetShapePullGenerator() const {
        return ShapePullGenerator(_shapesGenerationDescription);
    }
    /// The first template whose name ends in "-<id>"; throws when a name has no number there.
    const engine::scene::Template* GetShape(int id) const;

  private:
    std::vector<engine::scene::Template> _shapes;
    ShapesGenerationDescription _shapesGenerationDescription;
};

}  // namespace gridlet::gameplay
