/*
 * Implements the tree side of the scene graph: sibling order, parenting, activation, component
 * attachment and lookup by name. An object is owned by one list, its parent's _children or,
 * without a parent, the scene's _roots, and moving it means moving its unique_ptr within or
 * between those lists. SetActive and SetParentRaw compare the effective active state before and
 * after the change and, when it flips, let PropagateActiveChange call OnEnable or OnDisable down
 * the subtree. Reordering, re-parenting and attaching call the scene's RequireUnlocked before they
 * touch a list.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Scene.h"

namespace engine::scene {

// The transform is wired by hand instead of through Attach, so the scene gets no
// OnComponentAttached for it. Both flags start true, so a first deactivation calls its OnDisable.
SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {
    auto transform = std::make_unique<RectTransform>();
    _transform = transform.get();
    transform->_object = this;
    transform->_awoken = true;
    transform->_enabledCalled = true;
    _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children go before this object's own components; left to the implicit member order,
    // _components would be freed first.
    _children.clear();
    _components.clear();
}

int SceneObject::SiblingIndex() const {
    const auto& list = _parent != nullptr ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    _scene->RequireUnlocked("reorder", this);
    auto& list = _parent != nullptr ? _parent->_children : _scene->_roots;
    const int current = SiblingIndex();
    if (current < 0) {
        return;
    }
    // SetAsLastSibling relies on this clamp: with three siblings, 1 << 30 becomes 2. The list
    // holds at least this object, so the upper bound is not negative.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[current]);
    // The index is the final position, counted after the removal: moving A to 2 in [A, B, C]
    // leaves [B, C], then gives [B, C, A].
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(owned));
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
        if (!o->_activeSelf) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // Under an inactive ancestor both readings are false, so only the flag changes and no callback
    // runs.
    const bool before = ActiveInHierarchy();
    _activeSelf = active;
    const bool after = ActiveInHierarchy();
    if (before != after) {
        PropagateActiveChange(after);
    }
}

void SceneObject::PropagateActiveChange(bool nowActive) {
    // Callbacks may change the hierarchy: work on handles taken before calling anyone.
    std::vector<Weak<Component>> components;
    for (auto& c : _components) {
        components.emplace_back(c.get());
    }
    std::vector<Weak<SceneObject>> children;
    for (auto& child : _children) {
        children.emplace_back(child.get());
    }
    for (auto& handle : components) {
        Component* c = handle.Get();
        if (c == nullptr || !c->_awoken || c->_destroyed || !c->_enabled) {
            continue;
        }
        if (nowActive && !c->_enabledCalled) {
            // Set before the callback, so a nested activation change started by OnEnable does not
            // call it a second time.
            c->_enabledCalled = true;
            c->OnEnable();
        } else if (!nowActive && c->_enabledCalled) {
            c->_enabledCalled = false;
            c->OnDisable();
        }
    }
    for (auto& handle : children) {
        SceneObject* child = handle.Get();
        // A child switched off itself was inactive before and stays so; its subtree is skipped.
        if (child != nullptr && child->_activeSelf) {
            child->PropagateActiveChange(nowActive);
        }
    }
}

SceneObject* SceneObject::CreateChild(std::string name) {
    return _scene->CreateObject(std::move(name), this);
}

// Hands ownership to the caller, who must store the pointer in a list: dropping it destroys the
// object and its subtree.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    auto& list = _parent != nullptr ? _parent->_children : _scene->_roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            auto owned = std::move(*it);
            list.erase(it);
            _parent = nullptr;
            return owned;
        }
    }
    throw std::logic_error("Scene object '" + _name + "' is not in its parent's children.");
}

void SceneObject::SetParentRaw(SceneObject* parent) {
    if (parent == _parent) {
        return;
    }
    _scene->RequireUnlocked("re-parent", this);
    // Starts at the new parent itself, so parenting an object to itself is refused too. A cycle
    // would own itself and hang every walk up _parent.
    for (SceneObject* p = parent; p != nullptr; p = p->_parent) {
        if (p == this) {
            throw std::logic_error("Cannot make '" + _name + "' a child of its own descendant.");
        }
    }
    const bool before = ActiveInHierarchy();
    auto owned = DetachFromParent();
    if (parent != nullptr) {
        parent->_children.push_back(std::move(owned));
    } else {
        _scene->_roots.push_back(std::move(owned));
    }
    // DetachFromParent cleared _parent, so it is set here, before the second reading that walks
    // it.
    _parent = parent;
    const bool after = ActiveInHierarchy();
    if (before != after) {
        PropagateActiveChange(after);
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    _scene->RequireUnlocked("add a component to", this);
    Component* raw = component.get();
    raw->_object = this;
    _components.push_back(std::move(component));
    _scene->OnComponentAttached(raw);
}

void SceneObject::RemoveComponent(Component* component) {
    _scene->Destroy(component);
}

// An empty path yields this object. At each level the first child with a matching name is taken,
// without backtracking: "a/b" fails if the first "a" has no "b", even when a second "a" has one.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current != nullptr) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

// A match anywhere under the first child wins over a direct second child of that name.
SceneObject* SceneObject::FindDeep(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
        if (SceneObject* found = child->FindDeep(name)) {
            return found;
        }
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    return _parent != nullptr ? _parent->Path() + "/" + _name : _name;
}

}  // namespace engine::scene
