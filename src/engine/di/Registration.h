#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine::di {

/// Singleton: one per container that registered it, built at first resolution. Scoped: one per
/// scope that resolves it, so a child scope resolving its parent's scoped registration builds
/// its own (resolving that one's collaborators from the child). Instances and scene components
/// are singletons whatever is asked.
enum class Lifetime { Singleton, Scoped };

class Container;

namespace detail {

/// The class name with its namespaces, for messages.
std::string TypeName(const std::type_info& type);

/// Turns a pointer to the implementation object into a pointer to one of its bases.
using Cast = void* (*)(void*);

template <class T, class I>
void* CastTo(void* object) {
    return static_cast<I*>(static_cast<T*>(object));
}

struct Exposure {
    const std::type_info* type;
    Cast cast;
};

/// What one registration resolved to in one container.
struct Made {
    std::shared_ptr<void> owner;              // empty when somebody else owns the object
    void* object = nullptr;                   // the implementation object
    scene::Weak<scene::Component> component;  // scene components: checked at every use
    bool isComponent = false;
};

template <class T>
Made Own(std::shared_ptr<T> object) {
    T* raw = object.get();
    return Made{std::move(object), raw, {}, false};
}

template <class T>
Made Borrow(T* object) {
    if constexpr (std::is_base_of_v<scene::Component, T>) {
        return Made{{}, object, scene::Weak<scene::Component>(object), true};
    } else {
        return Made{{}, object, {}, false};
    }
}

struct Registration {
    enum class Kind { Class, Instance, Factory, Component };

    Kind kind = Kind::Class;
    Lifetime lifetime = Lifetime::Singleton;
    const std::type_info* implementation = nullptr;
    Cast self = nullptr;
    std::vector<Exposure> exposures;
    bool explicitExposure = false;  // As/AsSelf/AsImplementedInterfaces was called
    bool selfByDefault = true;      // with no explicit exposure, resolvable as its own class
    bool entryPoint = false;        // built with the container
    /// Builds (classes, factories) or finds (components) the object; `home` is the container
    /// that will own it.
    std::function<Made(Container& home)> make;
    Made instance;              // ready instances
    Cast disposable = nullptr;  // set when what `make` builds is an IDisposable

    void Expose(const std::type_info& type, Cast cast) {
        const bool known = std::any_of(exposures.begin(), exposures.end(),
                                       [&](const Exposure& e) { return *e.type == type; });
        if (!known) {
            exposures.push_back({&type, cast});
        }
    }
};

}  // namespace detail
}  // namespace engine::di
