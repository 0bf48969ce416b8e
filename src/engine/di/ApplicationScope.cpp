/*
 * Keeps at most one application container per engine, recorded in a slot that is an engine system.
 * The constructor fills the slot, Find reads it, and the destructor empties it before the
 * container goes, so Find gives null during disposal.
 */
#include "engine/di/ApplicationScope.h"

#include <stdexcept>

namespace engine::di {

namespace {

struct ApplicationScopeSlot {
    explicit ApplicationScopeSlot(core::Engine&) {}
    scene::Weak<Container> container;
};

}  // namespace

ApplicationScope::ApplicationScope(core::Engine& engine, const Configurator& configure,
                                   scene::SceneObject* hierarchy)
    : _engine(engine) {
    auto& slot = engine.System<ApplicationScopeSlot>();
    if (slot.container) {
        throw std::logic_error("This engine already has an application scope.");
    }
    ContainerBuilder builder;
    if (configure) {
        configure(builder);
    }
    _container = builder.Build(engine, nullptr, hierarchy);
    // Recorded last: when `configure` or Build throws, the slot stays empty and another scope can
    // be created.
    slot.container = _container.get();
}

ApplicationScope::~ApplicationScope() {
    if (auto* slot = _engine.FindSystem<ApplicationScopeSlot>();
        slot != nullptr && slot->container == _container.get()) {
        slot->container.Reset();
    }
    _container.reset();
}

Container* ApplicationScope::Find(core::Engine& engine) {
    auto* slot = engine.FindSystem<ApplicationScopeSlot>();
    return slot != nullptr ? slot->container.Get() : nullptr;
}

}  // namespace engine::di
