#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine::scene {

/// Thrown by a structural change of a locked scene.
class SceneLocked : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

/// The scene graph and the lifecycle of its components.
class Scene {
  public:
    /// Held while something walks the scene without copying it (rendering, hit-testing): until
    /// it is released, objects and components cannot be created, added, destroyed, re-parented
    /// or reordered, and trying throws SceneLocked. Locks nest.
    class [[nodiscard]] StructureLock {
      public:
        StructureLock(const StructureLock&) = delete;
        StructureLock& operator=(const StructureLock&) = delete;
        ~StructureLock() {
            if (--_scene._lockDepth == 0) {
                _scene._lockedFor = nullptr;
            }
        }

      private:
        friend class Scene;
        StructureLock(Scene& scene, const char* activity) : _scene(scene) {
            if (_scene._lockDepth++ == 0) {
                _scene._lockedFor = activity;
            }
        }
        Scene& _scene;
    };

    /// `activity` completes "while it …" in the error ("renders", "hit-tests").
    StructureLock LockStructure(const char* activity) { return StructureLock(*this, activity); }
    bool StructureLocked() const { return _lockDepth > 0; }

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    SceneObject* FindRoot(std::string_view name) const;

    /// Destroyed at the end of the current frame: disable then destruction steps, children
    /// included. Until then it is still a child and lookups find it.
    void Destroy(SceneObject* object);
    /// Destroyed at the end of the frame in which `delay` seconds of scaled time have passed.
    void Destroy(SceneObject* object, float delay);
    void Destroy(Component* component);
    /// Destroys now. Only for tearing down whole trees outside a frame (tests, shutdown).
    void DestroyImmediate(SceneObject* object);

    /// Defers creation/enable steps of components added until the outermost End; `beforeAwake`
    /// (injection) runs on the built root first. Templates copy through this.
    void BeginConstruction();
    void EndConstruction(SceneObject* root, const std::function<void(SceneObject&)>& beforeAwake);
    /// Ends a construction whose copy failed: the creation steps of everything under `root` are
    /// dropped (the caller destroys it), the rest goes on as End would.
    void AbandonConstruction(SceneObject* root);
    bool Constructing() const { return _constructionDepth > 0; }

    /// Frame phases driven by the engine.
    void SetTime(float scaledTime) { _time = scaledTime; }
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();

    /// Failures of Start and Update steps go here (the engine logs them); without a handler
    /// they propagate.
    void SetErrorHandler(std::function<void(std::exception_ptr)> handler) {
        _onError = std::move(handler);
    }

    /// How many objects the last end-of-frame pass freed.
    int DestroyedThisFrame() const { return _destroyedThisFrame; }

  private:
    friend class SceneObject;
    friend class Component;

    template <class F>
    void Guard(F&& step);
    /// Throws SceneLocked naming `change` when the structure is locked.
    void RequireUnlocked(const char* change, const SceneObject* object) const {
        if (_lockDepth > 0) [[unlikely]] {
            ThrowLocked(change, object);
        }
    }
    [[noreturn]] void ThrowLocked(const char* change, const SceneObject* object) const;
    void OnComponentAttached(Component* component);
    void AwakeAndEnable(Component* component);
    void DisableAndDestroyTree(SceneObject& object);
    void DisableAndDestroyComponent(Component& component);

    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<Weak<SceneObject>> _pendingDestroy;
    std::vector<Weak<Component>> _pendingComponentDestroy;
    struct Delayed {
        Weak<SceneObject> object;
        float due;
    };
    std::vector<Delayed> _delayedDestroy;
    std::vector<Component*> _pendingAwake;
    std::vector<Weak<Component>> _pendingStart;
    std::vector<Weak<Component>> _updating;
    int _constructionDepth = 0;
    int _lockDepth = 0;
    const char* _lockedFor = nullptr;
    float _time = 0;
    int _destroyedThisFrame = 0;
    std::function<void(std::exception_ptr)> _onError;
};

}  // namespace engine::scene
