/*
 * Sizes, scales and centres the root canvas from the camera, at once on enabling and then on each
 * CanvasUpdates run.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasUpdates.h"

namespace engine::ui {

void CanvasScaler::Apply() {
    const Camera& camera = core::Engine::Current().System<Camera>();
    scene::RectTransform& t = Transform();
    const float scale = 1.f / Camera::kLayoutUnitsPerWorldUnit;
    // A 540 × 1200 window has 0.5 pixels per unit, so the canvas becomes 1080 × 2400.
    t.SetSize(camera.CanvasSize());
    t.SetLocalScale({scale, scale, 1});
    t.SetLocalPosition({0, 0, 0});
}

void CanvasScaler::OnEnable() {
    Apply();
    core::Engine::Current().System<CanvasUpdates>().Add(this);
}

void CanvasScaler::OnDisable() {
    // With no current engine there is no list to leave.
    if (core::Engine* engine = core::Engine::CurrentOrNull()) {
        engine->System<CanvasUpdates>().Remove(this);
    }
}

}  // namespace engine::ui
