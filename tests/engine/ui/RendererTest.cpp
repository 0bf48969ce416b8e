/*
 * Checks a renderer by the pixels it leaves: tests place images and labels under the fixture's
 * canvas, call Frame(), and probe the returned screenshot with Near or measure it with DrawnBox.
 * The canvas of 1080 × 1920 units lands on 216 × 384 pixels, so five units make one pixel unless
 * the window is resized. Anchors count upwards and pixel rows downwards: anchor y 0.75 is row 96.
 * LastFrame() and Damage() describe the latest frame, so they are read before the next one is
 * drawn.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Material.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "fixtures/TempDataDirectory.h"

using namespace engine;
using namespace engine::ui::test;
using backend::render::Rgba;

namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// Left half red, right half blue: shows sharpness, mirroring and turning.
const char* kSplitSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
    "<rect width='50' height='100' fill='#ff0000'/><rect x='50' width='50' height='100' "
    "fill='#0000ff'/></svg>";

struct Box {
    // Starts inside out, so the first pixel found wins both minima and maxima: a lone pixel at (5,
    // 7) gives 5, 7, 5, 7. The maxima are inclusive, making the width xMax - xMin + 1.
    int xMin = 1 << 30, yMin = 1 << 30, xMax = -1, yMax = -1;
    bool Empty() const { return xMax < 0; }
};

/// The bounding box of pixels that differ from the background.
Box DrawnBox(const backend::Screenshot& shot) {
    Box box;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            // The comparison is exact, so a faint antialiased edge pixel counts as drawn too. It
            // relies on the frame's background being this black.
            if (!(shot.At(x, y) == kBlack)) {
                box = {std::min(box.xMin, x), std::min(box.yMin, y), std::max(box.xMax, x),
                       std::max(box.yMax, y)};
            }
        }
    }
    return box;
}

}  // namespace

TEST_F(RenderFixture, ImageFillsItsRectangleAndTheBackgroundShowsElsewhere) {
    // A quarter-size red image centred on the top-left quadrant of the canvas.
    AddImage(canvas, "Red", {0.25f, 0.75f}, {540, 960}, {1, 0, 0, 1});
    const auto shot = Frame();
    const Box box = DrawnBox(shot);
    EXPECT_EQ(box.xMin, 0);
    // 540 units are 108 pixels and the box is inclusive, so the last column is 107; 960 units are
    // 192 rows, ending at 191.
    EXPECT_EQ(box.xMax, 107);
    EXPECT_EQ(box.yMin, 0);
    EXPECT_EQ(box.yMax, 191);
    EXPECT_TRUE(Near(shot.At(54, 96), kRed));
    EXPECT_TRUE(Near(shot.At(162, 288), kBlack));
}

TEST_F(RenderFixture, DrawingScalesFromTheCamerasWindowToTheOutputsPixels) {
    // HiDPI: the camera (and the pointer) counts window points, the output has twice the pixels.
    engine.System<ui::Camera>().SetWindowPixels(kWidth / 2, kHeight / 2);
    AddImage(canvas, "Red", {0.25f, 0.75f}, {540, 960}, {1, 0, 0, 1});
    const Box box = DrawnBox(Frame());
    // The same box as with a full-size window: the camera now spans 108 × 192 points, and drawing
    // in points without scaling to pixels would end at 53 and 95.
    EXPECT_EQ(box.xMax, 107);
    EXPECT_EQ(box.yMax, 191);
}

TEST_F(RenderFixture, CanvasGroupsMultiplyTheirAlphas) {
    scene::SceneObject* outer = Place(canvas, "Outer", {0.5f, 0.5f}, {1080, 1920});
    outer->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
    AddImage(outer, "Half", {0.5f, 0.75f}, {400, 400}, {1, 1, 1, 1});
    ui::Image* quarter = AddImage(outer, "Quarter", {0.5f, 0.25f}, {400, 400}, {1, 1, 1, 1});
    quarter->GetObject().AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
    const auto shot = Frame();
    // Over black, white at alpha 0.5 gives 0.5 × 255 = 127.5, about 128; inside both groups it is
    // 0.5 × 0.5 × 255 = 63.75, about 64.
    EXPECT_TRUE(Near(shot.At(108, 96), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(shot.At(108, 288), {64, 64, 64, 255}));
}

TEST_F(RenderFixture, SortingOrderDecidesWhichOverlappingImageShows) {
    ui::Image* red = AddImage(canvas, "Red", {0.5f, 0.5f}, {400, 400}, {1, 0, 0, 1});
    AddImage(canvas, "Blue", {0.5f, 0.5f}, {400, 400}, {0, 0, 1, 1});
    EXPECT_TRUE(Near(Frame().At(108, 192), kBlue));

    // A nested canvas with its own order lifts red over its later sibling, though the order of the
    // siblings stays as it was.
    auto* raised = red->GetObject().AddComponent<ui::Canvas>();
    raised->SetOverrideSorting(true);
    raised->SetSortingOrder(1);
    EXPECT_TRUE(Near(Frame().At(108, 192), kRed));

    red->GetObject().RemoveComponent(raised);
    EXPECT_TRUE(Near(Frame().At(108, 192), kBlue));
}

TEST_F(RenderFixture, TextLabelDrawsGlyphsInsideItsRectangleWhereItsAlignmentSays) {
    struct Case {
        ui::TextAnchor alignment;
        bool left, right, top, bottom;  // which edges of the rectangle the glyphs should hug
    };
    const Case cases[] = {
        {ui::TextAnchor::UpperLeft, true, false, true, false},
        {ui::TextAnchor::MiddleCenter, false, false, false, false},
        {ui::TextAnchor::LowerRight, false, true, false, true},
    };
    scene::SceneObject* o = Place(canvas, "Label", {0.5f, 0.5f}, {900, 500});
    auto* label = o->AddComponent<ui::TextLabel>();
    label->SetText("Gridlet");
    label->SetFontSize(150);
    // The rectangle in pixels: x 18..198, y 142..242.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label->SetAlignment(c.alignment);
        const Box box = DrawnBox(Frame());
        ASSERT_FALSE(box.Empty());
        EXPECT_GE(box.xMin, 18);
        EXPECT_LE(box.xMax, 198);
        EXPECT_GE(box.yMin, 142);
        EXPECT_LE(box.yMax, 242);
        // Glyphs leave a little side bearing and line spacing; "hugging" means within 8 pixels.
        EXPECT_EQ(box.xMin - 18 <= 8, c.left);
        // Comparing with the flag tests both ways: the centred case must stay more than 8 pixels
        // away from all four edges, while UpperLeft must reach the left and top margins and keep
        // clear of the other two.
        EXPECT_EQ(198 - box.xMax <= 8, c.right);
        EXPECT_EQ(box.yMin - 142 <= 8, c.top);
        EXPECT_EQ(242 - box.yMax <= 8, c.bottom);
    }
}

TEST_F(RenderFixture, GradientLabelColoursItsTopAndBottomRowsAsSet) {
    scene::SceneObject* o = Place(canvas, "Label", {0.5f, 0.5f}, {1000, 400});
    auto* label = o->AddComponent<ui::TextLabel>();
    label->SetText("HIGH");
    label->SetFontSize(300);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    // The first two colours belong to the top corners and the last two to the bottom ones. Setting
    // them does not switch the gradient on, which the plain frame relies on.
    label->SetColorGradient(
        ui::VertexGradient({1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}));

    const auto plain = Frame();
    // Colour does not move the glyphs, so the box of the plain frame also tells where to look in
    // the gradient frame.
    const Box box = DrawnBox(plain);
    ASSERT_FALSE(box.Empty());
    // Off: the gradient is ignored and the glyphs are the label's colour (white).
    const auto brightest = [&](const backend::Screenshot& shot, int y) {
        // Edge pixels are blended with the background, so a row is judged by its brightest pixel,
        // which comes from inside a stroke. The sum of the three channels ranks them; on a tie the
        // leftmost stays.
        Rgba best = kBlack;
        for (int x = box.xMin; x <= box.xMax; ++x) {
            const Rgba p = shot.At(x, y);
            if (p.r + p.g + p.b > best.r + best.g + best.b) {
                best = p;
            }
        }
        return best;
    };
    EXPECT_TRUE(Near(brightest(plain, (box.yMin + box.yMax) / 2), kWhite));

    label->SetEnableVertexGradient(true);
    const auto shot = Frame();
    const Rgba top = brightest(shot, box.yMin + 1);
    const Rgba bottom = brightest(shot, box.yMax - 1);
    EXPECT_GT(top.r, 150);
    EXPECT_GT(top.r, top.b + 60);
    EXPECT_GT(bottom.b, 150);
    EXPECT_GT(bottom.b, bottom.r + 60);
    EXPECT_LT(top.g + bottom.g, 20);
}

TEST_F(RenderFixture, BottomAlphaMaterialFadesAnImageTowardsItsBottom) {
    ui::Image* image = AddImage(canvas, "Fading", {0.5f, 0.5f}, {1080, 1920}, {1, 1, 1, 1});
    auto material = std::make_shared<ui::Material>("UI/VerticalFade");
    material->SetFloat("_BottomAlpha", 0);
    image->SetMaterial(material);
    auto shot = Frame();
    // The image covers all 384 rows and its alpha falls evenly from 1 to 0: row 1 keeps about 254
    // of 255, row 192 about 127 and row 382 about 1.
    EXPECT_GT(shot.At(108, 1).r, 245);
    EXPECT_NEAR(shot.At(108, 192).r, 128, 6);
    EXPECT_LT(shot.At(108, 382).r, 10);

    // A shared material changes every image that uses it.
    material->SetFloat("_BottomAlpha", 1);
    material->SetFloat("_TopAlpha", 0.5f);
    // The image itself was not touched since the last frame; the new values have to reach the
    // picture through the material.
    shot = Frame();
    EXPECT_NEAR(shot.At(108, 1).r, 128, 6);
    EXPECT_GT(shot.At(108, 382).r, 245);
}

TEST_F(RenderFixture, SvgSpriteIsRasterisedSharpAtThePixelSizeAndAgainAfterAResize) {
    ui::Image* image = AddImage(canvas, "Split", {0.5f, 0.5f}, {1000, 1000}, {1, 1, 1, 1});
    image->SetSprite(ui::Sprite::Create("split", kSplitSvg));
    // 200 pixels wide from x = 8: the halves meet between x = 107 and 108.
    auto shot = Frame();
    // A tolerance of 0 matters here: a bitmap stretched from another size would mix red and blue
    // at the seam.
    EXPECT_TRUE(Near(shot.At(107, 192), kRed, 0));
    EXPECT_TRUE(Near(shot.At(108, 192), kBlue, 0));
    EXPECT_EQ(renderer->LastFrame().texturesCreated, 1);
    Frame();
    EXPECT_EQ(renderer->LastFrame().texturesCreated, 0) << "an unchanged frame reuses its textures";

    // Twice the pixels: the image is 400 pixels wide from x = 16.
    ResizeWindow(432, 768);
    shot = Frame();
    EXPECT_EQ(renderer->LastFrame().texturesCreated, 1);
    // The seam is now at 16 + 200 = 216. Stretching the old 200-pixel bitmap would blur it, hence
    // the one new texture.
    EXPECT_TRUE(Near(shot.At(215, 384), kRed, 0));
    EXPECT_TRUE(Near(shot.At(216, 384), kBlue, 0));
}

TEST_F(RenderFixture, AnimatedSizesAndTextsDoNotPileUpTextures) {
    ui::Image* image = AddImage(canvas, "Growing", {0.5f, 0.5f}, {100, 100}, {1, 1, 1, 1});
    image->SetSprite(ui::Sprite::Create("split", kSplitSvg));
    auto* label = Place(canvas, "Score", {0.5f, 0.25f}, {800, 200})->AddComponent<ui::TextLabel>();
    for (int i = 1; i <= 6; ++i) {
        image->Transform().SetLocalScale({1.f + i * 0.5f, 1.f + i * 0.5f, 1});
        label->SetText(std::to_string(i * 10));
        Frame();
        EXPECT_EQ(renderer->LastFrame().texturesCreated, 2);
        // One texture for the sprite and one for the text: the count stays at 2 because those of
        // the previous size and text are let go. Kept, they would add up to 12.
        EXPECT_EQ(renderer->LastFrame().texturesCached, 2);
    }
}

TEST_F(RenderFixture, AScaleTweenRasterisesAFewSizesThenTheExactOne) {
    AddImage(canvas, "Backdrop", {0.5f, 0.5f}, {1080, 1920}, {0.2f, 0.3f, 0.4f, 1});
    ui::Image* image = AddImage(canvas, "Growing", {0.5f, 0.5f}, {400, 400}, {1, 1, 1, 1});
    image->SetSprite(ui::Sprite::Create("split", kSplitSvg));
    Frame();
    int created = 0;
    for (int i = 1; i <= 30; ++i) {
        // The scale climbs from 1.01 to 1.3, taking the image from about 80 pixels to 104 in steps
        // of less than one pixel.
        const float s = 1.f + 0.3f * i / 30;
        image->Transform().SetLocalScale({s, s, 1});
        Frame();
        created += renderer->LastFrame().texturesCreated;
    }
    EXPECT_LE(created, 4) << "one rasterisation a frame would be 30";
    // Once the size has held still for a moment it is drawn sharp at its exact size, once.
    created = 0;
    // The scale stays at 1.3 from here on, so a new texture can come only from the renderer
    // settling on the final size.
    for (int i = 0; i < 12; ++i) {
        Frame();
        created += renderer->LastFrame().texturesCreated;
    }
    EXPECT_EQ(created, 1);
}

TEST_F(RenderFixture, MirroredAndTurnedImagesMoveTheirHalves) {
    struct Case {
        Vector3 scale;
        float degrees;
        Rgba left, right, top, bottom;  // probes 60 pixels from the centre
    };
    const Case cases[] = {
        {{1, 1, 1}, 0, kRed, kBlue, kRed, kRed},
        {{-1, 1, 1}, 0, kBlue, kRed, kBlue, kBlue},
        {{1, 1, 1}, 90, kRed, kRed, kBlue, kRed},  // a quarter turn anticlockwise: red goes down
        {{1, -1, 1}, 0, kRed, kBlue, kRed, kRed},  // flipping upside down keeps left and right
    };
    ui::Image* image = AddImage(canvas, "Split", {0.5f, 0.5f}, {800, 800}, {1, 1, 1, 1});
    image->SetSprite(ui::Sprite::Create("split", kSplitSvg));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees, scale x " + std::to_string(c.scale.x));
        image->Transform().SetLocalScale(c.scale);
        image->Transform().SetLocalRotation(Quaternion::Euler(c.degrees));
        const auto shot = Frame();
        // The probes sit 20 pixels off the centre lines to stay clear of the seam. The top and
        // bottom ones are left of centre, so an upright image gives red at both and a mirrored one
        // blue; after the quarter turn the left and right ones lie in the lower, red half.
        EXPECT_TRUE(Near(shot.At(108 - 60, 192 + 20), c.left, 40));
        EXPECT_TRUE(Near(shot.At(108 + 60, 192 + 20), c.right, 40));
        EXPECT_TRUE(Near(shot.At(108 - 20, 192 - 60), c.top, 40));
        EXPECT_TRUE(Near(shot.At(108 - 20, 192 + 60), c.bottom, 40));
    }
}

TEST_F(RenderFixture, SlicedImageKeepsItsCornersAtTheirSize) {
    // A red frame 100 units thick around a white centre; stretched to 1000 × 600.
    auto sprite = ui::Sprite::Create(
        "frame",
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 300 300'><rect width='300' "
        "height='300' "
        "fill='#ff0000'/><rect x='100' y='100' width='100' height='100' fill='#ffffff'/></svg>",
        {100, 100, 100, 100});
    // The 100-unit borders keep their size and the middle takes up the rest, growing from 100 to
    // 800 units across and to 400 down.
    ui::Image* image = AddImage(canvas, "Frame", {0.5f, 0.5f}, {1000, 600}, {1, 1, 1, 1});
    image->SetSprite(sprite);
    image->SetType(ui::ImageType::Sliced);
    // The image spans x 8..208 and y 132..252 in pixels; its frame stays 20 pixels thick.
    const auto shot = Frame();
    EXPECT_TRUE(Near(shot.At(8 + 10, 192), kRed));
    // Tells slicing from plain stretching: stretched, the frame would be a third of 200 pixels
    // wide, about 67, and x = 38 would still be red. Downwards it would be 40 pixels, covering the
    // probe at 30.
    EXPECT_TRUE(Near(shot.At(8 + 30, 192), kWhite));
    EXPECT_TRUE(Near(shot.At(108, 132 + 10), kRed));
    EXPECT_TRUE(Near(shot.At(108, 132 + 30), kWhite));
    EXPECT_TRUE(Near(shot.At(208 - 10, 252 - 10), kRed));
}

TEST_F(RenderFixture, RoundedRectangleLeavesItsCornersOut) {
    ui::Image* panel = AddImage(canvas, "Panel", {0.5f, 0.5f}, {800, 800}, {1, 1, 1, 1});
    panel->SetCornerRadius(200);
    // 160 × 160 pixels from (28, 112), corner radius 40 pixels.
    const auto shot = Frame();
    EXPECT_TRUE(Near(shot.At(29, 113), kBlack));
    // The corner's circle is centred at (68, 152). This point is 32 pixels away both across and
    // down, about 45 in all and outside the radius of 40; (60, 144) is 8 both ways, about 11, and
    // filled.
    EXPECT_TRUE(Near(shot.At(36, 120), kBlack));
    EXPECT_TRUE(Near(shot.At(29, 192), kWhite));
    EXPECT_TRUE(Near(shot.At(108, 113), kWhite));
    EXPECT_TRUE(Near(shot.At(60, 144), kWhite));
}

TEST_F(RenderFixture, RawImageShowsItsTexelsAndFollowsApply) {
    auto texture = std::make_shared<ui::Texture2D>(1, 2);
    texture->SetFilter(ui::FilterMode::Point);
    texture->SetPixel(0, 0, {1, 0, 0, 1});  // bottom
    texture->SetPixel(0, 1, {0, 0, 1, 1});  // top
    texture->Apply();
    auto* raw = Place(canvas, "Raw", {0.5f, 0.5f}, {1080, 1920})->AddComponent<ui::RawImage>();
    raw->SetTexture(texture);
    auto shot = Frame();
    EXPECT_TRUE(Near(shot.At(108, 40), kBlue));
    EXPECT_TRUE(Near(shot.At(108, 340), kRed));

    texture->SetPixel(0, 1, {1, 1, 1, 1});
    EXPECT_TRUE(Near(Frame().At(108, 40), kBlue)) << "changes show only after Apply";
    texture->Apply();
    // The raw image shares the texture, so Apply alone is enough and SetTexture need not be called
    // again.
    EXPECT_TRUE(Near(Frame().At(108, 40), kWhite));
}

TEST_F(RenderFixture, ScreenshotIsWrittenAsAPngOfTheLastFrame) {
    AddImage(canvas, "Red", {0.5f, 0.5f}, {540, 960}, {1, 0, 0, 1});
    Frame();
    // Tick count and process id keep parallel test runs from writing to the same name.
    const auto path = std::filesystem::temp_directory_path() /
                      ("gridlet-shot-" + std::to_string(SDL_GetTicks64()) + "-" +
                       std::to_string(getpid()) + ".png");
    renderer->SaveScreenshot(path.string());
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, kWidth);
    EXPECT_EQ(loaded->h, kHeight);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);

    EXPECT_THROW(renderer->SaveScreenshot("/nonexistent-dir/shot.png"), std::runtime_error);
}

namespace {

// SDL_PointInRect leaves the right and bottom edges out, so a 20-pixel rectangle from x = 98
// covers 98 to 117. An empty list covers nothing.
bool Covers(const std::vector<SDL_Rect>& rects, SDL_Point p) {
    return std::any_of(rects.begin(), rects.end(),
                       [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r) == SDL_TRUE; });
}

}  // namespace

TEST_F(RenderFixture, AFrameDrawsAgainOnlyWhereItsPictureChanged) {
    AddImage(canvas, "Backdrop", {0.5f, 0.5f}, {1080, 1920}, {0.2f, 0.3f, 0.4f, 1});
    ui::Image* box = AddImage(canvas, "Box", {0.5f, 0.5f}, {100, 100}, {1, 0, 0, 1});
    Frame();
    EXPECT_TRUE(renderer->DrewEverything()) << "the first frame";

    Frame();
    EXPECT_TRUE(renderer->Damage().empty());
    EXPECT_EQ(renderer->LastFrame().drawCalls, 0);

    // 100 layout units are 20 pixels: the box moves from the middle (108, 192) to (148, 192).
    box->Transform().SetAnchoredPosition({200, 0});
    // The screenshot shows the whole picture although only part was drawn again, so the rest has
    // to survive from the frame before.
    const backend::Screenshot shot = Frame();
    EXPECT_FALSE(renderer->DrewEverything());
    const auto& damage = renderer->Damage();
    EXPECT_TRUE(Covers(damage, {108, 192})) << "where it was";
    EXPECT_TRUE(Covers(damage, {148, 192})) << "where it is";
    EXPECT_FALSE(Covers(damage, {10, 10}));
    // The backdrop has to be drawn again where the box was: 0.2, 0.3 and 0.4 of 255 are 51, 76.5
    // and 102.
    EXPECT_TRUE(Near(shot.At(108, 192), {51, 77, 102, 255}));
    EXPECT_TRUE(Near(shot.At(148, 192), kRed));

    box->SetColor({0, 0, 1, 1});
    EXPECT_TRUE(Near(Frame().At(148, 192), kBlue)) << "a new colour is a change";
    renderer->SetBackgroundColor({1, 1, 1, 1});
    Frame();
    EXPECT_TRUE(renderer->DrewEverything()) << "a new background colour";
    renderer->Invalidate();
    Frame();
    EXPECT_TRUE(renderer->DrewEverything()) << "asked for";
}

TEST_F(RenderFixture, ArtCachedOnDiskDrawsTheSameAndADamagedFileIsDrawnAgain) {
    support::TempDataDirectory cache;
    ui::Image* image = AddImage(canvas, "Split", {0.5f, 0.5f}, {1000, 1000}, {1, 1, 1, 1});
    image->SetSprite(ui::Sprite::Create("split", kSplitSvg));
    renderer->SetArtCache(cache.Path() / "art");
    const backend::Screenshot rasterised = Frame();
    const auto files = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(cache.Path() / "art")) {
            found.push_back(entry.path());
        }
        return found;
    };
    ASSERT_EQ(files().size(), 1u) << "one sprite at one size";

    // A new run: the art comes from the file.
    const auto fromDisk = [&] {
        // A new renderer holds no textures in memory, which is what makes it stand for a new run.
        // It also starts without the old one's settings, so the background is set again for the
        // pictures to match and the cache for the file to be used.
        renderer = std::make_unique<backend::Renderer>(sdlRenderer, &engine.GetLog());
        renderer->SetBackgroundColor(kBackground);
        renderer->SetArtCache(cache.Path() / "art");
        return Frame();
    };
    EXPECT_EQ(fromDisk().rgba, rasterised.rgba);

    // Cut short: a miss, said in the log, and the art is rasterised (and kept) again.
    std::filesystem::resize_file(files()[0], 100);
    EXPECT_EQ(fromDisk().rgba, rasterised.rgba);
    const auto& log = engine.GetLog().Recent();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& e) {
        return e.message.find("is damaged") != std::string::npos;
    }));
    // One more run, now on the file written after the damage; a size above the 100 bytes it was
    // cut to shows that it was replaced.
    EXPECT_EQ(fromDisk().rgba, rasterised.rgba);
    EXPECT_GT(std::filesystem::file_size(files()[0]), 100u);
}

// A long number stays on one line inside its rectangle, smaller, instead of wrapping.
TEST_F(RenderFixture, AShrinkToFitLabelDrawsALongLineSmallerInsideItsRectangle) {
    scene::SceneObject* o = Place(canvas, "Label", {0.5f, 0.5f}, {400, 300});
    auto* label = o->AddComponent<ui::TextLabel>();
    label->SetText("123456789");
    label->SetFontSize(150);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    // With wrapping off, shrinking is the one way left to fit nine digits into 80 pixels.
    label->SetWordWrapping(false);
    label->SetShrinkToFit(true);
    // The rectangle in pixels: x 68..148; one line of 150 units is 30 pixels high.
    const Box box = DrawnBox(Frame());
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.xMin, 68);
    EXPECT_LE(box.xMax, 148);
    EXPECT_GT(box.xMax - box.xMin, 60) << "as large as fits";
    EXPECT_LE(box.yMax - box.yMin, 30) << "one line";
}

// A wrapped paragraph longer than its rectangle is drawn smaller, all of it inside.
TEST_F(RenderFixture, AShrinkToFitWrappedLabelFitsItsLinesInTheRectangleHeight) {
    scene::SceneObject* o = Place(canvas, "Label", {0.5f, 0.5f}, {400, 150});
    auto* label = o->AddComponent<ui::TextLabel>();
    label->SetText("Eine ziemlich lange Zeile, die umbrechen muss, und noch ein paar Wörter mehr");
    label->SetFontSize(60);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    // Wrapping is left as it is, unlike in the test above, so size and line breaks depend on each
    // other: smaller glyphs put more words on a line.
    label->SetShrinkToFit(true);
    // The rectangle in pixels: x 68..148, 30 pixels high; at full size the lines need ~80.
    const Box box = DrawnBox(Frame());
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.xMin, 68);
    EXPECT_LE(box.xMax, 148);
    EXPECT_LE(box.yMax - box.yMin, 30);
    EXPECT_GT(box.yMax - box.yMin, 15) << "as large as fits";
}

TEST_F(RenderFixture, AChangeToTheTreeFromInsideTheDrawIsRefused) {
    // A font that cannot be opened is reported while the frame is drawn; a listener of the log
    // that builds something in answer runs inside the draw.
    engine.GetLog().SetEchoToStderr(false);
    renderer->SetFontPath("/nonexistent/font.ttf");
    auto* label = Place(canvas, "Label", {0.5f, 0.5f}, {900, 500})->AddComponent<ui::TextLabel>();
    label->SetText("Gridlet");
    label->SetFontSize(150);
    bool locked = false;
    auto subscription =
        engine.GetLog().Subscribe([&](const std::string&, const std::string&, core::LogType) {
            // Noted before the call below, which throws and would leave anything after it undone.
            locked = engine.GetScene().StructureLocked();
            engine.GetScene().CreateObject("Toast");
        });
    // The update and the draw are run separately, so the expected exception can be pinned on
    // Render itself.
    engine.Step(1.f / 60.f);
    EXPECT_THROW(renderer->Render(engine.GetScene(), engine.System<ui::Camera>()),
                 scene::SceneLocked);
    EXPECT_TRUE(locked);
    // This holds after an exception too, so the lock must be released while the stack unwinds.
    EXPECT_FALSE(engine.GetScene().StructureLocked()) << "the lock ends with the draw";
    EXPECT_EQ(engine.GetScene().FindRoot("Toast"), nullptr);
}
