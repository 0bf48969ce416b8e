/*
 * Checks the vertical alpha profile read from a material, and the strips into which a mesh builder
 * cuts a textured quad to draw such a profile. The first test samples profiles at the bottom,
 * middle and top. The second walks through the vertices of the built mesh and makes sure that each
 * strip covers at least one whole texel row after truncation.
 */
#include "engine/backend/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Material.h"

using namespace engine;
using namespace engine::backend::render;

TEST(AlphaProfile, MaterialPropertiesGiveTheirMultipliers) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, float>> floats;
        float bottom, middle, top;
    };
    // A single end property blends linearly towards 1 at the other end: 0.5 at the bottom gives
    // 0.75 halfway. In the band cases, _InterpolationSize 1 falls from _VerticalShadow in the
    // middle to _MinShaderAlpha at both ends, and 0 keeps _VerticalShadow throughout. Setting all
    // three to 0 gives 0, not 1, so a property set to 0 is not the same as an absent one.
    const Case cases[] = {
        {"none", {}, 1, 1, 1},
        {"bottom alpha", {{"_BottomAlpha", 0.5f}}, 0.5f, 0.75f, 1},
        {"top alpha", {{"_TopAlpha", 0}}, 1, 0.5f, 0},
        {"band, all off",
         {{"_VerticalShadow", 0}, {"_MinShaderAlpha", 0}, {"_InterpolationSize", 0}},
         0,
         0,
         0},
        {"band, full",
         {{"_VerticalShadow", 0.91f}, {"_MinShaderAlpha", 0.36f}, {"_InterpolationSize", 1}},
         0.36f,
         0.91f,
         0.36f},
        {"band, no blend",
         {{"_VerticalShadow", 0.8f}, {"_MinShaderAlpha", 0.2f}, {"_InterpolationSize", 0}},
         0.8f,
         0.8f,
         0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Material material;
        for (const auto& [name, value] : c.floats) {
            material.SetFloat(name, value);
        }
        const AlphaProfile profile = AlphaProfile::FromMaterial(&material);
        EXPECT_NEAR(profile.At(0), c.bottom, 1e-5f);
        EXPECT_NEAR(profile.At(0.5f), c.middle, 1e-5f);
        EXPECT_NEAR(profile.At(1), c.top, 1e-5f);
    }
    EXPECT_TRUE(AlphaProfile::FromMaterial(nullptr).IsIdentity());
}

TEST(MeshBuilder, EveryStripOfATexturedGradientBlitsAtLeastOneTexelInsideTheTexture) {
    // The software renderer blits source rectangles of truncated texel coordinates: an empty
    // one would draw the whole texture into the strip.
    struct Case {
        const char* name;
        float pixelsPerUnit;
        int texels;  // texture height
    };
    const Case cases[] = {
        {"one texel per pixel", 1, 56}, {"stretched", 3, 2}, {"odd scale", 0.28125f, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder mesh(true);
        mesh.SetTransform({c.pixelsPerUnit, 0, 0, -c.pixelsPerUnit, 7, 300});
        AlphaProfile profile{{{0.f, 0.f}, {1.f, 1.f}}};
        Paint paint;
        paint.profile = &profile;
        const Rect quad{0, 0, 40, c.texels / c.pixelsPerUnit};
        // The profile is stretched over exactly this quad: alpha 0 at its bottom edge and 1 at its
        // top.
        paint.profileBottom = quad.yMin;
        paint.profileTop = quad.yMax();
        mesh.SetPaint(paint);
        mesh.SetTextureSize(40, c.texels);
        mesh.AddQuad(quad);
        const auto& v = mesh.Vertices();
        ASSERT_GT(v.size(), 4u) << "a gradient is drawn in strips";
        // Each strip has four vertices, with the first on its top edge and the third on its bottom
        // edge. Texture v grows downwards, so the bottom has the larger value.
        for (std::size_t q = 0; q < v.size(); q += 4) {
            const float top = v[q].tex_coord.y, bottom = v[q + 2].tex_coord.y;
            EXPECT_GE(top, 0);
            EXPECT_LE(bottom, 1);
            // Both ends are truncated before subtracting, as the renderer does. With 56 texels a
            // strip from v 0.01 to 0.015 would span 0.56 to 0.84, truncate to 0 and 0, and fail
            // here.
            EXPECT_GE(static_cast<int>(bottom * c.texels) - static_cast<int>(top * c.texels), 1)
                << "strip " << q / 4 << ": v " << top << ".." << bottom;
        }
    }
}
