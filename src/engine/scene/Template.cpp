#include "engine/scene/Template.h"

#include <stdexcept>

namespace engine::scene {

SceneObject* Template::Instantiate(Scene& scene, SceneObject* parent,
                                   const Injector& inject) const {
    if (!_builder) {
        throw std::logic_error("Template '" + _name + "' has no builder.");
    }
    scene.BeginConstruction();
    SceneObject* root = scene.CreateObject(_name + "(Clone)", parent);
    try {
        _builder(*root);
    } catch (...) {
        scene.AbandonConstruction(root);
        scene.DestroyImmediate(root);
        throw;
    }
    try {
        scene.EndConstruction(root, inject);
    } catch (...) {
        // A failed injection has already abandoned the construction; a failed creation step
        // has run the others. Either way the copy goes.
        scene.DestroyImmediate(root);
        throw;
    }
    return root;
}

}  // namespace engine::scene
