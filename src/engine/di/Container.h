#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/ScopeWork.h"
#include "engine/core/Engine.h"
#include "engine/di/EntryPoints.h"
#include "engine/di/Registration.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Weak.h"

namespace engine::di {

/// The resolving side of one scope, made by ContainerBuilder::Build. A child container
/// resolves what it lacks from its parent.
///
/// Building runs, in this order: the scene-component registrations are found and injected
/// (registration order); the hierarchies asked for with AutoInject are injected; entry points
/// and every other registration exposed under a step interface are built (registration order);
/// IInitializable::Initialize runs (registration order; a failure fails the build). Then, in
/// the start phase of the next frame: IStartable::Start, then IAsyncStartable::StartAsync
/// (each in registration order), after which ITickable::Tick runs in every update phase. Only
/// this container's own registrations get these steps, never its parent's.
///
/// Disposing (Dispose, or destroying the container) stops the steps, cancels the lifetime
/// token (the one StartAsync got), disposes the child containers still alive, calls
/// IDisposable::Dispose on every object this container built, in reverse order of creation
/// (entry points are built in registration order, so theirs run in reverse registration
/// order), then releases everything it owns. Ready instances are released but not disposed:
/// their maker decides. Failures of start, tick and dispose steps go to the engine log; the
/// others still run.
///
/// The engine must outlive its containers.
class Container final : public Resolver, public scene::Trackable {
  public:
    ~Container() override;

    core::Engine& GetEngine() const { return *_engine; }
    Container* Parent() const { return _parent.Get(); }

    /// Where scene components are searched: the scope's object, or every top-level object.
    std::vector<scene::SceneObject*> SearchRoots() const;

    /// Cancelled when the container is disposed.
    async::CancellationToken LifetimeToken() const { return _lifetime.Token(); }
    /// The scope's asynchronous work, also resolvable as async::ScopeWork&. It ends first when
    /// the container is disposed, children's before their parent's, so that its ending
    /// callbacks still find every service of the scope.
    async::ScopeWork& Work() { return *_work; }
    /// Ends the work of the child containers, then this one's (see ScopeWork::End).
    void EndWork();
    bool IsDisposed() const { return _disposed; }
    void Dispose();

    void Inject(scene::SceneObject& root) override;
    scene::SceneObject* Instantiate(const scene::Template& source,
                                    scene::SceneObject* parent) override;
    using Resolver::Instantiate;

  protected:
    void* ResolveRaw(const std::type_info& type, bool required) override;
    std::vector<void*> ResolveAllRaw(const std::type_info& type) override;

  private:
    friend class ContainerBuilder;

    struct Exposed {
        detail::Registration* registration;
        detail::Cast cast;
    };
    struct Slot {
        detail::Made made;
        bool building = false;
    };
    template <class I>
    struct StepTarget {
        I* target;
        scene::Weak<scene::Component> component;
        bool isComponent;
        bool Alive() const { return !isComponent || component; }
    };

    Container(core::Engine& engine, Container* parent, scene::SceneObject* hierarchy,
              std::vector<std::unique_ptr<detail::Registration>> registrations);
    void RunBuildSteps(bool autoInjectHierarchy,
                       const std::vector<scene::Weak<scene::SceneObject>>& roots);

    /// The object of `registration` (registered in `owner`) as seen from this container.
    void* Obtain(Container& owner, detail::Registration& registration);
    const detail::Made& ObtainHere(detail::Registration& registration);
    void InjectTree(scene::SceneObject& object);
    template <class I>
    void CollectSteps(const std::type_info& type, std::vector<StepTarget<I>>& out);
    void RunStartSteps();
    void RunTicks();
    template <class F>
    void Guarded(F&& step);
    void ThrowIfDisposed(const std::type_info& type) const;
    std::string MissingMessage(const std::type_info& type) const;
    std::string DescribeHierarchy() const;

    core::Engine* _engine;
    scene::Weak<Container> _parent;
    scene::Weak<scene::SceneObject> _hierarchy;
    bool _wholeScene;
    std::vector<std::unique_ptr<detail::Registration>> _registrations;
    std::unordered_map<std::type_index, std::vector<Exposed>> _byType;
    std::unordered_map<const detail::Registration*, Slot> _slots;  // references stay valid
    std::vector<std::shared_ptr<void>> _created;                   // owners, in order of creation
    std::vector<IDisposable*> _disposables;                        // in order of creation
    std::vector<scene::Weak<Container>> _children;
    std::vector<StepTarget<IStartable>> _startables;
    std::vector<StepTarget<IAsyncStartable>> _asyncStartables;
    std::vector<StepTarget<ITickable>> _tickables;
    async::CancellationSource _lifetime;
    async::ScopeWork* _work = nullptr;  // owned by its registration
    core::Subscription _startHook;
    core::Subscription _tickHook;
    bool _disposed = false;
};

}  // namespace engine::di
