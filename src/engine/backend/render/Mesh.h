#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

#include "engine/scene/Math.h"

namespace engine::ui {
class Material;
}

namespace engine::backend::render {

/// A multiplier of alpha along a rectangle's height: piecewise linear through its stops
/// (t from 0 at the bottom edge to 1 at the top edge). No stops means 1 everywhere.
struct AlphaProfile {
    std::vector<std::pair<float, float>> stops;  // (t, multiplier), t ascending

    /// The meanings the renderer gives to material properties (see ui::Material).
    static AlphaProfile FromMaterial(const ui::Material* material);
    bool IsIdentity() const { return stops.empty(); }
    float At(float t) const;
};

/// Texture coordinates of a quad: (u0, v0) at its top-left corner, (u1, v1) at its bottom-right
/// (v grows downwards, as in the texture).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// How a quad is coloured: a tint, four corner colours over a box (bilinear, clamped), and an
/// alpha profile over the height of another box. All boxes in the quads' local space.
struct Paint {
    Color tint{1, 1, 1, 1};
    Color topLeft{1, 1, 1, 1}, topRight{1, 1, 1, 1}, bottomLeft{1, 1, 1, 1},
        bottomRight{1, 1, 1, 1};
    Rect gradientBox{0, 0, 1, 1};
    const AlphaProfile* profile = nullptr;
    float profileBottom = 0;
    float profileTop = 1;

    bool VariesAcross() const { return !(topLeft == topRight) || !(bottomLeft == bottomRight); }
    bool VariesUp() const;
    Color At(Vector2 local) const;
};

/// Builds the triangles of one draw call from quads in a graphic's local space.
///
/// SDL's software renderer blits a quad fast only when it is axis-aligned, its vertices come
/// in screen order top-left, top-right, bottom-right, bottom-left, and its colour is uniform; any
/// other quad is rasterised triangle by triangle, many times slower. So with `stripGradients`
/// (the software renderer) a colour that changes only vertically is drawn as horizontal strips
/// of uniform colour, whole pixel rows each; otherwise colours go on the vertices.
class MeshBuilder {
  public:
    explicit MeshBuilder(bool stripGradients) : _stripGradients(stripGradients) {}

    void Clear();
    /// Local space to output pixels (y down).
    void SetTransform(const Affine2& localToPixels);
    void SetPaint(const Paint& paint) { _paint = paint; }
    /// The size in texels of the texture the quads will be drawn with; 0 × 0 for none.
    void SetTextureSize(int width, int height) {
        _texWidth = width;
        _texHeight = height;
    }
    bool AxisAligned() const { return _axisAligned; }

    void AddQuad(Rect local, UvRect uv = {});
    /// The size in whole pixels that AddQuad gives the rectangle: what to rasterise a texture
    /// at so that it maps one texel to one pixel.
    Vector2 PixelSize(Rect local) const;
    /// Output pixels per local unit along the local x and y axes.
    Vector2 Scale() const;

    bool Empty() const { return _indices.empty(); }
    const std::vector<SDL_Vertex>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }

  private:
    void AddAlignedQuad(Rect local, UvRect uv);
    void AddFreeQuad(Rect local, UvRect uv);
    void Emit(const SDL_Vertex (&quad)[4]);
    SDL_Vertex Vertex(Vector2 pixel, Vector2 local, Vector2 uv) const;
    void SnapToTexels(float& a, float& b, int texels) const;

    bool _stripGradients;
    Affine2 _toPixels;
    bool _axisAligned = true;
    Paint _paint;
    int _texWidth = 0;
    int _texHeight = 0;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine::backend::render
