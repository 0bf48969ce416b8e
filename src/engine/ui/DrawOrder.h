#pragma once

#include <vector>

namespace engine::scene {
class Scene;
}

namespace engine::ui {

class Graphic;

struct DrawItem {
    Graphic* graphic;
    /// The product of the canvas groups above the graphic (its own colour alpha not included).
    float groupAlpha;
    /// False when a canvas group above lets the pointer through.
    bool blocksRaycasts;
};

/// Every graphic of active objects whose component is enabled, first drawn first: units of
/// root and override-sorting canvases ordered by sorting layer, then sorting order, then
/// hierarchy; graphics in hierarchy order (pre-order) inside a unit. Subtrees of disabled
/// canvases are left out. Objects outside any canvas draw as if under a root canvas of the
/// default layer and order 0. Graphics with a zero alpha stay in the list: they draw nothing
/// but still take the pointer, as an invisible hit target should. Hit testing walks this list
/// backwards.
std::vector<DrawItem> CollectDrawItems(scene::Scene& scene);
std::vector<Graphic*> CollectDrawOrder(scene::Scene& scene);

}  // namespace engine::ui
