/*
 * Renders the assembled gameplay screen offscreen and compares single pixels of the picture with
 * one another. Video is started once for the suite; a test then assembles the game, wraps its
 * engine in a view and runs a frame before drawing. Screenshots are sampled at world positions
 * turned into pixels, so the checks ask for colours that differ and name no colour.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "fixtures/OffscreenView.h"

#include <cstdlib>
#include <filesystem>

#include "engine/backend/render/Renderer.h"
#include "fixtures/GameplayAssembly.h"

using namespace gridlet;

namespace {

/// The assembly drawn by the real renderer in an offscreen window, as a player would see it.
class GameplayLook : public fixtures::GameplayAssembly {
  protected:
    static void SetUpTestSuite() { fixtures::OffscreenView::StartVideo(); }
    static void TearDownTestSuite() { fixtures::OffscreenView::StopVideo(); }

    void SetUp() override {
        Assemble();
        view = std::make_unique<fixtures::OffscreenView>(engine, kWidth, kHeight);
        Frame();
    }
    // The view was built on the engine, so it is dropped here while the engine still exists.
    void TearDown() override { view.reset(); }
    engine::backend::Screenshot Draw() { return view->Draw(); }
    engine::backend::render::Rgba PixelAt(const engine::backend::Screenshot& shot,
                                          engine::Vector2 world) {
        const engine::Vector2 p = Pixels(world);
        return shot.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    std::unique_ptr<fixtures::OffscreenView> view;
};

}  // namespace

TEST_F(GameplayLook, PlacedCellsHeldShapeAndAHoveringPreviewShow) {
    FillCells({".........", ".........", ".........", ".........", ".........", "######...",
               ".........", "#.......#", "##.....##"});
    DealShapes({8, 7, 14});
    holder->Setup(&ShapeTemplate(3));
    Seconds(0.4f);
    // Taken before the drag, as the reference for how the landing cell looks without a preview.
    const auto before = Draw();
    DragFirstBlockTo(*SlotShape(0), CellCentre(5, 6));
    const auto shot = Draw();
    if (const char* path = std::getenv("GRIDLET_LOOK_PNG")) {
        shot.SavePng(path);
    }
    // A filled cell and an empty one differ; a previewed landing cell differs from how it looked.
    const auto filled = PixelAt(shot, CellCentre(5, 0));
    const auto empty = PixelAt(shot, CellCentre(2, 2));
    EXPECT_NE(filled, empty);
    // Row 5 is filled in columns 0 to 5, so with the first block over (5, 6) the preview is
    // expected to reach the free cell (5, 7).
    EXPECT_NE(PixelAt(before, CellCentre(5, 7)), PixelAt(shot, CellCentre(5, 7)));
    EXPECT_NE(PixelAt(shot, World(holder->ShapeArea())), PixelAt(shot, {0, -4.9f}));
}
