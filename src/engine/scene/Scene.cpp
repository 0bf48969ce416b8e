/*
 * Owns the tree of objects and drives their components from creation through starting and updating
 * to destruction. A component that is attached gets Awake and OnEnable at once, or at the
 * outermost EndConstruction while a template is being built; it then waits in _pendingStart until
 * RunStarts moves it to _updating for RunUpdates. Destroy only queues, and FlushDestroyed later
 * runs the disable and destruction steps and frees the memory. Callbacks can change the scene at
 * any point, so the passes swap their queues into locals and hold Weak handles, which they check
 * again after each callback. Structural changes first pass RequireUnlocked.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine::scene {

Scene::Scene() = default;

Scene::~Scene() {
    // Destruction steps may still talk to other systems; they run while the scene is whole.
    while (!_roots.empty()) {
        DestroyImmediate(_roots.back().get());
    }
}

// Builds the sentence from its pieces: "create an object" with no object, under a lock for
// "renders", reads "The scene cannot create an object while it renders."
void Scene::ThrowLocked(const char* change, const SceneObject* object) const {
    std::string message = std::string("The scene cannot ") + change;
    if (object != nullptr) {
        message += " '" + object->Path() + "'";
    }
    message += std::string(" while it ") + (_lockedFor != nullptr ? _lockedFor : "is locked") + ".";
    throw SceneLocked(message);
}

// The new object belongs to its parent's child list or to _roots; the returned pointer does not
// own it. Names need not be unique.
SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    RequireUnlocked(parent != nullptr ? "create a child of" : "create an object", parent);
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = owned.get();
    if (parent != nullptr) {
        raw->_parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        _roots.push_back(std::move(owned));
    }
    return raw;
}

// With several roots of the same name, the earliest in the list is returned.
SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : _roots) {
        if (root->Name() == name) {
            return root.get();
        }
    }
    return nullptr;
}

void Scene::Destroy(SceneObject* object) {
    // A second request for the same object is ignored, so it is queued once.
    if (object == nullptr || object->_destroyRequested) {
        return;
    }
    RequireUnlocked("destroy", object);
    object->_destroyRequested = true;
    _pendingDestroy.emplace_back(object);
}

void Scene::Destroy(SceneObject* object, float delay) {
    if (object == nullptr) {
        return;
    }
    RequireUnlocked("destroy", object);
    if (delay <= 0) {
        Destroy(object);
        return;
    }
    // The due time is fixed now: at time 10 a delay of 2 gives 12, and the first flush with _time
    // at 12 or more destroys the object. The weak handle lets the object go earlier by another
    // route.
    _delayedDestroy.push_back({Weak<SceneObject>(object), _time + delay});
}

void Scene::Destroy(Component* component) {
    if (component == nullptr || component->_destroyed) {
        return;
    }
    RequireUnlocked("remove a component from", &component->GetObject());
    if (component == &component->GetObject().Transform()) {
        throw std::logic_error(
            "A RectTransform cannot be removed from its object; destroy the object.");
    }
    // The same component may be queued twice; the flush skips the second entry because the
    // component is gone or marked by then.
    _pendingComponentDestroy.emplace_back(component);
}

void Scene::DestroyImmediate(SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    RequireUnlocked("destroy", object);
    Weak<SceneObject> handle(object);
    DisableAndDestroyTree(*object);
    // A destruction step may already have freed the object, so the handle is asked again before
    // detaching.
    if (SceneObject* alive = handle.Get()) {
        // Ownership leaves the parent's list first, so the object is no longer listed there while
        // its destructor runs.
        auto owned = alive->DetachFromParent();
        owned.reset();
        ++_destroyedThisFrame;
    }
}

void Scene::BeginConstruction() {
    ++_constructionDepth;
}

void Scene::EndConstruction(SceneObject* root,
                            const std::function<void(SceneObject&)>& beforeAwake) {
    if (_constructionDepth <= 0) {
        throw std::logic_error("EndConstruction without BeginConstruction.");
    }
    // Runs while the depth is still above zero, so components that beforeAwake adds are deferred
    // with the others. If it throws, the components under root are dropped from the queue and the
    // error goes on to the caller.
    if (beforeAwake && root != nullptr) {
        try {
            beforeAwake(*root);
        } catch (...) {
            AbandonConstruction(root);
            throw;
        }
    }
    if (--_constructionDepth > 0) {
        return;
    }
    std::vector<Component*> pending;
    // The queue is emptied before any Awake runs, because an Awake that builds from another
    // template fills _pendingAwake again and would disturb this loop.
    pending.swap(_pendingAwake);
    for (Component* c : pending) {
        AwakeAndEnable(c);
    }
}

void Scene::AbandonConstruction(SceneObject* root) {
    if (_constructionDepth <= 0) {
        throw std::logic_error("AbandonConstruction without BeginConstruction.");
    }
    --_constructionDepth;
    // The copy is about to be destroyed: its components never run their creation steps.
    std::erase_if(_pendingAwake, [root](Component* c) {
        // Walks up from the component's object, so components on root itself match as well as
        // those on its descendants.
        for (const SceneObject* o = &c->GetObject(); o != nullptr; o = o->Parent()) {
            if (o == root) {
                return true;
            }
        }
        return false;
    });
}

void Scene::OnComponentAttached(Component* component) {
    if (_constructionDepth > 0) {
        _pendingAwake.push_back(component);
    } else {
        AwakeAndEnable(component);
    }
}

void Scene::AwakeAndEnable(Component* component) {
    Weak<Component> handle(component);
    // Set before Awake so that SetEnabled called inside it already takes effect.
    component->_awoken = true;
    component->Awake();
    // Awake may have destroyed the component, disabled it, or switched it off and on again; in the
    // last case OnEnable has already run and must not run twice.
    if (handle && component->IsActiveAndEnabled() && !component->_enabledCalled) {
        component->_enabledCalled = true;
        component->OnEnable();
    }
    if (handle) {
        // Disabled components are queued too; RunStarts keeps them waiting until they become
        // active.
        _pendingStart.push_back(handle);
    }
}

// With an error handler set, a failing step is reported and the pass goes on with the next
// component; without one, the exception leaves the pass.
template <class F>
void Scene::Guard(F&& step) {
    if (!_onError) {
        step();
        return;
    }
    try {
        step();
    } catch (...) {
        _onError(std::current_exception());
    }
}

void Scene::RunStarts() {
    // Components created during these Start calls wait for the next frame's pass.
    std::vector<Weak<Component>> pending;
    pending.swap(_pendingStart);
    for (auto& handle : pending) {
        Component* c = handle.Get();
        if (c == nullptr || c->_destroyed) {
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            // Not active yet, so it is tried again next frame and gets no Update before its Start.
            _pendingStart.push_back(handle);
            continue;
        }
        c->_started = true;
        Guard([c] { c->Start(); });
        // Start may have destroyed its own component. One whose Start threw into the handler is
        // still updated.
        if (handle) {
            _updating.push_back(handle);
        }
    }
}

void Scene::RunUpdates() {
    // Only the components listed when the pass began are updated.
    const std::size_t count = _updating.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _updating[i].Get();
        if (c != nullptr && c->IsActiveAndEnabled()) {
            Guard([c] { c->Update(); });
        }
    }
    // Dead handles are dropped after the loop, since erasing during it would shift the indices.
    // Inactive components stay listed and resume once active.
    std::erase_if(_updating, [](const Weak<Component>& h) { return h.Get() == nullptr; });
}

void Scene::FlushDestroyed() {
    _destroyedThisFrame = 0;
    for (auto it = _delayedDestroy.begin(); it != _delayedDestroy.end();) {
        if (!it->object) {
            it = _delayedDestroy.erase(it);
        } else if (it->due <= _time) {
            // This only adds to _pendingDestroy, so the iterator stays valid and the loop below
            // destroys the object in this same flush.
            Destroy(it->object.Get());
            it = _delayedDestroy.erase(it);
        } else {
            ++it;
        }
    }
    // Destruction steps may request more destruction; those go in the same flush.
    while (!_pendingDestroy.empty() || !_pendingComponentDestroy.empty()) {
        std::vector<Weak<Component>> components;
        // Swapping leaves an empty queue for requests made by the callbacks; the outer loop picks
        // those up in its next round.
        components.swap(_pendingComponentDestroy);
        for (auto& handle : components) {
            Component* c = handle.Get();
            if (c == nullptr || c->_destroyed) {
                continue;
            }
            DisableAndDestroyComponent(*c);
            if (Component* alive = handle.Get()) {
                auto& list = alive->GetObject()._components;
                // The object's component list owns the component, so erasing the entry frees it.
                std::erase_if(list, [alive](const auto& owned) { return owned.get() == alive; });
            }
        }
        std::vector<Weak<SceneObject>> objects;
        objects.swap(_pendingDestroy);
        for (auto& handle : objects) {
            if (SceneObject* object = handle.Get()) {
                DestroyImmediate(object);
            }
        }
    }
}

void Scene::DisableAndDestroyComponent(Component& component) {
    Weak<Component> handle(&component);
    if (component._enabledCalled) {
        // Cleared before the call, so a SetEnabled(false) inside OnDisable cannot trigger it
        // again.
        component._enabledCalled = false;
        component.OnDisable();
    }
    if (handle && !component._destroyed) {
        component._destroyed = true;
        // A component that never had Awake gets no OnDestroy either.
        if (component._awoken) {
            component.OnDestroy();
        }
    }
}

void Scene::DisableAndDestroyTree(SceneObject& object) {
    // Callbacks may re-parent or destroy things: walk handles collected up front.
    std::vector<Weak<SceneObject>> objects;
    object.Visit(true, [&](const SceneObject& o) {
        objects.emplace_back(const_cast<SceneObject*>(&o));
        return true;
    });
    for (auto& handle : objects) {
        if (SceneObject* o = handle.Get()) {
            // Marks children as well, so a callback that calls Destroy on one of them queues
            // nothing.
            o->_destroyRequested = true;
            std::vector<Weak<Component>> components;
            for (auto& c : o->_components) {
                components.emplace_back(c.get());
            }
            for (auto& ch : components) {
                Component* c = ch.Get();
                if (c != nullptr && c->_enabledCalled) {
                    c->_enabledCalled = false;
                    c->OnDisable();
                }
            }
        }
    }
    // A second pass, so OnDisable has run across the tree before the first OnDestroy. Component
    // handles are collected again because the first pass may have added or removed some.
    for (auto& handle : objects) {
        if (SceneObject* o = handle.Get()) {
            std::vector<Weak<Component>> components;
            for (auto& c : o->_components) {
                components.emplace_back(c.get());
            }
            for (auto& ch : components) {
                Component* c = ch.Get();
                if (c != nullptr && !c->_destroyed) {
                    // Marked before OnDestroy, so a nested destruction of the same component does
                    // not run it twice.
                    c->_destroyed = true;
                    if (c->_awoken) {
                        c->OnDestroy();
                    }
                }
            }
        }
    }
}

}  // namespace engine::scene
