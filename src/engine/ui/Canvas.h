#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine::ui {

/// A drawing canvas: the root of a sorting unit. A canvas with no canvas above it (a root
/// canvas), or one with override sorting, is drawn as a unit of its own, placed among all units
/// of the scene by sorting layer and then sorting order (equal keys keep hierarchy order); its
/// subtree draws in hierarchy order inside it. A nested canvas without override sorting draws
/// as part of its parent's unit. Draw order decides hit order too. Disabling the component hides
/// its subtree.
class Canvas : public scene::Component {
  public:
    /// Sorting layers rank by their id: a higher id draws above.
    static constexpr int kDefaultSortingLayer = 0;

    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    int SortingLayerID() const { return _sortingLayerID; }
    void SetSortingLayerID(int id) { _sortingLayerID = id; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// No enabled canvas on any ancestor.
    bool IsRootCanvas() const;
    /// The root canvas above this one (itself when it is one).
    Canvas* RootCanvas();
    /// The window's pixel rectangle (x, y, width, height) that the root canvas covers.
    Rect PixelRect() const;

  private:
    bool _overrideSorting = false;
    int _sortingLayerID = kDefaultSortingLayer;
    int _sortingOrder = 0;
};

}  // namespace engine::ui
