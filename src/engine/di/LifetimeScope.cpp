/*
 * Builds a scene object's container in its creation step and drops it on destruction; the parent
 * is looked up only after both registration sources have filled the builder.
 */
#include "engine/di/LifetimeScope.h"

#include <stdexcept>

#include "engine/di/ApplicationScope.h"
#include "engine/scene/Scene.h"

namespace engine::di {

LifetimeScope::LifetimeScope(Configurator configure, Container* parent)
    : _configure(std::move(configure)), _parent(parent), _explicitParent(parent != nullptr) {}

LifetimeScope::~LifetimeScope() = default;

void LifetimeScope::Awake() {
    if (_container) {
        throw std::logic_error("LifetimeScope on '" + GetObject().Path() + "' is already built.");
    }
    scene::Scene& scene = GetScene();
    // Both ways out of the build must reach EndConstruction, so the catch block calls it too
    // before rethrowing; _container then stays null.
    scene.BeginConstruction();
    try {
        BeforeBuild();
        ContainerBuilder builder;
        Configure(builder);
        if (_configure) {
            _configure(builder);
        }
        _container = builder.Build(core::Engine::Current(), FindParent(), &GetObject());
    } catch (...) {
        scene.EndConstruction(nullptr, {});
        throw;
    }
    scene.EndConstruction(nullptr, {});
}

void LifetimeScope::OnDestroy() {
    _container.reset();
}

Container* LifetimeScope::FindParent() const {
    // The weak handle also reads null once a given parent is gone; the flag makes that an error
    // instead of a silent fall back to an ancestor's scope.
    if (_explicitParent) {
        if (Container* parent = _parent.Get()) {
            return parent;
        }
        throw std::logic_error("The parent scope given to the LifetimeScope on '" +
                               GetObject().Path() + "' no longer exists.");
    }
    for (scene::SceneObject* o = GetObject().Parent(); o != nullptr; o = o->Parent()) {
        // An ancestor whose scope has no container yet is skipped and the walk continues upward.
        if (auto* scope = o->GetComponent<LifetimeScope>();
            scope != nullptr && scope->GetContainer()) {
            return scope->GetContainer();
        }
    }
    return ApplicationScope::Find(core::Engine::Current());
}

}  // namespace engine::di
