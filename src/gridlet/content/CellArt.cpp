/*
 * Draws the board's cell sprites as SVG text and keeps one shared set of them. MakeCellSprite
 * fills a common tile drawing with three colours, MakeDiamond has a drawing of its own, and
 * DefaultCellSprites builds both kinds once and hands out the same set afterwards.
 */
#include "gridlet/content/CellArt.h"

namespace gridlet::content {

// The colours come in the order base, light, dark. The dark one fills the full tile, and the
// gradient from light to base is painted over it from 7 to 93, which leaves a dark rim 6 units
// wide. The strings go into the markup as they are, so they must be valid SVG colours.
SpritePtr MakeCellSprite(const std::string& id, const std::string& baseHex,
                         const std::string& lightHex, const std::string& darkHex) {
    // A bevelled tile whose sparkle sits in one corner, so random turns and mirrors give variety
    // without looking lit from the wrong side.
    const std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)svg"
        R"svg(<defs><radialGradient id="g" cx="0.35" cy="0.35" r="0.8">)svg"
        R"svg(<stop offset="0" stop-color=")svg" +
        lightHex +
        R"svg("/>)svg"
        R"svg(<stop offset="1" stop-color=")svg" +
        baseHex +
        R"svg("/></radialGradient></defs>)svg"
        R"svg(<rect x="1" y="1" width="98" height="98" rx="14" fill=")svg" +
        darkHex +
        R"svg("/>)svg"
        R"svg(<rect x="7" y="7" width="86" height="86" rx="10" fill="url(#g)"/>)svg"
        R"svg(<circle cx="24" cy="24" r="7" fill="#ffffff" fill-opacity="0.55"/>)svg"
        R"svg(<circle cx="36" cy="19" r="3" fill="#ffffff" fill-opacity="0.4"/>)svg"
        R"svg(</svg>)svg";
    return engine::ui::Sprite::Create(id, svg);
}

namespace {

SpritePtr MakeDiamond() {
    // Uses the same 98-unit rounded tile as the coloured cells, so it lines up with them on the
    // board. The pale facet shares the gem's top and bottom points but is 24 wide against 72.
    const std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)svg"
        R"svg(<defs><linearGradient id="d" x1="0" y1="0" x2="1" y2="1">)svg"
        R"svg(<stop offset="0" stop-color="#e8fbff"/><stop offset="1" stop-color="#5fc4e8"/></linearGradient></defs>)svg"
        R"svg(<rect x="1" y="1" width="98" height="98" rx="14" fill="#2f6f8c"/>)svg"
        R"svg(<polygon points="50,12 86,42 50,88 14,42" fill="url(#d)" stroke="#bdefff" stroke-width="3"/>)svg"
        R"svg(<polygon points="50,12 62,42 50,88 38,42" fill="#ffffff" fill-opacity="0.35"/>)svg"
        R"svg(</svg>)svg";
    return engine::ui::Sprite::Create("cell-diamond", svg);
}

}  // namespace

const CellSprites& DefaultCellSprites() {
    // Built on the first call and kept until the program ends, so returned references stay valid.
    // The list is positional: its order has to follow the members of CellSprites, and a swap of
    // two entries would still compile.
    static const CellSprites sprites{
        MakeCellSprite("cell-green", "#5cae4c", "#a6e08e", "#3f7f34"),
        MakeCellSprite("cell-pink", "#e8739f", "#f9bcd3", "#b9507a"),
        MakeCellSprite("cell-blue", "#3f97de", "#95cdf6", "#2a6fae"),
        MakeCellSprite("cell-violet", "#8f6fd8", "#c9b5f3", "#6a4fae"),
        MakeCellSprite("cell-red", "#e0574d", "#f6a39b", "#ab3a32"),
        MakeCellSprite("cell-darkblue", "#3854b5", "#8196e0", "#263b85"),
        MakeCellSprite("cell-darkgreen", "#2a8562", "#6fc39f", "#1c5f45"),
        MakeCellSprite("cell-orange", "#ef9534", "#fbcb8a", "#bb6e1c"),
        MakeCellSprite("cell-yellow", "#ecc232", "#f9e596", "#b8931c"),
        MakeDiamond(),
    };
    return sprites;
}

}  // namespace gridlet::content
