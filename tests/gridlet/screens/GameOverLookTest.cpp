/*
 * Draws the alert and the two kinds of game-over content and checks the pictures by counting dark
 * pixels and comparing brightness, not against stored images. Each test gets a fresh offscreen
 * view on the fixture's engine, while video is started once for the suite. Shots of the bare game
 * serve as the baseline. Checked places are given in layout units from the centre, y upwards, and
 * turned into pixels by Px and Py.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "fixtures/OffscreenView.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "gridlet/content/Art.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/screens/GameOverFixture.h"
#include "gridlet/screens/NoMoreMovesAlert.h"

using namespace gridlet;
using engine::backend::Screenshot;

namespace {

// Takes two corners, while the rectangle stores a corner and a size: Area(-330, 90, 330, 210) is
// 660 wide and 120 high.
engine::Rect Area(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

/// The game-over screens drawn by the real renderer in an offscreen window over a stand-in
/// for the game screen. With GRIDLET_LOOK_PNG=/some/look.png each shot is also written next to
/// that path (look-alert.png, look-best.png, look-default.png).
class GameOverLook : public fixtures::GameOverFixture {
  protected:
    static constexpr int kWidth = 540;  // half a pixel per layout unit
    static constexpr int kHeight = 960;

    static void SetUpTestSuite() { fixtures::OffscreenView::StartVideo(); }
    static void TearDownTestSuite() { fixtures::OffscreenView::StopVideo(); }

    void SetUp() override {
        view = std::make_unique<fixtures::OffscreenView>(engine, kWidth, kHeight);
        fixtures::AddGameStandIn(*canvas);
        Seconds(0.05f);
    }
    // Releases the view while its engine is alive and before the suite stops video.
    void TearDown() override { view.reset(); }

    Screenshot Shot(const std::string& name) {
        Screenshot shot = view->Draw();
        if (const char* path = std::getenv("GRIDLET_LOOK_PNG")) {
            std::string base = path;
            // A path without the ending is used whole, so /some/look also gives
            // /some/look-alert.png.
            if (base.size() > 4 && base.substr(base.size() - 4) == ".png") {
                base.resize(base.size() - 4);
            }
            shot.SavePng(base + "-" + name + ".png");
        }
        return shot;
    }

    /// Pixels of ink (text, icons) in a rectangle given in layout units from the centre.
    static int DarkPixels(const Screenshot& shot, engine::Rect layout) {
        int dark = 0;
        // Pixel rows grow downwards, so the loop starts at the rectangle's top edge: for y from 90
        // to 210 it covers rows 375 to 434.
        for (int y = Py(layout.yMax()); y < Py(layout.yMin); ++y) {
            for (int x = Px(layout.xMin); x < Px(layout.xMax()); ++x) {
                const auto p = shot.At(x, y);
                // Dark means the three channels average below 120.
                dark += p.r + p.g + p.b < 3 * 120 ? 1 : 0;
            }
        }
        return dark;
    }
    static int Brightness(const Screenshot& shot, engine::Vector2 layout) {
        const auto p = shot.At(Px(layout.x), Py(layout.y));
        return p.r + p.g + p.b;
    }
    // The centre of the layout is pixel (270, 480), so (500, -100) lands on (520, 530). Layout x
    // must stay below 540, or the pixel falls outside the shot.
    static int Px(float x) { return static_cast<int>(kWidth / 2 + x / 2); }
    static int Py(float y) { return static_cast<int>(kHeight / 2 - y / 2); }
    std::unique_ptr<fixtures::OffscreenView> view;
};

}  // namespace

TEST_F(GameOverLook, AlertThenBothContentsDrawOverTheDimmedGame) {
    const engine::Rect alertCard = Area(-330, 90, 330, 210);
    const Screenshot game = Shot("game");
    screens->CreateScreen<screens::NoMoreMovesAlert>(true);
    Seconds(0.5f);
    const Screenshot alert = Shot("alert");
    EXPECT_GT(DarkPixels(alert, alertCard), DarkPixels(game, alertCard) + 500) << "its message";
    screens->RemoveScreen<screens::NoMoreMovesAlert>();

    // To the right of the area checked for the score, where the dimmed game shows.
    const engine::Vector2 besideTheDesk{500, -100};
    const engine::Rect deskScore = Area(-300, -360, 300, -20);
    Open(2890, 2450);
    // Lets the opening animation come to rest before the shot.
    Seconds(3);
    const Screenshot best = Shot("best");
    EXPECT_LT(Brightness(best, besideTheDesk), Brightness(game, besideTheDesk) - 150) << "dimmed";
    EXPECT_GT(DarkPixels(best, deskScore), 500) << "the best score";
    screens->RemoveScreen<screens::GameOverScreen>();

    // Below the best score, so the other content is drawn, with its score higher up than in the
    // first.
    Open(1234, 2450);
    Seconds(3);
    const Screenshot plain = Shot("default");
    EXPECT_GT(DarkPixels(plain, Area(-300, 0, 300, 140)), 500) << "the score";
}
