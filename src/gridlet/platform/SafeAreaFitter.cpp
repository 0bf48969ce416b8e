/*
 * Turns a pixel rectangle into anchors: Start keeps the canvas rectangle, and TryApplySafeArea
 * divides the safe area by its size. Awake has to store the transform first, and a later call
 * reuses the kept canvas size without measuring again.
 */
#include "gridlet/platform/SafeAreaFitter.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

namespace gridlet::platform {

void SafeAreaFitter::Start() {
    // The canvas this object really lives on, whatever its name; none (or an empty one) leaves
    // the rectangle as the template made it.
    auto* canvas = GetObject().GetComponentInParent<engine::ui::Canvas>();
    if (canvas == nullptr) {
        return;
    }
    const engine::Rect pixels = canvas->RootCanvas()->PixelRect();
    // The negated comparison also refuses NaN, besides zero and negative sizes; both sizes become
    // divisors.
    if (!(pixels.width > 0) || !(pixels.height > 0)) {
        return;
    }
    canvasPixelRect = pixels;
    TryApplySafeArea();
}

void SafeAreaFitter::TryApplySafeArea() {
    engine::scene::RectTransform* transform = _safeAreaTransform.Get();
    if (transform == nullptr || !canvasPixelRect) {
        return;
    }
    engine::Rect safeArea;
    if (_safeArea) {
        safeArea = _safeArea();
    } else {
        const auto& camera = engine::core::Engine::Current().System<engine::ui::Camera>();
        safeArea = {0, 0, static_cast<float>(camera.WidthPx()),
                    static_cast<float>(camera.HeightPx())};
    }
    const engine::Rect& canvas = *canvasPixelRect;
    // On a 1000 by 2000 canvas, a full-width safe area from y 100 to 1900 gives the anchors (0,
    // 0.05) and (1, 0.95).
    transform->SetAnchorMin({safeArea.xMin / canvas.width, safeArea.yMin / canvas.height});
    transform->SetAnchorMax({safeArea.xMax() / canvas.width, safeArea.yMax() / canvas.height});
}

}  // namespace gridlet::platform
