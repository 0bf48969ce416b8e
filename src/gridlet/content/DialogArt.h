#pragma once

#include "gridlet/content/CellArt.h"

/// The dialogs' own art: row icons, the close cross and the on/off switch, all SVG text.
namespace gridlet::content::art {

/// Glyphs in the theme's soft ink, for the rows of the settings and pause dialogs.
SpritePtr SoundIcon();
SpritePtr MusicIcon();
SpritePtr StarIcon();
SpritePtr FeedbackIcon();
SpritePtr ConsentIcon();
/// A lit bulb, for the pause dialog's hint.
SpritePtr HintIcon();
/// A white cross for a round wooden button.
SpritePtr CloseIcon();
/// The switch's track: a pill of one colour, nine-sliceable.
SpritePtr SwitchTrack(const std::string& id, const std::string& fill);
/// The switch's knob: a white disc with a soft shadow.
SpritePtr SwitchKnob();

}  // namespace gridlet::content::art
