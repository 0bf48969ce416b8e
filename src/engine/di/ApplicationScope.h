#pragma once

#include <functional>
#include <memory>

#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"

namespace engine::di {

/// The root scope of the application: a plain object (not a component) that builds its
/// container at construction and disposes it at destruction. While it lives it is the parent
/// of every LifetimeScope that finds no other. One per engine; the engine must outlive it.
class ApplicationScope {
  public:
    using Configurator = std::function<void(ContainerBuilder&)>;

    /// Scene components are searched under `hierarchy`, or in the whole scene when null.
    ApplicationScope(core::Engine& engine, const Configurator& configure,
                     scene::SceneObject* hierarchy = nullptr);
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

    Container& GetContainer() const { return *_container; }

    /// The application scope's container of `engine`, or null.
    static Container* Find(core::Engine& engine);

  private:
    core::Engine& _engine;
    std::unique_ptr<Container> _container;
};

}  // namespace engine::di
