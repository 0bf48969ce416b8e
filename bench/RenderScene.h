/*
 * Builds a fixed scene tree for the render benchmark: one canvas root with a background, a board
 * of cells, a panel of shapes and text labels as its descendants. CellSprite turns two colours
 * into a sprite, and BuildScreenLikeScene makes five of these once and shares them between the
 * board cells and the shape blocks. Nothing is random, so each run gives the renderer the same
 * picture. Object names count as an interface: bench_render.cpp finds "RootCanvas" and "Shape-0"
 * by name. The code only creates objects and components; the caller steps the engine and renders
 * afterwards.
 */
#pragma once

// A scene shaped like the game screen, for measuring and looking at the renderer: a paper
// background, a 9 × 9 board of cells with SVG sprites, three shapes in the panel and six labels.

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/TextLabel.h"

namespace bench {

// Splices both colours unescaped into single-quoted SVG attributes, so they must be valid SVG
// colours without an apostrophe. `light` is the top stop of the vertical gradient and `dark` the
// bottom one.
inline std::shared_ptr<const engine::ui::Sprite> CellSprite(const std::string& id,
                                                            const std::string& light,
                                                            const std::string& dark) {
    return engine::ui::Sprite::Create(
        id,
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
        "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'>"
        "<stop offset='0' stop-color='" +
            light + "'/><stop offset='1' stop-color='" + dark +
            "'/>"
            "</linearGradient></defs>"
            "<rect x='3' y='3' width='94' height='94' rx='14' fill='url(#g)'/>"
            "<rect x='14' y='10' width='72' height='14' rx='7' fill='#ffffff' "
            "fill-opacity='0.35'/></svg>");
}

inline void BuildScreenLikeScene(engine::scene::Scene& scene) {
    using namespace engine;
    using namespace engine::ui;
    scene::SceneObject* root = scene.CreateObject("RootCanvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();

    scene::SceneObject* background = root->CreateChild("Background");
    background->Transform().Stretch();
    auto* paper = background->AddComponent<Image>();
    paper->SetColor(Color::Rgba(246, 239, 226));
    auto fade = std::make_shared<Material>("UI/VerticalFade");
    fade->SetFloat("_BottomAlpha", 0.56f);
    paper->SetMaterial(fade);

    scene::SceneObject* leaf = root->CreateChild("TopLeaf");
    // The offset of -130 is half the height of 260, measured down from the top anchor.
    leaf->Transform().Place({0.5f, 1}, {1080, 260}, {0, -130});
    auto* leafImage = leaf->AddComponent<Image>();
    leafImage->SetSprite(
        Sprite::Create("leaf",
                       "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1080 260'>"
                       "<path d='M0 0 H1080 V120 C900 260 700 140 540 200 C380 260 180 120 0 220 "
                       "Z' fill='#7fae6b'/>"
                       "<path d='M0 0 H1080 V60 C860 180 700 80 540 130 C360 190 200 70 0 150 Z' "
                       "fill='#5d8f4f'/></svg>"));

    scene::SceneObject* board = root->CreateChild("Board");
    board->Transform().Place({0.5f, 0.5f}, {990, 990}, {0, 120});
    auto* boardImage = board->AddComponent<Image>();
    boardImage->SetColor(Color::Rgba(226, 214, 190));
    boardImage->SetCornerRadius(36);
    // The order matters: index 0 is the empty cell and 1 to 4 are the colours, which the picks
    // below compute by number.
    const std::shared_ptr<const Sprite> cells[] = {CellSprite("cell-empty", "#efe6d4", "#e2d6bf"),
                                                   CellSprite("cell-red", "#f08a7a", "#d0604f"),
                                                   CellSprite("cell-green", "#9ccf7f", "#6fa955"),
                                                   CellSprite("cell-blue", "#86b7e6", "#5a8fc4"),
                                                   CellSprite("cell-yellow", "#f5d774", "#dcb443")};
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            scene::SceneObject* cell =
                board->CreateChild(std::to_string(row) + "-" + std::to_string(column));
            // Cells are 104 wide on a pitch of 106, which leaves gaps of 2. Column 0 lands at x =
            // -424 and column 8 at 424; y is flipped so that row 0 is the top row, at 424.
            cell->Transform().Place({0.5f, 0.5f}, {104, 104},
                                    {(column - 4) * 106.f, (4 - row) * 106.f});
            // A fixed pattern instead of random numbers. Row 0, column 0 gives 0, below 6, so it
            // is empty; row 0, column 2 gives 6, so it takes colour 1 + 2 % 4 = 3, the blue cell.
            cell->AddComponent<Image>()->SetSprite(
                cells[(row * 7 + column * 3) % 11 < 6 ? 0 : 1 + (row + column) % 4]);
        }
    }

    scene::SceneObject* panel = root->CreateChild("ShapePanel");
    panel->Transform().Place({0.5f, 0}, {1080, 360}, {0, 300});
    // Four blocks for each shape, as {column, row} with row 0 at the top.
    const int shapes[3][4][2] = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                                 {{0, 0}, {0, 1}, {0, 2}, {1, 2}},
                                 {{0, 0}, {1, 0}, {2, 0}, {1, 1}}};
    for (int s = 0; s < 3; ++s) {
        scene::SceneObject* shape = panel->CreateChild("Shape-" + std::to_string(s));
        shape->Transform().Place({0.5f, 0.5f}, {300, 300}, {(s - 1) * 340.f, 0});
        // The third shape is faded through its group, so the scene also holds blocks under a
        // partly transparent parent.
        shape->AddComponent<CanvasGroup>()->SetAlpha(s == 2 ? 0.3f : 1.f);
        for (const auto& b : shapes[s]) {
            // Named row first, like the board cells, although the pair stores the column first.
            scene::SceneObject* block =
                shape->CreateChild(std::to_string(b[1]) + "-" + std::to_string(b[0]));
            // Column 1 and row 1 are the centre: block {2, 0} goes to x = 72, y = 72.
            block->Transform().Place({0.5f, 0.5f}, {70, 70},
                                     {(b[0] - 1) * 72.f, (1 - b[1]) * 72.f});
            block->AddComponent<Image>()->SetSprite(cells[1 + s]);
        }
    }

    const struct {
        const char* name;
        const char* text;
        Vector2 anchor;
        Vector2 position;
        float size;
        TextAnchor alignment;
    } labels[] = {
        {"ScoreLabel", "1280", {0.5f, 1}, {0, -300}, 110, TextAnchor::MiddleCenter},
        {"BestLabel", "BEST 4410", {0, 1}, {250, -420}, 44, TextAnchor::MiddleLeft},
        {"ComboLabel", "COMBO x3", {0.5f, 0.5f}, {0, 200}, 90, TextAnchor::MiddleCenter},
        {"PointsLabel", "+60", {0.5f, 0.5f}, {0, 100}, 70, TextAnchor::MiddleCenter},
        {"HintLabel",
         "Drag a shape onto the board",
         {0.5f, 0},
         {0, 90},
         40,
         TextAnchor::LowerCenter},
        {"LevelLabel", "Gridlet", {1, 1}, {-250, -420}, 44, TextAnchor::MiddleRight},
    };
    for (const auto& l : labels) {
        scene::SceneObject* o = root->CreateChild(l.name);
        o->Transform().Place(l.anchor, {460, 140}, l.position);
        auto* label = o->AddComponent<TextLabel>();
        label->SetText(l.text);
        label->SetFontSize(l.size);
        label->SetAlignment(l.alignment);
        label->SetColor(Color::Rgba(92, 74, 58));
        // Through std::string this compares characters; == on two const char pointers would
        // compare addresses.
        if (std::string(l.name) == "ComboLabel") {
            label->SetColor({1, 1, 1, 1});
            label->SetEnableVertexGradient(true);
            label->SetColorGradient(
                VertexGradient(Color::Rgba(255, 196, 87), Color::Rgba(255, 196, 87),
                               Color::Rgba(235, 98, 66), Color::Rgba(235, 98, 66)));
        }
    }
}

}  // namespace bench
