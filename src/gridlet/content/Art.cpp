/*
 * Draws the board, cell, holder and panel pictures as SVG text. The public functions compose a
 * body of shapes, and Svg wraps it in a viewBox of the given size and makes a sprite of it. Later
 * shapes cover earlier ones, so the order of the strings is the order of the layers.
 */
#include "gridlet/content/Art.h"

namespace gridlet::content::art {

namespace {

std::string Num(float v) {
    // to_string writes six decimals: 2.500000 is cut to 2.5, while 120.000000 is cut to "120." and
    // then loses its dot too. The cut stops at the dot, so the zero of 120 survives.
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s;
}

SpritePtr Svg(const std::string& id, const std::string& body, float w = 100, float h = 100,
              engine::ui::SpriteBorder border = {}) {
    return engine::ui::Sprite::Create(
        id,
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 )svg" + Num(w) + " " + Num(h) +
            R"svg(">)svg" + body + "</svg>",
        border);
}

}  // namespace

SpritePtr RoundedPanel(const std::string& id, const std::string& fill, const std::string& stroke,
                       float strokeWidth, float radius) {
    // SVG centres a stroke on the shape's edge, so the rectangle moves in by half the stroke: a
    // width of 4 gives an inset of 2 and a side of 116, and the outer edge just touches the 120
    // box.
    const float inset = strokeWidth / 2;
    const std::string body = R"svg(<rect x=")svg" + Num(inset) + R"svg(" y=")svg" + Num(inset) +
                             R"svg(" width=")svg" + Num(120 - strokeWidth) + R"svg(" height=")svg" +
                             Num(120 - strokeWidth) + R"svg(" rx=")svg" + Num(radius) +
                             R"svg(" fill=")svg" + fill + R"svg(" stroke=")svg" + stroke +
                             R"svg(" stroke-width=")svg" + Num(strokeWidth) + R"svg("/>)svg";
    // The border has to clear the rounded corner, which ends at inset plus radius: with stroke 4
    // and radius 20 that is 22, and the border is 26.
    const float b = radius + strokeWidth + 2;
    return Svg(id, body, 120, 120, {b, b, b, b});
}

// The darker rectangle reaches down to 200 and the lighter one to 194, leaving a rim of 6 along
// the bottom.
SpritePtr BoardTray() {
    return Svg(
        "board-tray",
        R"svg(<rect x="2" y="4" width="196" height="196" rx="26" fill="#d9c9ad"/>)svg"
        R"svg(<rect x="2" y="0" width="196" height="194" rx="26" fill="#efe3cc"/>)svg"
        R"svg(<rect x="10" y="8" width="180" height="178" rx="18" fill="none" stroke="#d8c6a6" stroke-width="2"/>)svg",
        200, 200, {40, 40, 40, 40});
}

SpritePtr EmptyCell() {
    return Svg(
        "cell-empty",
        R"svg(<rect x="3" y="3" width="94" height="94" rx="14" fill="#e2d4ba"/>)svg"
        R"svg(<rect x="3" y="3" width="94" height="10" rx="5" fill="#d3c2a3" fill-opacity="0.6"/>)svg");
}

SpritePtr LandingGhost() {
    return Svg(
        "cell-ghost",
        R"svg(<rect x="4" y="4" width="92" height="92" rx="14" fill="#ffffff" fill-opacity="0.55" stroke="#8bb66f" stroke-width="5"/>)svg"
        R"svg(<circle cx="24" cy="24" r="8" fill="#8bb66f" fill-opacity="0.7"/>)svg");
}

SpritePtr LineGlow() {
    return Svg(
        "cell-glow",
        R"svg(<rect x="2" y="2" width="96" height="96" rx="15" fill="#fff6c9" fill-opacity="0.55" stroke="#ffd95a" stroke-width="6"/>)svg");
}

SpritePtr BlockShadow() {
    return Svg(
        "cell-shadow",
        R"svg(<rect x="4" y="4" width="92" height="92" rx="16" fill="#3b2e22" fill-opacity="0.28"/>)svg");
}

SpritePtr HolderEmpty() {
    return Svg(
        "holder-empty",
        R"svg(<rect x="6" y="6" width="188" height="188" rx="30" fill="#efe5d2" stroke="#b8a588" stroke-width="5" stroke-dasharray="16 12"/>)svg"
        R"svg(<path d="M78 100 h44 M100 78 v44" stroke="#c8b79b" stroke-width="8" stroke-linecap="round"/>)svg",
        200, 200);
}

// Uses the same outer rectangle as HolderEmpty, so changing looks does not move the frame.
SpritePtr HolderOccupied() {
    return Svg(
        "holder-occupied",
        R"svg(<rect x="6" y="6" width="188" height="188" rx="30" fill="#e3efd5" stroke="#7fab62" stroke-width="6"/>)svg"
        R"svg(<rect x="18" y="18" width="164" height="164" rx="22" fill="none" stroke="#b7d39f" stroke-width="3"/>)svg",
        200, 200);
}

}  // namespace gridlet::content::art
