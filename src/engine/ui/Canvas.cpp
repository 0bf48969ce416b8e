/*
 * Answers where a canvas stands in the hierarchy by walking its ancestors, and reports the window
 * rectangle from the camera. Disabled canvases above are passed over.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Camera.h"

namespace engine::ui {

bool Canvas::IsRootCanvas() const {
    for (const scene::SceneObject* o = GetObject().Parent(); o != nullptr; o = o->Parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->Enabled()) {
            return false;
        }
    }
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const scene::SceneObject* o = GetObject().Parent(); o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>(); c != nullptr && c->Enabled()) {
            // No early exit: each enabled canvas found higher up replaces the last, so the topmost
            // wins.
            root = c;
        }
    }
    return root;
}

Rect Canvas::PixelRect() const {
    const Camera& camera = core::Engine::Current().System<Camera>();
    return {0, 0, static_cast<float>(camera.WidthPx()), static_cast<float>(camera.HeightPx())};
}

}  // namespace engine::ui
