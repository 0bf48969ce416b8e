#pragma once

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextAnchor.h"
#include "gridlet/content/CellArt.h"

/// Small helpers the template builders share.
namespace gridlet::content::build {

engine::Color Hex(const std::string& hex, float alpha = 1);

/// A child placed at one anchor point of its parent with a fixed size.
engine::scene::SceneObject* Child(engine::scene::SceneObject& parent, const std::string& name,
                                  engine::Vector2 size, engine::Vector2 position = {},
                                  engine::Vector2 anchor = {0.5f, 0.5f});
/// A child filling its parent, less `inset` on every side.
engine::scene::SceneObject* Fill(engine::scene::SceneObject& parent, const std::string& name,
                                 float inset = 0);

/// Images are not raycast targets unless asked: only what the player touches should catch it.
engine::ui::Image* AddImage(engine::scene::SceneObject& object, SpritePtr sprite,
                            engine::Color color = {1, 1, 1, 1}, bool raycastTarget = false);
engine::ui::Image* AddSlicedImage(engine::scene::SceneObject& object, SpritePtr sprite,
                                  engine::Color color = {1, 1, 1, 1}, bool raycastTarget = false);

}  // namespace gridlet::content::build

namespace engine::ui {
class Button;
class TextLabel;
}  // namespace engine::ui

namespace gridlet::content::build {

/// A label in the theme's rounded font.
engine::ui::TextLabel* AddLabel(engine::scene::SceneObject& object, const std::string& text,
                                float fontSize, engine::Color color,
                                engine::ui::TextAnchor alignment);
/// A number label: one line, shrinking to fit its rectangle rather than wrapping.
engine::ui::TextLabel* FitNumber(engine::ui::TextLabel* label);

/// One line that shrinks to its rectangle's width: a translation may be longer than the English.
engine::ui::TextLabel* FitLine(engine::ui::TextLabel* label);
/// A button that looks pressable: a face (the raycast target), an optional icon, and the press
/// shrink.
engine::ui::Button* AddButton(engine::scene::SceneObject& parent, const std::string& name,
                              engine::Vector2 size, engine::Vector2 position, SpritePtr face,
                              SpritePtr icon = nullptr, float iconSize = 0,
                              engine::Vector2 anchor = {0.5f, 0.5f});

}  // namespace gridlet::content::build
