#pragma once

#include "engine/scene/Math.h"

namespace engine::core {
class Engine;
}

namespace engine::ui {

/// Maps window pixels to world units and back. The root canvas has a reference size of
/// 1080 × 1920 layout units and 192 layout units make one world unit (the canvas is 10 world
/// units high). The canvas fits the window: a wider window shows more at the sides, a taller one
/// more at the top and bottom; the origin is the window's centre, y up.
class Camera {
  public:
    static constexpr float kReferenceWidth = 1080.f;
    static constexpr float kReferenceHeight = 1920.f;
    static constexpr float kLayoutUnitsPerWorldUnit = 192.f;

    Camera() = default;
    /// As an engine system: engine.System<ui::Camera>().
    explicit Camera(core::Engine&) {}

    void SetWindowPixels(int width, int height) {
        _widthPx = width > 0 ? width : 1;
        _heightPx = height > 0 ? height : 1;
    }
    int WidthPx() const { return _widthPx; }
    int HeightPx() const { return _heightPx; }

    /// Pixels per layout unit of the root canvas.
    float PixelsPerLayoutUnit() const {
        const float sx = _widthPx / kReferenceWidth;
        const float sy = _heightPx / kReferenceHeight;
        return sx < sy ? sx : sy;
    }
    float PixelsPerWorldUnit() const { return PixelsPerLayoutUnit() * kLayoutUnitsPerWorldUnit; }

    /// The root canvas's size in layout units for this window (at least the reference size).
    Vector2 CanvasSize() const {
        const float s = PixelsPerLayoutUnit();
        return {_widthPx / s, _heightPx / s};
    }

    /// Pixel coordinates have y down from the top-left corner.
    Vector2 ScreenToWorld(Vector2 px) const {
        const float s = PixelsPerWorldUnit();
        return {(px.x - _widthPx / 2.f) / s, (_heightPx / 2.f - px.y) / s};
    }
    Vector2 WorldToScreen(Vector2 world) const {
        const float s = PixelsPerWorldUnit();
        return {_widthPx / 2.f + world.x * s, _heightPx / 2.f - world.y * s};
    }

  private:
    int _widthPx = 540;
    int _heightPx = 960;
};

}  // namespace engine::ui
