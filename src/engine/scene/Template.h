#pragma once

#include <functional>
#include <string>

#include "engine/scene/Scene.h"

namespace engine::scene {

/// A named builder of a hierarchy. A copy's root is named "<name>(Clone)".
class Template {
  public:
    using Builder = std::function<void(SceneObject& root)>;
    using Injector = std::function<void(SceneObject& root)>;

    Template() = default;

    /// `TRoot` is the class of the component the builder puts on the root; it lets callers ask
    /// "is this a template of a T" without building a copy.
    template <class TRoot>
    static Template Make(std::string name, Builder builder) {
        Template t;
        t._name = std::move(name);
        t._builder = std::move(builder);
        t._throwRoot = [] { throw static_cast<TRoot*>(nullptr); };
        return t;
    }
    static Template Plain(std::string name, Builder builder) {
        Template t;
        t._name = std::move(name);
        t._builder = std::move(builder);
        return t;
    }

    const std::string& Name() const { return _name; }
    bool IsValid() const { return static_cast<bool>(_builder); }

    /// True when the root's component is a T or derives from T.
    template <class T>
    bool RootIs() const {
        if (!_throwRoot) {
            return false;
        }
        // A thrown pointer is caught by a handler of any unambiguous public base.
        try {
            _throwRoot();
        } catch (T*) {
            return true;
        } catch (...) {
            return false;
        }
        return false;
    }

    /// Builds a fresh copy under `parent`; components' creation and enable steps run after the
    /// whole hierarchy exists and after `inject` has supplied collaborators.
    SceneObject* Instantiate(Scene& scene, SceneObject* parent, const Injector& inject = {}) const;

    template <class T>
    T* Instantiate(Scene& scene, SceneObject* parent, const Injector& inject = {}) const {
        return Instantiate(scene, parent, inject)->GetComponent<T>();
    }

  private:
    std::string _name;
    Builder _builder;
    std::function<void()> _throwRoot;
};

}  // namespace engine::scene
