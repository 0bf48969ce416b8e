/*
 * Checks how a sprite reads its size from SVG text, refuses text it cannot use, and rewrites the
 * root tag for a wanted pixel size.
 */
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace engine;
using namespace engine::ui;

TEST(Sprite, SizeComesFromTheViewBoxOrElseWidthAndHeight) {
    // The cases cover viewBox winning over width and height, a comment holding a false "<svg"
    // before the root, both quote styles, a "px" suffix, and commas with a negative origin.
    struct Case {
        const char* svg;
        Vector2 size;
    };
    const Case cases[] = {
        {"<svg viewBox='0 0 120 80' width='12' height='8'/>", {120, 80}},
        {"<?xml version='1.0'?><!-- <svgish> --><svg width=\"64px\" height=\"32\"></svg>",
         {64, 32}},
        {"<svg\nviewBox=\"-10,-10 20,40\"><rect/></svg>", {20, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sprite::Create("s", c.svg)->Size(), c.size) << c.svg;
    }
}

TEST(Sprite, BadSvgTextIsRejectedWithItsId) {
    for (const char* svg :
         {"<rect/>", "<svg viewBox='0 0 0 10'/>", "<svg width='10'>", "<svg viewBox='0 0 10 10'"}) {
        try {
            Sprite::Create("cell-red", svg);
            ADD_FAILURE() << svg;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("cell-red"), std::string::npos) << e.what();
        }
    }
}

TEST(Sprite, PixelSizeRewriteReplacesOnlyTheRootsSizing) {
    auto sprite = Sprite::Create(
        "s",
        "<svg xmlns='http://www.w3.org/2000/svg' width='5' viewBox='0 0 10 20' fill='red' "
        "preserveAspectRatio='xMidYMid'><rect width='10' height='20'/></svg>");
    // The root's own width, viewBox and preserveAspectRatio give way to new ones, while the
    // child's width stays. "none" permits uneven stretching, here 3 times across and 2 times down.
    EXPECT_EQ(sprite->SvgForPixelSize(30, 40),
              "<svg xmlns='http://www.w3.org/2000/svg'   fill='red'  width=\"30\" height=\"40\" "
              "viewBox=\"0 0 "
              "10 20\" preserveAspectRatio=\"none\"><rect width='10' height='20'/></svg>");
}
