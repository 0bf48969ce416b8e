/*
 * Builds the template of the new best score banner. The builder function makes the shaded
 * background first and the content group after it, then adds the screen component to the root,
 * handing it the background, its material and the transforms of the content and the sun. The
 * picture starts out blank, because the band's level is zero.
 */
#include "gridlet/content/BannerTemplates.h"

#include <memory>

#include "engine/ui/Material.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/common/Translate.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/screens/InGameBestScore.h"

namespace gridlet::content {

using engine::scene::SceneObject;
using engine::scene::Template;

namespace {

// The content's centre, a little above the middle so that it sits over the board.
constexpr engine::Vector2 kContentCentre{0, 100};

std::shared_ptr<engine::ui::Material> BandMaterial() {
    auto material = std::make_shared<engine::ui::Material>("UI/VerticalBand");
    // Set from the start: the band shows nothing until the banner raises the level.
    material->SetFloat("_VerticalShadow", 0);
    material->SetFloat("_MinShaderAlpha", 0);
    material->SetFloat("_InterpolationSize", 0);
    return material;
}

}  // namespace

Template InGameBestScoreTemplate() {
    return Template::Make<screens::InGameBestScoreScreen>("InGameBestScore", [](SceneObject& root) {
        root.Transform().Stretch();
        // Made inside the builder, so each run has a band level of its own. The same handle goes
        // to the background and to the screen component, which must refer to one material for a
        // change of level to show.
        auto material = BandMaterial();
        auto* background = build::AddImage(*build::Fill(root, "Background"), nullptr,
                                           build::Hex("#1c2616", 0.85f));
        background->SetMaterial(material);

        SceneObject* content = build::Child(root, "Content", {900, 700}, kContentCentre);
        // Added before the trophy so that it lies behind it. The two are siblings, so turning the
        // sun leaves the trophy upright.
        SceneObject* sun = build::Child(*content, "SunImage", {500, 500}, {0, 110});
        build::AddImage(*sun, art::Sun());
        build::AddImage(*build::Child(*content, "Trophy", {240, 240}, {0, 120}), art::TrophyIcon());
        auto* label = build::FitLine(build::AddLabel(
            *build::Child(*content, "NewBest", {880, 150}, {0, -235}), Tr("New best!"), 120,
            build::Hex("#ffffff"), engine::ui::TextAnchor::MiddleCenter));
        // Warm gold, lighter at the top.
        label->SetEnableVertexGradient(true);
        label->SetColorGradient(
            engine::ui::VertexGradient(build::Hex("#ffe9a3"), build::Hex("#ffe9a3"),
                                       build::Hex("#f2a93b"), build::Hex("#f2a93b")));

        // Comes last because its parts point at objects that have to exist by then.
        root.AddComponent<screens::InGameBestScoreScreen>(screens::InGameBestScoreScreen::Parts{
            background, material, &content->Transform(), &sun->Transform()});
    });
}

}  // namespace gridlet::content
