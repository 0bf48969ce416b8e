#include "engine/scene/Template.h"

#include <stdexcept>

namespace engine::scene {

SceneObject* Template::Instantiate(Scene& scene, SceneObject* parent, const Injector& inject) const {
    if (!_builder) {
        throw std::logic_error("Template '" + _name + "' has no builder.");
    }
    scene.BeginConstruction();
    SceneObject* root = scene.CreateObject(_name + "(Clone)", parent);
    try {
        _builder(*root);
    } catch (...) {
        scene.EndConstruction(root, {});
        scene.DestroyImmediate(root);
        throw;
    }
    scene.EndConstruction(root, inject);
    return root;
}

}  // namespace engine::scene
