#include "gridlet/content/CellArt.h"

namespace gridlet::content {

SpritePtr MakeCellSprite(const std::string& id, const std::string& baseHex, const std::string& lightHex,
                         const std::string& darkHex) {
    // A rounded tile lit from the top left: a bright rim above, a darker rim below, a soft gloss.
    const std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)svg"
        R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)svg"
        R"svg(<stop offset="0" stop-color=")svg" + lightHex + R"svg("/>)svg"
        R"svg(<stop offset="1" stop-color=")svg" + baseHex + R"svg("/></linearGradient></defs>)svg"
        R"svg(<rect x="2" y="2" width="96" height="96" rx="16" fill=")svg" + darkHex + R"svg("/>)svg"
        R"svg(<rect x="2" y="2" width="96" height="90" rx="16" fill="url(#g)"/>)svg"
        R"svg(<rect x="12" y="10" width="76" height="22" rx="11" fill="#ffffff" fill-opacity="0.28"/>)svg"
        R"svg(</svg>)svg";
    return engine::ui::Sprite::Create(id, svg);
}

namespace {

SpritePtr MakeDiamond() {
    const std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)svg"
        R"svg(<defs><linearGradient id="d" x1="0" y1="0" x2="1" y2="1">)svg"
        R"svg(<stop offset="0" stop-color="#e8fbff"/><stop offset="1" stop-color="#5fc4e8"/></linearGradient></defs>)svg"
        R"svg(<polygon points="50,6 94,40 50,94 6,40" fill="url(#d)" stroke="#3a9cc4" stroke-width="4"/>)svg"
        R"svg(<polygon points="50,6 66,40 50,94 34,40" fill="#ffffff" fill-opacity="0.35"/>)svg"
        R"svg(<line x1="6" y1="40" x2="94" y2="40" stroke="#3a9cc4" stroke-width="3"/>)svg"
        R"svg(</svg>)svg";
    return engine::ui::Sprite::Create("cell-diamond", svg);
}

}  // namespace

const CellSprites& DefaultCellSprites() {
    static const CellSprites sprites{
        MakeCellSprite("cell-green", "#6cbf5a", "#9edc86", "#4b9440"),
        MakeCellSprite("cell-pink", "#ef7fa8", "#f8b1cb", "#c95a83"),
        MakeCellSprite("cell-blue", "#4aa3e8", "#86c6f4", "#2f7cbc"),
        MakeCellSprite("cell-violet", "#9b7be0", "#c0a8f0", "#7356b5"),
        MakeCellSprite("cell-red", "#e8645a", "#f4968d", "#b8443b"),
        MakeCellSprite("cell-darkblue", "#3f5fbf", "#7a93dc", "#2b418c"),
        MakeCellSprite("cell-darkgreen", "#2f8f6a", "#62b894", "#1f6a4d"),
        MakeCellSprite("cell-orange", "#f5a142", "#fac57f", "#c97a22"),
        MakeCellSprite("cell-yellow", "#f2cf45", "#f8e288", "#c9a624"),
        MakeDiamond(),
    };
    return sprites;
}

}  // namespace gridlet::content
