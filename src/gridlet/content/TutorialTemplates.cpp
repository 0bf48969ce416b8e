#include "gridlet/content/TutorialTemplates.h"

#include "engine/ui/Canvas.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/tutorials/TutorialOverlayComponent.h"

namespace gridlet::content {

using engine::scene::SceneObject;
using engine::scene::Template;

namespace {

// The overlay draws above the game; the raised board and shape take the orders above it.
constexpr int kOverlaySortingOrder = 1;
constexpr int kHandSortingOrder = 10;
// The picture's fingertip, as a pivot: the hand points exactly at where it is put.
constexpr engine::Vector2 kFingertip{41.f / 120.f, 1.f - 4.f / 150.f};

}  // namespace

Template TutorialOverlayTemplate() {
    return Template::Make<tutorials::TutorialOverlayComponent>(
        "TutorialOverlay", [](SceneObject& root) {
            root.Transform().Stretch();
            auto* canvas = root.AddComponent<engine::ui::Canvas>();
            canvas->SetOverrideSorting(true);
            canvas->SetSortingOrder(kOverlaySortingOrder);
            // Takes the presses that fall beside what the hint raises.
            auto* background = build::AddImage(*build::Fill(root, "Background"), nullptr,
                                               build::Hex("#1d1810"), true);
            SceneObject* hand = build::Child(root, "HandRectTransform", {168, 210});
            hand->Transform().SetPivot(kFingertip);
            SceneObject* handObject = build::Fill(*hand, "HandImage");
            auto* handImage = build::AddImage(*handObject, art::Hand());
            auto* handCanvas = handObject->AddComponent<engine::ui::Canvas>();
            handCanvas->SetOverrideSorting(true);
            handCanvas->SetSortingOrder(kHandSortingOrder);
            root.AddComponent<tutorials::TutorialOverlayComponent>(
                tutorials::TutorialOverlayComponent::Parts{background, &hand->Transform(),
                                                           handImage, 0.4f});
        });
}

}  // namespace gridlet::content
