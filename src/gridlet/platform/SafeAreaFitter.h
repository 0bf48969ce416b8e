#pragma once

#include <functional>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Weak.h"

namespace gridlet::platform {

/// Anchors its rectangle to the device's safe area (the part of the screen free of notches and
/// rounded corners), as fractions of the canvas it lives on.
///
/// The safe area is read in pixels with y up from the bottom edge. On desktop it is the whole
/// window (SDL has no cut-out query there); a source can be given to stand for a device.
class SafeAreaFitter final : public engine::scene::Component {
  public:
    using SafeAreaSource = std::function<engine::Rect()>;

    /// Without a source the safe area is the window's full pixel rectangle.
    explicit SafeAreaFitter(SafeAreaSource safeArea = {}) : _safeArea(std::move(safeArea)) {}

    /// Applies the safe area again, against the canvas rectangle kept at start.
    void TryApplySafeArea();

    /// The pixel rectangle of the canvas kept at start; empty when there was no usable canvas.
    const std::optional<engine::Rect>& CanvasPixelRect() const { return canvasPixelRect; }

  protected:
    void Awake() override { _safeAreaTransform = &Transform(); }
    void Start() override;

  private:
    std::optional<engine::Rect> canvasPixelRect;
    engine::scene::Weak<engine::scene::RectTransform> _safeAreaTransform;
    SafeAreaSource _safeArea;
};

}  // namespace gridlet::platform
