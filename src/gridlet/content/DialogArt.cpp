/*
 * Draws the dialogs' icons and switch parts as SVG text. The public functions supply the shapes,
 * Glyph wraps line drawings in the common ink stroke, and Svg adds the outer element and creates
 * the sprite. Most icons use a 100 by 100 view box, so their coordinates read as percentages.
 */
#include "gridlet/content/DialogArt.h"

#include <string>

namespace gridlet::content::art {

namespace {

// The filled shapes in SoundIcon and MusicIcon spell this colour out in their own markup, so a
// change here has to be made there too.
constexpr const char* kGlyph = "#8a6f4e";

// The width and height set only the view box, the coordinate space of the body. The border is left
// at its default unless the sprite is meant to be nine-sliced.
SpritePtr Svg(const std::string& id, int w, int h, const std::string& body,
              engine::ui::SpriteBorder border = {}) {
    return engine::ui::Sprite::Create(id,
                                      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                                          std::to_string(w) + " " + std::to_string(h) + "\">" +
                                          body + "</svg>",
                                      border);
}

// The group's attributes are inherited by the shapes inside, and a shape can override them, as the
// speaker does with its fill and the note's beam with its stroke width.
std::string Glyph(const std::string& body) {
    return "<g fill=\"none\" stroke=\"" + std::string(kGlyph) +
           "\" stroke-width=\"8\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + body +
           "</g>";
}

}  // namespace

SpritePtr SoundIcon() {
    return Svg(
        "icon-sound", 100, 100,
        Glyph(
            R"svg(<path d="M18 40 H32 L52 22 V78 L32 60 H18 Z" fill="#8a6f4e"/>)svg"
            R"svg(<path d="M64 36 A18 18 0 0 1 64 64"/><path d="M74 26 A32 32 0 0 1 74 74"/>)svg"));
}

SpritePtr MusicIcon() {
    // The note heads stay outside the glyph group so that they are filled without also taking its
    // 8-unit stroke.
    return Svg("icon-music", 100, 100,
               Glyph(R"svg(<path d="M40 72 V24 L78 16 V64"/>)svg"
                     R"svg(<path d="M40 34 L78 26" stroke-width="10"/>)svg") +
                   R"svg(<ellipse cx="30" cy="74" rx="13" ry="10" fill="#8a6f4e"/>)svg"
                   R"svg(<ellipse cx="68" cy="66" rx="13" ry="10" fill="#8a6f4e"/>)svg");
}

SpritePtr StarIcon() {
    return Svg(
        "icon-star", 100, 100,
        R"svg(<path d="M50 12 L61 37 L88 39 L67 57 L74 84 L50 69 L26 84 L33 57 L12 39 L39 37 Z" fill="#f2c14e" stroke="#d9a53a" stroke-width="5" stroke-linejoin="round"/>)svg");
}

SpritePtr FeedbackIcon() {
    return Svg("icon-feedback", 100, 100,
               Glyph(R"svg(<path d="M16 24 H84 V66 H44 L26 82 V66 H16 Z"/>)svg"
                     R"svg(<path d="M32 40 H68 M32 52 H56" stroke-width="7"/>)svg"));
}

SpritePtr HintIcon() {
    // The bulb brings its own gold fill and outline; only the two lines of its base go through
    // Glyph for the ink colour.
    return Svg(
        "icon-hint", 100, 100,
        R"svg(<path d="M50 10 A27 27 0 0 1 67 58 Q62 63 62 70 H38 Q38 63 33 58 A27 27 0 0 1 50 10 Z" fill="#f2c14e" stroke="#d9a53a" stroke-width="5" stroke-linejoin="round"/>)svg"
        R"svg(<path d="M41 26 A16 16 0 0 0 34 40" fill="none" stroke="#fff6d8" stroke-width="5" stroke-linecap="round"/>)svg" +
            Glyph(R"svg(<path d="M39 80 H61 M43 90 H57"/>)svg"));
}

SpritePtr ConsentIcon() {
    return Svg(
        "icon-consent", 100, 100,
        Glyph(R"svg(<path d="M50 12 L80 24 V48 C80 66 66 80 50 88 C34 80 20 66 20 48 V24 Z"/>)svg"
              R"svg(<path d="M36 50 L46 60 L66 38"/>)svg"));
}

SpritePtr CloseIcon() {
    return Svg(
        "icon-close", 100, 100,
        R"svg(<path d="M28 28 L72 72 M72 28 L28 72" stroke="#ffffff" stroke-width="12" stroke-linecap="round"/>)svg");
}

SpritePtr SwitchTrack(const std::string& id, const std::string& fill) {
    // The caller names the sprite because the fill varies, so two colours need two ids. Borders of
    // 44 on a 160 by 90 drawing leave a 72 by 2 middle to stretch while the round ends keep their
    // shape.
    return Svg(
        id, 160, 90,
        R"svg(<rect x="2" y="2" width="156" height="86" rx="43" fill=")svg" + fill +
            R"svg("/>)svg"
            R"svg(<rect x="2" y="2" width="156" height="86" rx="43" fill="none" stroke="#000000" stroke-opacity="0.08" stroke-width="4"/>)svg",
        {44, 44, 44, 44});
}

SpritePtr SwitchKnob() {
    // The shadow is the same disc moved 4 units down, since y grows downwards in SVG, and it is
    // drawn first so the white disc covers all but its lower edge.
    return Svg(
        "switch-knob", 100, 100,
        R"svg(<circle cx="50" cy="54" r="42" fill="#000000" fill-opacity="0.14"/>)svg"
        R"svg(<circle cx="50" cy="50" r="42" fill="#ffffff"/>)svg"
        R"svg(<circle cx="50" cy="50" r="36" fill="none" stroke="#efe6d6" stroke-width="3"/>)svg");
}

}  // namespace gridlet::content::art
