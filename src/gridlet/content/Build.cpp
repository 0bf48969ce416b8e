/*
 * Shared helpers that create child objects, place them and attach images, labels and buttons.
 * Child and Fill make the object, and the Add functions put components on an object and return the
 * component so the caller can go on configuring it. AddButton combines them into a complete
 * pressable control.
 */
#include "gridlet/content/Build.h"

#include <cstdlib>

namespace gridlet::content::build {

engine::Color Hex(const std::string& hex, float alpha) {
    // Only the seven-character form with a leading # is read; anything else, such as #fff, becomes
    // black. The caller's alpha still applies.
    const std::string digits = hex.size() == 7 && hex[0] == '#' ? hex.substr(1) : "000000";
    const long value = std::strtol(digits.c_str(), nullptr, 16);
    // Each channel is one byte scaled to 0..1: #5cae4c gives 92, 174 and 76, so red is about 0.36.
    return {((value >> 16) & 0xff) / 255.f, ((value >> 8) & 0xff) / 255.f, (value & 0xff) / 255.f,
            alpha};
}

engine::scene::SceneObject* Child(engine::scene::SceneObject& parent, const std::string& name,
                                  engine::Vector2 size, engine::Vector2 position,
                                  engine::Vector2 anchor) {
    engine::scene::SceneObject* child = parent.CreateChild(name);
    child->Transform().Place(anchor, size, position);
    return child;
}

engine::scene::SceneObject* Fill(engine::scene::SceneObject& parent, const std::string& name,
                                 float inset) {
    engine::scene::SceneObject* child = parent.CreateChild(name);
    child->Transform().Stretch();
    // On a stretched object the size delta is relative to the parent, and the inset counts once
    // per side: an inset of 10 makes the child 20 smaller on both axes.
    child->Transform().SetSizeDelta({-2 * inset, -2 * inset});
    return child;
}

engine::ui::Image* AddImage(engine::scene::SceneObject& object, SpritePtr sprite,
                            engine::Color color, bool raycastTarget) {
    auto* image = object.AddComponent<engine::ui::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

engine::ui::Image* AddSlicedImage(engine::scene::SceneObject& object, SpritePtr sprite,
                                  engine::Color color, bool raycastTarget) {
    engine::ui::Image* image = AddImage(object, std::move(sprite), color, raycastTarget);
    image->SetType(engine::ui::ImageType::Sliced);
    return image;
}

}  // namespace gridlet::content::build

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/content/SoundDesign.h"
#include "gridlet/platform/ZoomByTouchComponent.h"

namespace gridlet::content::build {

engine::ui::TextLabel* AddLabel(engine::scene::SceneObject& object, const std::string& text,
                                float fontSize, engine::Color color,
                                engine::ui::TextAnchor alignment) {
    auto* label = object.AddComponent<engine::ui::TextLabel>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // A label lying on a button would otherwise catch the press meant for the face below it. A
    // caller that wants a pressable label has to turn this back on.
    label->SetRaycastTarget(false);
    return label;
}

engine::ui::Button* AddButton(engine::scene::SceneObject& parent, const std::string& name,
                              engine::Vector2 size, engine::Vector2 position, SpritePtr face,
                              SpritePtr icon, float iconSize, engine::Vector2 anchor) {
    engine::scene::SceneObject* object = Child(parent, name, size, position, anchor);
    // The face alone is a raycast target; the icon below keeps AddImage's default of false, so a
    // press on the icon lands on the face.
    auto* image = AddImage(*object, std::move(face), {1, 1, 1, 1}, true);
    image->SetType(engine::ui::ImageType::Sliced);
    // A null icon adds no child, which lets callers lay out their own content on the face.
    if (icon) {
        AddImage(*Child(*object, "Icon", {iconSize, iconSize}, {0, 4}), std::move(icon));
    }
    object->AddComponent<platform::ZoomByTouchComponent>();
    auto* button = object->AddComponent<engine::ui::Button>();
    AddClickSound(*object);
    return button;
}

engine::ui::TextLabel* FitNumber(engine::ui::TextLabel* label) {
    return FitLine(label);
}

engine::ui::TextLabel* FitLine(engine::ui::TextLabel* label) {
    // Wrapping has to be off for the shrinking to work on one line; with it on, long text could
    // break into a second line instead. The label is returned so the call can wrap AddLabel.
    label->SetWordWrapping(false);
    label->SetShrinkToFit(true);
    return label;
}

}  // namespace gridlet::content::build
