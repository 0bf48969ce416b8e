#pragma once

#include "gridlet/content/CellArt.h"

/// The paper-and-leaves theme: backgrounds, leaves, the sun, buttons and icons, all SVG text.
namespace gridlet::content::art {

SpritePtr PaperBackground();
/// A branch of leaves for the top edge and one for the bottom edge, and the bottom one's shadow.
SpritePtr TopLeaf();
SpritePtr BottomLeaf();
SpritePtr BottomLeafShadow();
SpritePtr Sun();
/// A pill-shaped button face in a colour, nine-sliceable.
SpritePtr ButtonFace(const std::string& id, const std::string& fill, const std::string& edge);
/// A round button face.
SpritePtr RoundButton(const std::string& id, const std::string& fill, const std::string& edge);
SpritePtr PlayIcon();
SpritePtr SettingsIcon();
SpritePtr HomeIcon();
SpritePtr PauseIcon();
SpritePtr RestartIcon();
SpritePtr TrophyIcon();
/// The hints' pointing hand: index finger up, its tip at (41, 4) of a 120 × 150 picture.
SpritePtr Hand();
/// A paper card for dialogs and the game-over desk, nine-sliceable.
SpritePtr Card();
/// The window icon: a small board with three blocks.
const std::string& AppIconSvg();

}  // namespace gridlet::content::art
