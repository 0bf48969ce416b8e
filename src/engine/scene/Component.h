#pragma once

#include <string>

#include "engine/scene/Weak.h"

namespace engine::scene {

class SceneObject;
class RectTransform;
class Scene;

/// Behaviour attached to a scene object. The object owns it; others hold a Weak<>.
/// Steps: Awake (created), OnEnable, Start (first frame, before the first Update), Update,
/// OnDisable, OnDestroy.
class Component : public Trackable {
  public:
    ~Component() override = default;

    SceneObject& GetObject() const { return *_object; }
    RectTransform& Transform() const;
    Scene& GetScene() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    /// Class name as written in the code, without namespaces.
    std::string ClassName() const;

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool _destroyed = false;
};

}  // namespace engine::scene
