#include "gridlet/content/PopupTemplates.h"

#include <vector>

#include "engine/ui/TextLabel.h"
#include "gridlet/content/Build.h"
#include "gridlet/interaction/ComboPopup.h"

namespace gridlet::content {

using engine::scene::SceneObject;
using engine::scene::Template;
using interaction::PopupGradient;

namespace {

PopupGradient Pair(const char* top, const char* bottom) {
    return PopupGradient(build::Hex(top), build::Hex(bottom));
}

// Saturated, lighter at the top and deep at the bottom, so that the numbers stand out on the
// paper board and on the cells.
std::vector<PopupGradient> ComboGradients() {
    return {
        Pair("#ffb938", "#d8621b"),  // sunflower
        Pair("#ff7f66", "#c8302c"),  // coral
        Pair("#86cc55", "#3b7d22"),  // leaf
        Pair("#5bb6ff", "#1f5ec2"),  // sky
        Pair("#c98bff", "#7433b5"),  // plum
    };
}

// Plain points in the theme's ink.
PopupGradient NonComboGradient() {
    return Pair("#9c7a55", "#5b4a3a");
}

engine::ui::TextLabel* GradientLabel(SceneObject& root, const char* name, engine::Vector2 size,
                                     engine::Vector2 position, float fontSize) {
    // White under the gradient: the gradient multiplies the colour.
    auto* label = build::AddLabel(*build::Child(root, name, size, position), "", fontSize,
                                  build::Hex("#ffffff"), engine::ui::TextAnchor::MiddleCenter);
    build::FitLine(label);
    label->SetEnableVertexGradient(true);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

Template PopupScoreTemplate() {
    return Template::Make<interaction::PopupScoreComponent>("PopupScore", [](SceneObject& root) {
        root.Transform().Place({0.5f, 0.5f}, {640, 300});
        auto* text = GradientLabel(root, "Text", {640, 110}, {0, 70}, 84);
        auto* score = GradientLabel(root, "Score", {640, 160}, {0, -50}, 136);
        root.AddComponent<interaction::PopupScoreComponent>(interaction::PopupScoreComponent::Parts{
            text, score, &root.Transform(), ComboGradients(), NonComboGradient()});
    });
}

}  // namespace gridlet::content
