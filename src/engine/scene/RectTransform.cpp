/*
 * Works out where a rectangle lies from its anchors, pivot, size delta and anchored position, and
 * converts between local, parent and world space. Those stored values are the only state: sizes
 * and matrices are computed anew on each call by walking up the parents, so a change to a parent
 * shows at once in its children. GetRect and AnchorReference turn anchors into numbers,
 * LocalPosition and LocalToParent build on them, and LocalToWorld chains the results up to the
 * root. The setters for size and position run the same sums backwards and store the outcome
 * relative to the anchors.
 */
#include "engine/scene/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"

namespace engine::scene {

namespace {

constexpr float kRadToDeg = 180.f / 3.14159265358979f;

struct Decomposed {
    float degrees;
    Vector2 scale;
};

// Recovers angle and scale from a matrix made by Trs. The x scale is a length and so never
// negative; a mirrored matrix shows up as a negative y scale, because the determinant keeps its
// sign. A scale of (-1, 1) therefore comes back as a half turn with scale (1, -1), which is the
// same transform.
Decomposed Decompose(const Affine2& m) {
    const float sx = std::hypot(m.a, m.b);
    const float det = m.a * m.d - m.b * m.c;
    // With a zero x scale the determinant is zero too, so the y scale is taken from the length of
    // the second column.
    const float sy = sx == 0 ? std::hypot(m.c, m.d) : det / sx;
    return {std::atan2(m.b, m.a) * kRadToDeg, {sx, sy}};
}

}  // namespace

RectTransform* RectTransform::Parent() const {
    SceneObject* parent = GetObject().Parent();
    return parent != nullptr ? &parent->Transform() : nullptr;
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = Parent();
    if (parent == nullptr) {
        return {};
    }
    const Rect p = parent->GetRect();
    const Vector2 amin{p.xMin + p.width * _anchorMin.x, p.yMin + p.height * _anchorMin.y};
    const Vector2 amax{p.xMin + p.width * _anchorMax.x, p.yMin + p.height * _anchorMax.y};
    // The pivot picks the point between the two anchors. In a parent spanning -100 to 100, anchors
    // 0.25 and 0.75 lie at -50 and 50, and a pivot of 0.5 gives 0.
    return {amin.x + (amax.x - amin.x) * _pivot.x, amin.y + (amax.y - amin.y) * _pivot.y};
}

Rect RectTransform::GetRect() const {
    Vector2 size = _sizeDelta;
    if (const RectTransform* parent = Parent()) {
        const Rect p = parent->GetRect();
        // The size delta is added to the span between the anchors: a parent 200 wide, anchors 0
        // and 1 and a delta of -20 give 180, and with pivot 0.5 xMin becomes -90. Without a parent
        // the delta is the whole size.
        size.x += p.width * (_anchorMax.x - _anchorMin.x);
        size.y += p.height * (_anchorMax.y - _anchorMin.y);
    }
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Stretch() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _pivot = {0.5f, 0.5f};
    _sizeDelta = {0, 0};
    // Depth is kept, and so are scale and rotation.
    _anchoredPosition = {0, 0, _anchoredPosition.z};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 anchoredPosition, Vector2 pivot) {
    _anchorMin = anchor;
    // Equal anchors make the anchor span zero, so the size delta below is the actual size and does
    // not follow the parent.
    _anchorMax = anchor;
    _pivot = pivot;
    _sizeDelta = size;
    _anchoredPosition = {anchoredPosition.x, anchoredPosition.y, _anchoredPosition.z};
}

void RectTransform::SetSize(Vector2 size) {
    Vector2 span{};
    if (const RectTransform* parent = Parent()) {
        const Rect p = parent->GetRect();
        span = {p.width * (_anchorMax.x - _anchorMin.x), p.height * (_anchorMax.y - _anchorMin.y)};
    }
    // Reverses the sum in GetRect: for a width of 180 over an anchor span of 200 it stores -20.
    // The anchors stay, so a later resize of the parent still changes this rectangle.
    _sizeDelta = size - span;
}

Vector3 RectTransform::LocalPosition() const {
    const Vector2 ref = AnchorReference();
    return {ref.x + _anchoredPosition.x, ref.y + _anchoredPosition.y, _anchoredPosition.z};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    const Vector2 ref = AnchorReference();
    // Only the offset from the anchor reference is stored, so changing anchors or pivot afterwards
    // moves the local position.
    _anchoredPosition = {p.x - ref.x, p.y - ref.y, p.z};
}

Affine2 RectTransform::LocalToParent() const {
    const Vector3 p = LocalPosition();
    return Affine2::Trs({p.x, p.y}, _localRotation.zDegrees, {_localScale.x, _localScale.y});
}

Affine2 RectTransform::LocalToWorld() const {
    const RectTransform* parent = Parent();
    return parent != nullptr ? parent->LocalToWorld() * LocalToParent() : LocalToParent();
}

Vector3 RectTransform::WorldPosition() const {
    const Vector2 p = LocalToWorld().Apply({0, 0});
    float z = 0;
    for (const RectTransform* t = this; t != nullptr; t = t->Parent()) {
        // Depth is added up the chain without scale or rotation; SetWorldPosition relies on this
        // when it subtracts the parent's depth.
        z += t->_anchoredPosition.z;
    }
    return {p.x, p.y, z};
}

void RectTransform::SetWorldPosition(Vector3 p) {
    const RectTransform* parent = Parent();
    if (parent == nullptr) {
        SetLocalPosition(p);
        return;
    }
    const Vector2 local = parent->LocalToWorld().Inverse().Apply({p.x, p.y});
    SetLocalPosition({local.x, local.y, p.z - parent->WorldPosition().z});
}

void RectTransform::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (!worldPositionStays) {
        // The stored values stay as they are and are now read against the new parent, so the
        // object may move on screen.
        GetObject().SetParentRaw(parent);
        return;
    }
    // Both must be measured before SetParentRaw, since afterwards LocalToWorld goes through the
    // new parent.
    const Vector3 worldPosition = WorldPosition();
    const Decomposed world = Decompose(LocalToWorld());
    GetObject().SetParentRaw(parent);
    Decomposed parentWorld{0, {1, 1}};
    if (const RectTransform* p = Parent()) {
        parentWorld = Decompose(p->LocalToWorld());
    }
    // A parent scale of zero leaves the world scale as the local one, which avoids infinities.
    const auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    // Angles subtract and scales divide: 30 degrees under a parent at 10 becomes 20, and scale 2
    // under a parent at 4 becomes 0.5.
    _localRotation = {world.degrees - parentWorld.degrees};
    _localScale = {safeDiv(world.scale.x, parentWorld.scale.x),
                   safeDiv(world.scale.y, parentWorld.scale.y), _localScale.z};
    SetWorldPosition(worldPosition);
}

Rect RectTransform::WorldRect() const {
    const Rect r = GetRect();
    const Affine2 m = LocalToWorld();
    // All four corners are needed because rotation can make any of them the extreme one: a 100 by
    // 100 square turned by 45 degrees has a box about 141 wide.
    const Vector2 corners[4] = {m.Apply({r.xMin, r.yMin}), m.Apply({r.xMax(), r.yMin}),
                                m.Apply({r.xMin, r.yMax()}), m.Apply({r.xMax(), r.yMax()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::scene
