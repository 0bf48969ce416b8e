#pragma once

#include <functional>
#include <memory>

#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/scene/Component.h"

namespace engine::di {

/// A scope that lives and dies with its scene object. It builds its container in its creation
/// step (so, on a template's root, before the creation steps of the other components of the
/// copy) and disposes it when the object is destroyed, at the end of that frame.
///
/// Registrations come from Configure (override it) and from the callback given to the
/// constructor, in that order. The parent is the one given to the constructor, else the
/// nearest ancestor object's built scope, else the engine's application scope, else none.
/// Scene components are searched under this scope's object.
class LifetimeScope : public scene::Component {
  public:
    using Configurator = std::function<void(ContainerBuilder&)>;

    explicit LifetimeScope(Configurator configure = {}, Container* parent = nullptr);
    ~LifetimeScope() override;

    /// Null before the creation step and after destruction.
    Container* GetContainer() const { return _container.get(); }
    /// Ends the scope's work (Container::EndWork) before the scope itself: a screen that
    /// starts to close.
    void EndWork() {
        if (_container) {
            _container->EndWork();
        }
    }

  protected:
    virtual void Configure(ContainerBuilder& builder) { (void)builder; }
    /// Runs first in the build, with the creation steps of new components held back: what
    /// is copied here (the pieces of a screen) is searched and injected by the container
    /// before any of its components runs its creation step.
    virtual void BeforeBuild() {}

    /// Builds the container; a subclass that overrides it must call it.
    void Awake() override;
    void OnDestroy() override;

  private:
    Container* FindParent() const;

    Configurator _configure;
    scene::Weak<Container> _parent;
    bool _explicitParent;
    std::unique_ptr<Container> _container;
};

}  // namespace engine::di
