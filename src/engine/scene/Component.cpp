/*
 * Gives a component access to its owner's transform and scene, switches it on and off with
 * matching callbacks, and turns its runtime type into a readable name.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/SceneObject.h"

namespace engine::scene {

RectTransform& Component::Transform() const {
    return _object->Transform();
}

Scene& Component::GetScene() const {
    return _object->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Before Awake, after destruction or under an inactive object, just the flag changes;
    // Scene::AwakeAndEnable reads it once Awake has returned.
    if (!_awoken || _destroyed || !_object->ActiveInHierarchy()) {
        return;
    }
    // _enabledCalled flips before the callback, so a nested SetEnabled sees the new state and the
    // two callbacks stay paired.
    if (enabled && !_enabledCalled) {
        _enabledCalled = true;
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object->ActiveInHierarchy();
}

std::string Component::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, so the buffer must go back through free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop template arguments' namespaces too: keep what follows the last "::" outside <>.
    int depth = 0;
    // For "engine::scene::Foo<a::B>" start moves to 8, then to 15; the "::" inside <> is skipped,
    // which leaves "Foo<a::B>".
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>') {
            --depth;
        } else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            start = i + 2;
        }
    }
    return name.substr(start);
}

}  // namespace engine::scene
