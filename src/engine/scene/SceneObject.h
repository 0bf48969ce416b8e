#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Weak.h"

namespace engine::scene {

class Scene;

/// A node of the scene graph. Its parent owns it (top-level objects are owned by the scene);
/// it owns its children and components. Every object carries a RectTransform.
class SceneObject final : public Trackable {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    Scene& GetScene() const { return *_scene; }
    RectTransform& Transform() const { return *_transform; }
    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject* Child(int index) const { return _children.at(index).get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    /// Requested for destruction at the end of this frame (still counts as alive until then).
    bool IsDestroyRequested() const { return _destroyRequested; }

    /// Creates a child object (runs creation steps of components added later at once).
    SceneObject* CreateChild(std::string name);
    /// Re-parents; world placement is the RectTransform's business.
    void SetParentRaw(SceneObject* parent);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    void RemoveComponent(Component* component);  // at the end of the frame, like Destroy

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// On this object only, whatever its active state.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroyed) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyed) {
                result.push_back(t);
            }
        }
        return result;
    }

    /// This object first, then descendants depth first; active objects only unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        Visit(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) {
                result.push_back(t);
            }
            return true;
        });
        return result;
    }
    /// This object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
            if (!includeInactive && !o->ActiveInHierarchy()) {
                continue;
            }
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    /// Finds a descendant by a "/"-separated path of child names.
    SceneObject* Find(std::string_view path) const;
    /// Depth-first search of descendants by name (this object excluded).
    SceneObject* FindDeep(std::string_view name) const;
    /// Names from the top-level object joined by "/".
    std::string Path() const;

    /// Pre-order walk; the visitor returns false to stop. Inactive subtrees skipped unless asked.
    template <class F>
    bool Visit(bool includeInactive, F&& visitor) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return true;
        }
        return VisitFrom(includeInactive, visitor);
    }

  private:
    friend class Scene;
    friend class RectTransform;

    template <class F>
    bool VisitFrom(bool includeInactive, F& visitor) const {
        if (!visitor(*this)) {
            return false;
        }
        for (const auto& child : _children) {
            if (!includeInactive && !child->_activeSelf) {
                continue;
            }
            if (!child->VisitFrom(includeInactive, visitor)) {
                return false;
            }
        }
        return true;
    }

    void Attach(std::unique_ptr<Component> component);
    void PropagateActiveChange(bool nowActive);
    std::unique_ptr<SceneObject> DetachFromParent();

    Scene* _scene;
    std::string _name;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform* _transform = nullptr;
    bool _activeSelf = true;
    bool _destroyRequested = false;
};

}  // namespace engine::scene
