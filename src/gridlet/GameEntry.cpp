#include "gridlet/GameEntry.h"

#include "engine/app/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace gridlet {

using engine::Color;
using engine::scene::SceneObject;

void Start(engine::app::Application& application) {
    engine::scene::Scene& scene = application.GetEngine().GetScene();
    SceneObject* canvas = scene.CreateObject("RootCanvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();

    SceneObject* background = canvas->CreateChild("Background");
    background->Transform().Stretch();
    auto* paper = background->AddComponent<engine::ui::Image>();
    paper->SetColor(Color::Rgba(0xf6, 0xf0, 0xe1));
    paper->SetRaycastTarget(false);

    SceneObject* title = canvas->CreateChild("Title");
    title->Transform().Place({0.5f, 0.5f}, {900, 200});
    auto* label = title->AddComponent<engine::ui::TextLabel>();
    label->SetText("Gridlet");
    label->SetFontSize(150);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetColor(Color::Rgba(0x4f, 0x6b, 0x3a));
    label->SetRaycastTarget(false);
}

const std::string& WindowIconSvg() {
    // A paper tile with an L of three leaf-green blocks and one sun-yellow block.
    static const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
<rect x="2" y="2" width="60" height="60" rx="12" fill="#f6f0e1" stroke="#c9b98f" stroke-width="2"/>
<g stroke="#3f5a2c" stroke-width="1.5">
<rect x="12" y="12" width="18" height="18" rx="4" fill="#7fa35b"/>
<rect x="12" y="34" width="18" height="18" rx="4" fill="#7fa35b"/>
<rect x="34" y="34" width="18" height="18" rx="4" fill="#7fa35b"/>
<rect x="34" y="12" width="18" height="18" rx="4" fill="#f2c14e" stroke="#b08a2a"/>
</g>
</svg>)";
    return svg;
}

}  // namespace gridlet
