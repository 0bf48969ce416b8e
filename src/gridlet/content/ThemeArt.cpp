/*
 * Builds the theme's pictures as SVG text and wraps them as sprites. The sprite functions pass
 * their drawing to Svg, which adds the outer element, the size and an optional nine-slice border.
 * Later elements paint over earlier ones, so the order of the strings is the order of the layers.
 * Repeated parts such as leaves, sun rays and gear teeth are generated as rotated copies, and the
 * window icon is handed out as plain text instead of a sprite.
 */
#include "gridlet/content/ThemeArt.h"

#include "gridlet/content/IconSvg.h"

namespace gridlet::content::art {

namespace {

// The size is cut to whole numbers for the viewBox, and body is inserted as it is, so it must be
// valid SVG using coordinates from 0 to w and 0 to h. Leave the border out for pictures that are
// not nine-sliced.
SpritePtr Svg(const std::string& id, float w, float h, const std::string& body,
              engine::ui::SpriteBorder border = {}) {
    return engine::ui::Sprite::Create(id,
                                      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                                          std::to_string(int(w)) + " " + std::to_string(int(h)) +
                                          "\">" + body + "</svg>",
                                      border);
}

// Leaf fills its shape from the gradient "lg", so a picture with leaves must include these
// definitions once.
const char* kLeafDefs =
    R"svg(<defs><linearGradient id="lg" x1="0" y1="0" x2="1" y2="1">)svg"
    R"svg(<stop offset="0" stop-color="#8fc273"/><stop offset="1" stop-color="#4f8a43"/></linearGradient></defs>)svg";

// One leaf along the x axis from its stem, 100 long before scaling. The rasteriser knows no
// <use>, so every leaf is written out.
std::string Leaf(float x, float y, float degrees, float scale) {
    // SVG applies the rightmost transform first: scale, then rotate, then translate. The stem
    // therefore stays at (x, y) whatever the scale. Leaf(60, 45, 35, 1.2) is 120 long and, as y
    // grows downwards, ends near (158, 114).
    return "<g transform=\"translate(" + std::to_string(x) + " " + std::to_string(y) + ") rotate(" +
           std::to_string(degrees) + ") scale(" + std::to_string(scale) + ")\">" +
           R"svg(<path d="M0 0 C30 -26 70 -26 100 0 C70 26 30 26 0 0 Z" fill="url(#lg)"/>)svg"
           R"svg(<path d="M4 0 L94 0" stroke="#3f7436" stroke-width="3" stroke-linecap="round" fill="none"/></g>)svg";
}

}  // namespace

SpritePtr PaperBackground() {
    return Svg(
        "paper", 1080, 1920,
        R"svg(<defs><radialGradient id="p" cx="0.5" cy="0.45" r="0.75">)svg"
        R"svg(<stop offset="0" stop-color="#fbf6ea"/><stop offset="1" stop-color="#efe3cb"/></radialGradient></defs>)svg"
        R"svg(<rect width="1080" height="1920" fill="url(#p)"/>)svg"
        R"svg(<g fill="#e6d8bc" fill-opacity="0.5"><circle cx="160" cy="420" r="3"/><circle cx="880" cy="300" r="2"/>)svg"
        R"svg(<circle cx="740" cy="1380" r="3"/><circle cx="260" cy="1620" r="2"/><circle cx="980" cy="1100" r="2"/></g>)svg");
}

// Angles near 30 hang down to the right and those near 150 down to the left, so the leaves
// alternate along the branch. The lowest tip belongs to the leaf at x = 300: 70 + 135 * sin 30° =
// 137.5 of the 360 units.
SpritePtr TopLeaf() {
    // Kept to the upper part of its box, so the action bar below stays clear.
    return Svg(
        "leaf-top", 1080, 360,
        std::string(kLeafDefs) +
            R"svg(<path d="M-20 30 C220 80 520 60 760 14 C880 -6 1000 0 1100 10" stroke="#5a8a45" stroke-width="9" fill="none" stroke-linecap="round"/>)svg" +
            Leaf(60, 45, 35, 1.2) + Leaf(170, 62, 150, 1.1) + Leaf(300, 70, 30, 1.35) +
            Leaf(430, 66, 155, 1.15) + Leaf(560, 50, 25, 1.3) + Leaf(690, 28, 150, 1.1) +
            Leaf(830, 8, 30, 1.25) + Leaf(960, 4, 160, 1.2) + Leaf(1040, 8, 40, 1.0));
}

// Negative angles point the leaves upwards. The last two start on the bottom edge, beyond the
// branch's end at x = 300, and fill the left corner. The highest tip, from the leaf at x = 700,
// reaches about y = 116.
SpritePtr BottomLeaf() {
    return Svg(
        "leaf-bottom", 1080, 360,
        std::string(kLeafDefs) +
            R"svg(<path d="M1100 330 C860 250 560 270 300 340" stroke="#5a8a45" stroke-width="10" fill="none" stroke-linecap="round"/>)svg" +
            Leaf(980, 290, -120, 1.7) + Leaf(840, 270, -70, 1.5) + Leaf(700, 272, -125, 1.9) +
            Leaf(560, 290, -60, 1.4) + Leaf(420, 315, -115, 1.3) + Leaf(120, 360, -50, 2.3) +
            Leaf(20, 360, -85, 1.6));
}

// Uses the same 1080 × 360 box as BottomLeaf, so both line up when given the same rectangle. The
// ellipse extends to y = 400, so its lower part is cut off by the box.
SpritePtr BottomLeafShadow() {
    return Svg(
        "leaf-bottom-shadow", 1080, 360,
        R"svg(<ellipse cx="640" cy="330" rx="520" ry="70" fill="#6b5a3f" fill-opacity="0.14"/>)svg");
}

SpritePtr Sun() {
    std::string rays;
    // Twelve copies of the top ray, turned about the centre in steps of 30 degrees, close the
    // circle. A ray ends at y = 42 and the disc begins at y = 50, which leaves a gap of 8 units.
    for (int i = 0; i < 12; ++i) {
        rays +=
            R"svg(<rect x="95" y="8" width="10" height="34" rx="5" fill="#f6c453" transform="rotate()svg" +
            std::to_string(i * 30) + R"svg( 100 100)"/>)svg";
    }
    return Svg(
        "sun", 200, 200,
        rays +
            R"svg(<circle cx="100" cy="100" r="50" fill="#f9d56e"/><circle cx="100" cy="100" r="40" fill="#fbe08d"/>)svg");
}

// The edge pill lies under the face and shows as a lip of 8 units, from y = 108 to 116. The
// rounded ends finish by x = 57, inside the border of 60, so stretching affects only the straight
// middle. Both colours are pasted into attributes and must be valid SVG colour text.
SpritePtr ButtonFace(const std::string& id, const std::string& fill, const std::string& edge) {
    return Svg(
        id, 200, 120,
        R"svg(<rect x="4" y="10" width="192" height="106" rx="53" fill=")svg" + edge +
            R"svg("/>)svg"
            R"svg(<rect x="4" y="4" width="192" height="104" rx="52" fill=")svg" +
            fill +
            R"svg("/>)svg"
            R"svg(<rect x="22" y="14" width="156" height="26" rx="13" fill="#ffffff" fill-opacity="0.22"/>)svg",
        {60, 58, 60, 58});
}

// The same lip as on the pill, here 6 units deep. There is no slice border, so the button stays
// round only when drawn in a square.
SpritePtr RoundButton(const std::string& id, const std::string& fill, const std::string& edge) {
    return Svg(
        id, 120, 120,
        R"svg(<circle cx="60" cy="64" r="56" fill=")svg" + edge +
            R"svg("/>)svg"
            R"svg(<circle cx="60" cy="58" r="56" fill=")svg" +
            fill +
            R"svg("/>)svg"
            R"svg(<ellipse cx="60" cy="28" rx="34" ry="14" fill="#ffffff" fill-opacity="0.22"/>)svg");
}

// The stroke has the fill's colour and serves to round the corners, adding 4 units on every side.
// The triangle's centroid is near x = 49, so it looks centred although its box sits to the right.
SpritePtr PlayIcon() {
    return Svg(
        "icon-play", 100, 100,
        R"svg(<path d="M34 22 L80 50 L34 78 Z" fill="#ffffff" stroke="#ffffff" stroke-width="8" stroke-linejoin="round"/>)svg");
}

SpritePtr SettingsIcon() {
    std::string teeth;
    // Eight teeth at steps of 45 degrees. They reach down to y = 30 and the body begins at y = 22,
    // so the overlap leaves no seam.
    for (int i = 0; i < 8; ++i) {
        teeth +=
            R"svg(<rect x="43" y="8" width="14" height="22" rx="4" fill="#ffffff" transform="rotate()svg" +
            std::to_string(i * 45) + R"svg( 50 50)"/>)svg";
    }
    // The hub is painted green rather than cut out, so it keeps that colour on any background.
    return Svg(
        "icon-settings", 100, 100,
        teeth +
            R"svg(<circle cx="50" cy="50" r="28" fill="#ffffff"/><circle cx="50" cy="50" r="12" fill="#7a9e63"/>)svg");
}

SpritePtr HomeIcon() {
    return Svg(
        "icon-home", 100, 100,
        R"svg(<path d="M16 50 L50 20 L84 50" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>)svg"
        R"svg(<path d="M28 46 V82 H72 V46" fill="none" stroke="#ffffff" stroke-width="10" stroke-linejoin="round"/>)svg"
        R"svg(<rect x="43" y="60" width="14" height="22" fill="#ffffff"/>)svg");
}

SpritePtr PauseIcon() {
    return Svg(
        "icon-pause", 100, 100,
        R"svg(<rect x="28" y="22" width="16" height="56" rx="6" fill="#ffffff"/><rect x="56" y="22" width="16" height="56" rx="6" fill="#ffffff"/>)svg");
}

// The arc runs clockwise from the right side the long way round, about 300 degrees. The gap at the
// upper right is where the arrowhead sits.
SpritePtr RestartIcon() {
    return Svg(
        "icon-restart", 100, 100,
        R"svg(<path d="M76 50 A26 26 0 1 1 64 28" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>)svg"
        R"svg(<path d="M58 14 L74 28 L56 40 Z" fill="#ffffff" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>)svg");
}

// The cup's bottom is a half circle of radius 20 ending at y = 60; the stem starts at 58 so that
// the two join.
SpritePtr TrophyIcon() {
    return Svg(
        "icon-trophy", 100, 100,
        R"svg(<path d="M30 18 H70 V40 A20 20 0 0 1 30 40 Z" fill="#f2c14e"/>)svg"
        R"svg(<path d="M30 24 H18 A12 12 0 0 0 32 44 M70 24 H82 A12 12 0 0 1 68 44" fill="none" stroke="#f2c14e" stroke-width="6"/>)svg"
        R"svg(<rect x="44" y="58" width="12" height="14" fill="#d9a53a"/><rect x="32" y="72" width="36" height="10" rx="4" fill="#d9a53a"/>)svg");
}

SpritePtr Hand() {
    // The silhouette is every part drawn thick in ink, then every part filled on top: one clean
    // outline round the whole hand. The curled fingers keep a thin line as knuckles.
    const std::string parts =
        R"svg(<rect x="50" y="50" width="20" height="42" rx="10"/>)svg"
        R"svg(<rect x="66" y="56" width="19" height="40" rx="9.5"/>)svg"
        R"svg(<rect x="80" y="64" width="17" height="36" rx="8.5"/>)svg"
        R"svg(<ellipse cx="30" cy="90" rx="12" ry="21" transform="rotate(-32 30 90)"/>)svg"
        R"svg(<rect x="26" y="60" width="71" height="62" rx="24"/>)svg"
        R"svg(<rect x="30" y="4" width="22" height="84" rx="11"/>)svg";
    // The layers are shadow, ink, palm and thumb, curled fingers, then the index finger and cuff.
    // The fills repeat the shapes in parts, so a moved finger must be changed in both places.
    // Moving the index finger also shifts the fingertip, on which the tutorial's hand pivot
    // relies.
    return Svg(
        "hand", 120, 150,
        R"svg(<g fill="#2a2016" fill-opacity="0.22" transform="translate(5 7)">)svg" + parts +
            R"svg(<rect x="34" y="116" width="56" height="28" rx="9"/></g>)svg"
            R"svg(<g fill="#5b4a3a" stroke="#5b4a3a" stroke-width="9" stroke-linejoin="round">)svg" +
            parts +
            R"svg(</g><g fill="#fff7ea">)svg"
            R"svg(<rect x="26" y="60" width="71" height="62" rx="24"/>)svg"
            R"svg(<ellipse cx="30" cy="90" rx="12" ry="21" transform="rotate(-32 30 90)"/></g>)svg"
            R"svg(<g fill="#fff7ea" stroke="#5b4a3a" stroke-width="3">)svg"
            R"svg(<rect x="80" y="64" width="17" height="36" rx="8.5"/>)svg"
            R"svg(<rect x="66" y="56" width="19" height="40" rx="9.5"/>)svg"
            R"svg(<rect x="50" y="50" width="20" height="42" rx="10"/></g>)svg"
            R"svg(<rect x="30" y="4" width="22" height="84" rx="11" fill="#fff7ea"/>)svg"
            R"svg(<path d="M35 12 Q41 8 47 12" fill="none" stroke="#e9d6bd" stroke-width="3" stroke-linecap="round"/>)svg"
            R"svg(<rect x="34" y="116" width="56" height="28" rx="9" fill="#6f9f58" stroke="#5b4a3a" stroke-width="5"/>)svg"
            R"svg(<path d="M42 124 H82" stroke="#8fc273" stroke-width="4" stroke-linecap="round"/>)svg");
}

// The largest corner curve ends 44 units in, on the inner line, so a border of 50 keeps the
// corners whole while the middle 100 × 100 stretches.
SpritePtr Card() {
    return Svg(
        "card", 200, 200,
        R"svg(<rect x="6" y="12" width="188" height="184" rx="34" fill="#d8c8a8"/>)svg"
        R"svg(<rect x="6" y="4" width="188" height="184" rx="34" fill="#fbf5e8"/>)svg"
        R"svg(<rect x="18" y="16" width="164" height="160" rx="26" fill="none" stroke="#eadcc0" stroke-width="3"/>)svg",
        {50, 50, 50, 50});
}

// The string is made on the first call and kept, so the returned reference stays valid between
// calls.
const std::string& AppIconSvg() {
    static const std::string svg = kIconSvg;
    return svg;
}

}  // namespace gridlet::content::art
