/*
 * Turns rectangles in a graphic's local space into SDL vertices and indices, coloured by a paint
 * that is evaluated while the quads are added. Transform, paint and texture size must therefore be
 * set before AddQuad; changing them later leaves existing quads as they are. Clear drops the
 * geometry and the texture size but keeps transform and paint, so a second batch can follow with
 * the same ones. Axis-aligned quads are rounded to whole pixels and may be split into strips or
 * rows; rotated or skewed ones keep their exact corners.
 */
#include "engine/backend/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Material.h"

namespace engine::backend::render {

namespace {

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

float Fraction(float v, float min, float size) {
    // An empty or negative extent gives 0 instead of a division by zero, so a degenerate box takes
    // its left or bottom colour.
    return size > 0 ? std::clamp((v - min) / size, 0.f, 1.f) : 0.f;
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Enough strips that neighbouring ones differ by about one step of 8-bit colour on a full
// screen height, without drawing thinner than a pixel row.
constexpr int kMaxStrips = 128;

}  // namespace

AlphaProfile AlphaProfile::FromMaterial(const ui::Material* material) {
    if (material == nullptr) {
        return {};
    }
    // The property ids are looked up once, on the first call that has a material, and reused for
    // all later ones.
    static const int kBottomAlpha = ui::Material::PropertyToID("_BottomAlpha");
    static const int kTopAlpha = ui::Material::PropertyToID("_TopAlpha");
    static const int kVerticalShadow = ui::Material::PropertyToID("_VerticalShadow");
    static const int kMinShaderAlpha = ui::Material::PropertyToID("_MinShaderAlpha");
    static const int kInterpolationSize = ui::Material::PropertyToID("_InterpolationSize");

    const float bottom = material->GetFloatOr(kBottomAlpha, 1);
    const float top = material->GetFloatOr(kTopAlpha, 1);
    const bool linear = bottom != 1 || top != 1;
    const bool band = material->HasProperty(kVerticalShadow);
    if (!linear && !band) {
        return {};
    }
    const float shadow = material->GetFloat(kVerticalShadow);
    const float edge = material->GetFloat(kMinShaderAlpha);
    const float blend = std::clamp(material->GetFloat(kInterpolationSize), 0.f, 1.f);
    const float flat = 1 - blend;  // the middle part, as a fraction of the height, at full shadow

    // With a blend of 0.5 the flat middle is half the height, and the stops are 0, 0.25, 0.5, 0.75
    // and 1. With a blend of 0 or 1 some of them coincide, which is why duplicates are erased
    // below.
    std::vector<float> ts{0, 1};
    if (band) {
        ts.insert(ts.end(), {0.5f - flat / 2, 0.5f, 0.5f + flat / 2});
    }
    std::sort(ts.begin(), ts.end());
    ts.erase(std::unique(ts.begin(), ts.end()), ts.end());

    AlphaProfile profile;
    for (float t : ts) {
        // With both end alphas 1, shadow 1, edge 0 and blend 0.5, the stop at 0.25 is still in the
        // flat part and gets 1, while the stop at 0 gets 1 + (0 - 1) * 0.5 / 0.5 = 0.
        float a = bottom + (top - bottom) * t;
        if (band) {
            const float fromMiddle = std::abs(t - 0.5f) * 2;
            a *= fromMiddle <= flat || blend <= 0
                     ? shadow
                     : shadow + (edge - shadow) * (fromMiddle - flat) / blend;
        }
        profile.stops.emplace_back(t, a);
    }
    return profile;
}

float AlphaProfile::At(float t) const {
    if (stops.empty()) {
        return 1;
    }
    // Outside the stops the nearest one holds; nothing is extrapolated.
    if (t <= stops.front().first) {
        return stops.front().second;
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const auto& [t1, a1] = stops[i];
        if (t <= t1) {
            const auto& [t0, a0] = stops[i - 1];
            return t1 > t0 ? a0 + (a1 - a0) * (t - t0) / (t1 - t0) : a1;
        }
    }
    return stops.back().second;
}

bool Paint::VariesUp() const {
    // A profile with stops counts as varying even if all its multipliers are equal; the quad is
    // then merely split more than it needs to be.
    return !(topLeft == bottomLeft) || !(topRight == bottomRight) ||
           (profile != nullptr && !profile->IsIdentity());
}

Color Paint::At(Vector2 local) const {
    // Both fractions are clamped, so a point outside the gradient box takes the colour of the
    // nearest edge. Local y points up: 0 is the bottom pair of corners.
    const float fx = Fraction(local.x, gradientBox.xMin, gradientBox.width);
    const float fy = Fraction(local.y, gradientBox.yMin, gradientBox.height);
    Color c = Lerp(Lerp(bottomLeft, bottomRight, fx), Lerp(topLeft, topRight, fx), fy);
    c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    if (profile != nullptr && !profile->IsIdentity()) {
        c.a *= profile->At(Fraction(local.y, profileBottom, profileTop - profileBottom));
    }
    return c;
}

void MeshBuilder::Clear() {
    _vertices.clear();
    _indices.clear();
    _texWidth = _texHeight = 0;
}

void MeshBuilder::SnapToTexels(float& a, float& b, int texels) const {
    // SDL's software renderer turns an aligned textured quad into a blit from a source rectangle
    // of whole texels, truncating the coordinates; a span that truncates to no texel at all
    // blits the whole texture instead. So exact texel edges move just inside, and a span within
    // one texel (a thin strip of a stretched texture) takes that whole texel.
    if (texels <= 0 || !_stripGradients) {
        return;
    }
    constexpr float kInside = 1e-3f;
    const float n = static_cast<float>(texels);
    float lo = std::min(a, b) * n, hi = std::max(a, b) * n;
    // Coordinates must stay within the texture: its far edge is kept exact.
    const auto land = [&](float& t) {
        // With 64 texels, 0.25 lands on 16 and becomes 16.001, so that truncation cannot drop it
        // to 15; 1.0 lands on 64 and stays there.
        if (std::abs(t - std::round(t)) < kInside) {
            t = std::round(t) >= n ? n : std::round(t) + kInside;
        }
    };
    land(lo);
    land(hi);
    // A span from 10.2 to 10.6 truncates to nothing and is widened to 10.001 and 11.001, which
    // blits texel 10.
    if (std::floor(hi) - std::floor(lo) < 1 && hi < n) {
        lo = std::floor(lo) + kInside;
        hi = std::min(lo + 1, n);
    }
    // The larger coordinate goes back to the end it came from, so a mirrored quad stays mirrored.
    if (a <= b) {
        a = lo / n, b = hi / n;
    } else {
        a = hi / n, b = lo / n;
    }
}

void MeshBuilder::SetTransform(const Affine2& localToPixels) {
    _toPixels = localToPixels;
    const float scale = std::max(std::abs(localToPixels.a) + std::abs(localToPixels.b),
                                 std::abs(localToPixels.c) + std::abs(localToPixels.d));
    // The tolerance grows with the scale, so float noise in a large transform does not count as a
    // rotation. Mirroring still counts as aligned; a quarter turn does not.
    const float eps = 1e-5f * scale;
    _axisAligned = std::abs(localToPixels.b) <= eps && std::abs(localToPixels.c) <= eps;
}

Vector2 MeshBuilder::Scale() const {
    // These are the lengths of the transformed unit axes, so they hold under rotation and carry no
    // sign for mirroring.
    return {std::hypot(_toPixels.a, _toPixels.b), std::hypot(_toPixels.c, _toPixels.d)};
}

Vector2 MeshBuilder::PixelSize(Rect local) const {
    const Affine2& m = _toPixels;
    if (_axisAligned) {
        // The edges are rounded, not the width, exactly as AddAlignedQuad does: 0.4 to 2.6 covers
        // 3 pixels although it is 2.2 wide. If the two differed, textures would no longer map one
        // to one.
        return {
            std::abs(std::round(m.a * local.xMax() + m.tx) - std::round(m.a * local.xMin + m.tx)),
            std::abs(std::round(m.d * local.yMax() + m.ty) - std::round(m.d * local.yMin + m.ty))};
    }
    const Vector2 s = Scale();
    return {std::round(local.width * s.x), std::round(local.height * s.y)};
}

void MeshBuilder::AddQuad(Rect local, UvRect uv) {
    // Written as a negation so that a NaN size is rejected too.
    if (!(local.width > 0) || !(local.height > 0)) {
        return;
    }
    if (_axisAligned) {
        AddAlignedQuad(local, uv);
    } else {
        AddFreeQuad(local, uv);
    }
}

SDL_Vertex MeshBuilder::Vertex(Vector2 pixel, Vector2 local, Vector2 uv) const {
    const Color c = _paint.At(local);
    return {{pixel.x, pixel.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, {uv.x, uv.y}};
}

// Appends four vertices and six indices per quad. Renderer::Submit finds quads by these strides,
// and the corner order must be top-left, top-right, bottom-right, bottom-left.
void MeshBuilder::Emit(const SDL_Vertex (&quad)[4]) {
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), std::begin(quad), std::end(quad));
    for (int i : {0, 1, 2, 0, 2, 3}) {
        _indices.push_back(base + i);
    }
}

void MeshBuilder::AddAlignedQuad(Rect local, UvRect uv) {
    const Affine2& m = _toPixels;
    // Screen edges and the texture coordinates that go with them, whatever the mirroring.
    float left = m.a * local.xMin + m.tx, right = m.a * local.xMax() + m.tx;
    float uLeft = uv.u0, uRight = uv.u1;
    // A mirrored axis arrives with its edges reversed; swapping the texture coordinates along with
    // them keeps the picture mirrored while the vertices stay in screen order.
    if (left > right) {
        std::swap(left, right);
        std::swap(uLeft, uRight);
    }
    float top = m.d * local.yMax() + m.ty, bottom = m.d * local.yMin + m.ty;
    float vTop = uv.v0, vBottom = uv.v1;
    if (top > bottom) {
        std::swap(top, bottom);
        std::swap(vTop, vBottom);
    }
    // Whole pixels: crisp edges, and textures made at this size map one texel to one pixel.
    left = std::round(left);
    right = std::round(right);
    top = std::round(top);
    bottom = std::round(bottom);
    // A quad whose edges round to the same pixel, such as 3.6 and 4.4, draws nothing. Past this
    // point m.a and m.d cannot be 0, which localAt relies on when it divides by them.
    if (right <= left || bottom <= top) {
        return;
    }
    const auto localAt = [&](float x, float y) {
        return Vector2{(x - m.tx) / m.a, (y - m.ty) / m.d};
    };
    const auto vAt = [&](float y) { return vTop + (vBottom - vTop) * (y - top) / (bottom - top); };

    float uA = uLeft, uB = uRight;
    SnapToTexels(uA, uB, _texWidth);
    const auto emitRows = [&](float y0, float y1, bool uniform) {
        float va = vAt(y0), vb = vAt(y1);
        SnapToTexels(va, vb, _texHeight);
        if (uniform) {
            // A uniform strip takes the colour at its centre, the average of a linear change
            // across it.
            const Color c = _paint.At(localAt((left + right) / 2, (y0 + y1) / 2));
            const SDL_Color sc{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
            Emit({{{left, y0}, sc, {uA, va}},
                  {{right, y0}, sc, {uB, va}},
                  {{right, y1}, sc, {uB, vb}},
                  {{left, y1}, sc, {uA, vb}}});
        } else {
            Emit({Vertex({left, y0}, localAt(left, y0), {uA, va}),
                  Vertex({right, y0}, localAt(right, y0), {uB, va}),
                  Vertex({right, y1}, localAt(right, y1), {uB, vb}),
                  Vertex({left, y1}, localAt(left, y1), {uA, vb})});
        }
    };

    if (!_paint.VariesUp() && !_paint.VariesAcross()) {
        emitRows(top, bottom, true);
    } else if (_stripGradients && !_paint.VariesAcross()) {
        // 720 rows make 128 strips of 5 or 6 rows: the first covers rows 0 to 5, the second 5 to
        // 11. Neighbours share the same rounded edge, so there is no gap or overlap, and having no
        // more strips than rows keeps each at least one row high.
        const int rows = static_cast<int>(bottom - top);
        const int strips = std::min(rows, kMaxStrips);
        for (int i = 0; i < strips; ++i) {
            const float y0 = top + std::floor(static_cast<float>(i) * rows / strips);
            const float y1 = top + std::floor(static_cast<float>(i + 1) * rows / strips);
            emitRows(y0, y1, true);
        }
    } else {
        // Vertex colours, with a row at every profile stop so that interpolation follows it.
        std::vector<float> rows{top, bottom};
        if (_paint.profile != nullptr) {
            const float span = _paint.profileTop - _paint.profileBottom;
            for (const auto& [t, a] : _paint.profile->stops) {
                // Stops are rounded to pixel rows like the outer edges; those that fall on or
                // beyond an edge add no row.
                const float y = std::round(m.d * (_paint.profileBottom + t * span) + m.ty);
                if (y > top && y < bottom) {
                    rows.push_back(y);
                }
            }
        }
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            emitRows(rows[i], rows[i + 1], false);
        }
    }
}

void MeshBuilder::AddFreeQuad(Rect local, UvRect uv) {
    std::vector<float> rows{local.yMin, local.yMax()};
    if (_paint.profile != nullptr) {
        const float span = _paint.profileTop - _paint.profileBottom;
        for (const auto& [t, a] : _paint.profile->stops) {
            const float y = _paint.profileBottom + t * span;
            if (y > local.yMin && y < local.yMax()) {
                rows.push_back(y);
            }
        }
    }
    std::sort(rows.begin(), rows.end());
    const auto vAt = [&](float y) {
        // Local y grows upwards and v downwards: yMin gets v1 and yMax gets v0.
        return uv.v1 + (uv.v0 - uv.v1) * (y - local.yMin) / local.height;
    };
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const float y0 = rows[i], y1 = rows[i + 1];
        // Two stops at the same height would make an empty quad.
        if (y1 <= y0) {
            continue;
        }
        const Vector2 tl{local.xMin, y1}, tr{local.xMax(), y1}, br{local.xMax(), y0},
            bl{local.xMin, y0};
        Emit({Vertex(_toPixels.Apply(tl), tl, {uv.u0, vAt(y1)}),
              Vertex(_toPixels.Apply(tr), tr, {uv.u1, vAt(y1)}),
              Vertex(_toPixels.Apply(br), br, {uv.u1, vAt(y0)}),
              Vertex(_toPixels.Apply(bl), bl, {uv.u0, vAt(y0)})});
    }
}

}  // namespace engine::backend::render
