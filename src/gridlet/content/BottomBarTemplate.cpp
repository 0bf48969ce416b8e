/*
 * Builds the bottom bar: a panel stretched over the bar, three shape slots on its left and a shape
 * holder on its right. The panel is built first because the holder becomes its child and so moves
 * with it. Both place their parts from the bar's centre, using the sizes in the header, so the two
 * sides have to be kept from overlapping by hand.
 */
#include "gridlet/content/BottomBarTemplate.h"

#include "engine/ui/CanvasGroup.h"
#include "gridlet/content/Art.h"
#include "gridlet/content/Build.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"

namespace gridlet::content {

using engine::scene::SceneObject;

namespace {

// The panel spans the bar (its layout node slides with the game screen); the slots sit on the
// left and the holder, carried along, on the right.
SceneObject* BuildPanel(SceneObject& bar) {
    SceneObject* panel = build::Fill(bar, "ShapePanel");
    // Positions are centres measured from the middle of the bar: -520 + 125 + 10 = -385, so the
    // slots sit at -385, -135 and 115 and the last one ends at 240.
    const float firstSlot = -kBottomBarWidth / 2 + kSlotSize / 2 + 10;
    std::vector<interaction::ShapeContainer*> slots;
    for (int i = 0; i < 3; ++i) {
        SceneObject* slot = build::Child(*panel, "ShapeContainer" + std::to_string(i),
                                         {kSlotSize, kSlotSize}, {firstSlot + i * kSlotSize, 0});
        slots.push_back(slot->AddComponent<interaction::ShapeContainer>());
    }
    panel->AddComponent<interaction::ShapePanel>(slots);
    return panel;
}

SceneObject* BuildHolder(SceneObject& bar) {
    // Mirrors the left margin: 520 - 125 - 10 = 385, so the holder starts at 260, 20 past the last
    // slot.
    const float x = kBottomBarWidth / 2 - kHolderSize / 2 - 10;
    SceneObject* holder = build::Child(bar, "ShapeHolder", {kHolderSize, kHolderSize}, {x, 0});
    SceneObject* background = build::Fill(*holder, "SafeBoxBackground");
    SceneObject* inactive = build::Fill(*background, "Inactive");
    build::AddImage(*inactive, art::HolderEmpty());
    auto* inactiveGroup = inactive->AddComponent<engine::ui::CanvasGroup>();
    SceneObject* active = build::Fill(*background, "Active");
    build::AddImage(*active, art::HolderOccupied());
    auto* activeGroup = active->AddComponent<engine::ui::CanvasGroup>();
    // The holder starts out empty, so the occupied look is transparent while the empty one keeps
    // its alpha.
    activeGroup->SetAlpha(0);
    auto* frame = background->AddComponent<interaction::ShapeHolderBackground>(
        activeGroup, inactiveGroup, 1.06f);
    SceneObject* area =
        build::Child(*holder, "ShapeContainer", {kHolderShapeArea, kHolderShapeArea});
    holder->AddComponent<interaction::ShapeHolder>(&area->Transform(), frame);
    return holder;
}

}  // namespace

engine::scene::Template BottomBarTemplate() {
    return engine::scene::Template::Plain("BottomBar", [](SceneObject& root) {
        root.Transform().Place({0.5f, 0.5f}, {kBottomBarWidth, kBottomBarHeight});
        BuildHolder(*BuildPanel(root));
    });
}

}  // namespace gridlet::content
