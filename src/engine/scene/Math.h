/*
 * Supplies the small value types that the scene's layout maths passes around by copy. Position,
 * angle and scale meet in Affine2: Trs builds a transform from them, the product chains a child's
 * transform into its parent's, and Inverse leads from the parent's space back to the child's. The
 * types hold no shared state and do not restrict the values put into them.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    Vector2 xy() const { return {x, y}; }
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vector3 a, Vector3 b) = default;
};

/// Interface objects only turn about the depth axis, so a rotation is its angle in degrees.
struct Quaternion {
    float zDegrees = 0;

    static Quaternion Euler(float z) { return {z}; }
    static Quaternion Identity() { return {0}; }
    friend bool operator==(Quaternion a, Quaternion b) = default;
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // Maps channels of 0 to 255 onto 0 to 1, so 51 becomes 0.2; values outside that range are not
    // clamped.
    static Color Rgba(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    friend bool operator==(Color a, Color b) = default;
};

struct Rect {
    float xMin = 0;
    float yMin = 0;
    float width = 0;
    float height = 0;

    float xMax() const { return xMin + width; }
    float yMax() const { return yMin + height; }
    Vector2 center() const { return {xMin + width / 2, yMin + height / 2}; }
    Vector2 size() const { return {width, height}; }
    /// Minimum edges included, maximum edges excluded.
    bool Contains(Vector2 p) const {
        // With xMin 0 and width 100, x = 100 is outside, so two rectangles that share an edge
        // never both claim a point on it. A zero or negative size contains nothing.
        return p.x >= xMin && p.x < xMax() && p.y >= yMin && p.y < yMax();
    }
};

/// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then turns, then moves: Trs({10, 0}, 90, {2, 1}) takes (1, 0) to (2, 0), then
    // (0, 2), then (10, 2), up to rounding.
    static Affine2 Trs(Vector2 t, float degrees, Vector2 s) {
        const float r = degrees * 3.14159265358979f / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The right-hand transform acts first: (m * n).Apply(p) equals m.Apply(n.Apply(p)), so a
    // parent stands to the left of its child.
    friend Affine2 operator*(const Affine2& m, const Affine2& n) {
        return {m.a * n.a + m.c * n.b,          m.b * n.a + m.d * n.b,
                m.a * n.c + m.c * n.d,          m.b * n.c + m.d * n.d,
                m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    Affine2 Inverse() const {
        const float det = a * d - b * c;
        // A zero scale on either axis cannot be undone; the result then sends every point to (0,
        // 0) instead of dividing by zero.
        if (det == 0) {
            return {0, 0, 0, 0, 0, 0};
        }
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The move is undone in inverted axes: with a = d = 2 and tx = 10, ia is 0.5 and the new
        // tx is -5, so 14 returns to 2.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace engine
