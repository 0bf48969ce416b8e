/*
 * Flattens the scene into one back-to-front list of graphics. A recursive walk sorts graphics into
 * units, carrying the group alpha and raycast state down; the units are then sorted by layer and
 * order and joined. CollectDrawOrder is the same list without the group state.
 */
#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

struct Unit {
    int layer;
    int order;
    std::vector<DrawItem> items;
};

class Collector {
  public:
    std::vector<Unit> units;

    // The state is passed by value, so what one object changes reaches its subtree but not its
    // siblings. The unit is an index because NewUnit may reallocate the vector.
    void Walk(const scene::SceneObject& o, int unit, bool underCanvas, float alpha, bool blocks) {
        if (!o.ActiveSelf()) {
            return;
        }
        if (const Canvas* canvas = o.GetComponent<Canvas>()) {
            if (!canvas->Enabled()) {
                return;
            }
            // A nested canvas without override sorting keeps adding to the unit it was given.
            if (!underCanvas || canvas->OverrideSorting()) {
                unit = NewUnit(canvas->SortingLayerID(), canvas->SortingOrder());
            }
            underCanvas = true;
        }
        // Groups are read before graphics, so a group also affects graphics on its own object.
        for (const auto& component : o.Components()) {
            if (auto* group = dynamic_cast<const CanvasGroup*>(component.get());
                group != nullptr && group->Enabled()) {
                // With 0.5 from above, a group of 0.8 gives 0.4, or 0.8 when it ignores its
                // parents.
                alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
                blocks = group->IgnoreParentGroups() ? group->BlocksRaycasts()
                                                     : blocks && group->BlocksRaycasts();
            }
        }
        for (Graphic* graphic : o.GetComponents<Graphic>()) {
            if (graphic->Enabled()) {
                // Added before the children are walked, so a parent draws beneath them.
                units[unit].items.push_back({graphic, alpha, blocks});
            }
        }
        for (const auto& child : o.Children()) {
            Walk(*child, unit, underCanvas, alpha, blocks);
        }
    }

    int NewUnit(int layer, int order) {
        units.push_back({layer, order, {}});
        return static_cast<int>(units.size()) - 1;
    }
};

}  // namespace

std::vector<DrawItem> CollectDrawItems(scene::Scene& scene) {
    Collector collector;
    // If the root has an enabled canvas, that opens its own unit and this one stays empty, adding
    // nothing to the result.
    for (const auto& root : scene.Roots()) {
        // A top-level object without a canvas still gets a unit of its own, in the default place.
        const int unit = collector.NewUnit(Canvas::kDefaultSortingLayer, 0);
        collector.Walk(*root, unit, false, 1.f, true);
    }
    // Layer decides first: layer 0 with order 5 draws before layer 1 with order -3. Units were
    // created in walk order, and the stable sort keeps that order for ties.
    std::stable_sort(collector.units.begin(), collector.units.end(),
                     [](const Unit& a, const Unit& b) {
                         return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
                     });
    std::vector<DrawItem> items;
    for (Unit& u : collector.units) {
        items.insert(items.end(), u.items.begin(), u.items.end());
    }
    return items;
}

std::vector<Graphic*> CollectDrawOrder(scene::Scene& scene) {
    std::vector<Graphic*> graphics;
    for (const DrawItem& item : CollectDrawItems(scene)) {
        graphics.push_back(item.graphic);
    }
    return graphics;
}

}  // namespace engine::ui
