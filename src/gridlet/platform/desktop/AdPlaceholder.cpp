/*
 * Draws a grey labelled strip at the height where a banner would sit, as a child of the scene's
 * root canvas. Show converts banner units to canvas units, builds the strip and remembers it
 * weakly; Hide destroys it through the same handle.
 */
#include "gridlet/platform/desktop/AdPlaceholder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextAnchor.h"
#include "gridlet/content/Build.h"

namespace gridlet::platform::desktop {

namespace {
// Above every screen and dialog.
constexpr int kSortingOrder = 1000;
}  // namespace

void AdPlaceholder::Show(int bottomOffset) {
    // Removes the previous strip first, so repeated calls move the strip instead of stacking
    // several.
    Hide();
    engine::core::Engine* engine = engine::core::Engine::CurrentOrNull();
    engine::scene::SceneObject* root =
        engine != nullptr ? engine->GetScene().FindRoot("Canvas") : nullptr;
    if (root == nullptr) {
        return;  // no interface to draw in (a test without the start scene)
    }
    // 50 banner units times 3 give a height of 150. With a bottomOffset of 20 the bottom is 60,
    // and the y passed on is 60 + 75 = 135, the strip's middle.
    const float height = kBannerHeight * kUnitsPerBannerUnit;
    const float bottom = static_cast<float>(bottomOffset) * kUnitsPerBannerUnit;
    engine::scene::SceneObject* strip = content::build::Child(
        *root, "AdBannerPlaceholder", {1080, height}, {0, bottom + height / 2}, {0.5f, 0});
    auto* canvas = strip->AddComponent<engine::ui::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortingOrder);
    content::build::AddImage(*content::build::Fill(*strip, "Background"), nullptr,
                             content::build::Hex("#3a3a3a", 0.85f));
    content::build::AddLabel(*content::build::Fill(*strip, "Label", 10),
                             "Ad banner placeholder (no ads on desktop)", 44,
                             content::build::Hex("#ffffff"), engine::ui::TextAnchor::MiddleCenter);
    _strip = strip;
}

void AdPlaceholder::Hide() {
    if (engine::scene::SceneObject* strip = _strip.Get()) {
        engine::core::Engine::Current().GetScene().Destroy(strip);
    }
    _strip = nullptr;
}

}  // namespace gridlet::platform::desktop
