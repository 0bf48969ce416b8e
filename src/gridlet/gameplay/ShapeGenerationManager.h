#pragma once

#include "gridlet/gameplay/ShapeProvider.h"
#include "gridlet/gameplay/ShapePullGenerator.h"
#include "gridlet/interaction/ShapePanel.h"

namespace gridlet::gameplay {

class IShapeGenerationManager {
  public:
    virtual ~IShapeGenerationManager() = default;
    virtual void FillRandomShapes() = 0;
};

/// Deals one new shape per panel slot, from one pull for the life of the game screen.
class ShapeGenerationManager final : public IShapeGenerationManager {
  public:
    ShapeGenerationManager(interaction::IShapePanel& shapePanel, ShapeProvider& shapeProvider,
                           ShapeFactory factory)
        : _shapePanel(shapePanel),
          _shapePullGenerator(shapeProvider.GetShapePullGenerator()),
          _factory(std::move(factory)) {}

    void FillRandomShapes() override;

  private:
    interaction::IShapePanel& _shapePanel;
    ShapePullGenerator _shapePullGenerator;
    ShapeFactory _factory;
};

}  // namespace gridlet::gameplay
