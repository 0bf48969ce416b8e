/*
 * Builds, hands out and tears down the objects of one dependency scope. ContainerBuilder::Build
 * moves its registrations into a container, which indexes them by exposed type and runs the build
 * steps; engine hooks then drive the start and tick steps. Resolving walks from a container up
 * through its parents to a registration, and ObtainHere makes the object on first use and keeps it
 * in a slot. The slots, together with the lists of owners and disposables in creation order, are
 * the state that Dispose takes apart in a fixed sequence.
 */
#include "engine/di/Container.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/di/ContainerBuilder.h"
#include "engine/di/Injectable.h"
#include "engine/di/LifetimeScope.h"

namespace engine::di {

namespace detail {

// The demangler allocates its result with malloc, hence the std::free deleter. When demangling
// fails, the raw type name is used.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

}  // namespace detail

namespace {

// What is being built right now, across containers, for the message of a cycle.
thread_local std::vector<const detail::Registration*> tBuilding;

// Tied to a scope so that the entry is also removed when making the object throws; a leftover
// would show up in later cycle messages.
struct BuildingEntry {
    explicit BuildingEntry(const detail::Registration* r) { tBuilding.push_back(r); }
    ~BuildingEntry() { tBuilding.pop_back(); }
    BuildingEntry(const BuildingEntry&) = delete;
    BuildingEntry& operator=(const BuildingEntry&) = delete;
};

// Leaves out what merely led to the cycle. If A needs B, B needs C and C needs B again, the stack
// is A, B, C and the text reads "B -> C -> B".
std::string CycleMessage(const detail::Registration& again) {
    std::string chain;
    bool inCycle = false;
    for (const detail::Registration* r : tBuilding) {
        inCycle = inCycle || r == &again;
        if (inCycle) {
            chain += detail::TypeName(*r->implementation) + " -> ";
        }
    }
    return "Circular dependency: " + chain + detail::TypeName(*again.implementation) +
           ". Break the cycle, for example by resolving one side later through a Resolver&.";
}

}  // namespace

std::unique_ptr<Container> ContainerBuilder::Build(core::Engine& engine, Container* parent,
                                                   scene::SceneObject* hierarchy) {
    if (_built) {
        throw std::logic_error(
            "This ContainerBuilder has already built its container; use a new builder.");
    }
    // Set before the registrations are moved out, so a builder whose build failed cannot be used
    // again either.
    _built = true;
    auto work = std::make_shared<async::ScopeWork>();
    // Taken before the pointer is moved away. The registration keeps the object alive, and the
    // container holds only this plain pointer.
    async::ScopeWork* workView = work.get();
    RegisterInstance(std::move(work)).AsSelf();
    std::unique_ptr<Container> container(
        new Container(engine, parent, hierarchy, std::move(_registrations)));
    container->_work = workView;
    try {
        container->RunBuildSteps(_autoInjectHierarchy, _autoInject);
    } catch (...) {
        // Objects made before the failure get their Dispose step too. The destructor calls Dispose
        // again, which then returns at once.
        container->Dispose();
        throw;
    }
    return container;
}

std::string ContainerBuilder::MissingComponentMessage(const std::type_info& type,
                                                      const Container& home) {
    return "No component '" + detail::TypeName(type) + "' was found in " +
           home.DescribeHierarchy() +
           " (inactive objects included); the scope cannot be built without it.";
}

Container::Container(core::Engine& engine, Container* parent, scene::SceneObject* hierarchy,
                     std::vector<std::unique_ptr<detail::Registration>> registrations)
    : _engine(&engine),
      _parent(parent),
      _hierarchy(hierarchy),
      _wholeScene(hierarchy == nullptr),
      _registrations(std::move(registrations)) {
    if (parent != nullptr) {
        if (parent->IsDisposed()) {
            throw std::logic_error("Cannot build a child of a disposed scope.");
        }
        // The parent holds a weak handle and does not own the child, so a child may be destroyed
        // before its parent.
        parent->_children.emplace_back(this);
    }
    for (auto& owned : _registrations) {
        detail::Registration& r = *owned;
        // A registration with no explicit exposure is reachable by its own class; once types are
        // named explicitly, the class is not added here.
        if (!r.explicitExposure && r.selfByDefault) {
            r.Expose(*r.implementation, r.self);
        }
        for (const detail::Exposure& e : r.exposures) {
            // Entries keep registration order, which both "last one wins" in ResolveRaw and the
            // list order of ResolveAllRaw rely on. The stored pointers stay valid because each
            // registration is held by its own unique_ptr.
            _byType[std::type_index(*e.type)].push_back({&r, e.cast});
        }
    }
}

Container::~Container() {
    Dispose();
}

// Children go first, the newest before the oldest. The work pointer is null once the container has
// been disposed, so a late call does nothing here.
void Container::EndWork() {
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        if (Container* child = it->Get()) {
            child->EndWork();
        }
    }
    if (_work != nullptr) {
        _work->End();
    }
}

void Container::RunBuildSteps(bool autoInjectHierarchy,
                              const std::vector<scene::Weak<scene::SceneObject>>& roots) {
    for (auto& r : _registrations) {
        if (r->kind == detail::Registration::Kind::Component) {
            ObtainHere(*r);
        }
    }
    if (autoInjectHierarchy) {
        for (scene::SceneObject* root : SearchRoots()) {
            Inject(*root);
        }
    }
    for (const auto& root : roots) {
        if (scene::SceneObject* alive = root.Get()) {
            Inject(*alive);
        }
    }
    for (auto& r : _registrations) {
        if (r->entryPoint) {
            Obtain(*this, *r);
        }
    }
    // All four lists are collected before the first Initialize, so every step object exists by
    // then. Initialize is not run through Guarded: an exception has to reach Build, which disposes
    // the container and rethrows.
    std::vector<StepTarget<IInitializable>> initializables;
    CollectSteps(typeid(IInitializable), initializables);
    CollectSteps(typeid(IStartable), _startables);
    CollectSteps(typeid(IAsyncStartable), _asyncStartables);
    CollectSteps(typeid(ITickable), _tickables);
    for (auto& step : initializables) {
        if (step.Alive()) {
            step.target->Initialize();
        }
    }
    // Tickables alone also need the start hook, because RunStartSteps is what connects the tick
    // hook.
    if (!_startables.empty() || !_asyncStartables.empty() || !_tickables.empty()) {
        // A hook added now runs at the next start phase, never in the current one.
        _startHook = _engine->ConnectHook(core::Phase::Start, core::order::kEntryPointStart,
                                          [this] { RunStartSteps(); });
    }
}

template <class I>
void Container::CollectSteps(const std::type_info& type, std::vector<StepTarget<I>>& out) {
    for (auto& r : _registrations) {
        for (const detail::Exposure& e : r->exposures) {
            if (*e.type == type) {
                // Obtain is called with this container as owner, so the object always lands in
                // this container's slots and the lookup on the next line finds it.
                void* object = Obtain(*this, *r);
                const detail::Made& made = _slots.at(r.get()).made;
                out.push_back({static_cast<I*>(e.cast(object)), made.component, made.isComponent});
            }
        }
    }
}

void Container::RunStartSteps() {
    // Makes the start steps run once; the hook would otherwise fire again in the next start phase.
    _startHook.Reset();
    for (auto& step : _startables) {
        // An earlier step may have disposed this container, which clears the list being walked.
        // The flag must therefore be checked before `step` is touched.
        if (_disposed) {
            return;
        }
        if (step.Alive()) {
            Guarded([&] { step.target->Start(); });
        }
    }
    for (auto& step : _asyncStartables) {
        if (_disposed) {
            return;
        }
        if (step.Alive()) {
            // This is the token that Dispose cancels, so a start that is still running can notice
            // the end of the scope.
            Guarded([&] { async::Forget(step.target->StartAsync(_lifetime.Token())); });
        }
    }
    if (!_tickables.empty() && !_disposed) {
        // Added during the start phase: the first tick is in this frame's update phase.
        _tickHook = _engine->ConnectHook(core::Phase::Update, core::order::kEntryPointTick,
                                         [this] { RunTicks(); });
    }
}

void Container::RunTicks() {
    for (auto& step : _tickables) {
        if (_disposed) {
            return;
        }
        if (step.Alive()) {
            Guarded([&] { step.target->Tick(); });
        }
    }
}

// Sends an exception from the step to the engine log and returns normally, so the caller goes on
// with the next step.
template <class F>
void Container::Guarded(F&& step) {
    try {
        step();
    } catch (...) {
        _engine->GetLog().Exception(std::current_exception());
    }
}

void Container::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before anything else, so a nested call returns at once. From here on resolving from this
    // container throws, so ending work and Dispose steps must use references they already hold.
    _disposed = true;
    Guarded([&] { EndWork(); });
    _startHook.Reset();
    _tickHook.Reset();
    Guarded([&] { _lifetime.Cancel(); });
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        if (Container* child = it->Get()) {
            // Children are disposed while this container's objects still exist, since a child's
            // objects may use them.
            child->Dispose();
        }
    }
    for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it) {
        Guarded([&] { (*it)->Dispose(); });
    }
    _disposables.clear();
    _startables.clear();
    _asyncStartables.clear();
    _tickables.clear();
    // Slots share ownership of the objects. They go first so that _created holds the container's
    // last references and its order decides the order of release.
    _slots.clear();
    while (!_created.empty()) {
        _created.pop_back();  // reverse order of creation: dependents go before what they use
    }
    // Cleared before the loop below drops the instance it points to. Ready instances go last,
    // after the built objects that may use them.
    _work = nullptr;
    for (auto& r : _registrations) {
        r->instance = {};
    }
}

// Scoped classes and factories get one object per resolving container: if a parent registers one
// and two children resolve it, each child makes and keeps its own. Everything else, scoped
// components included, is made once in the container that registered it.
void* Container::Obtain(Container& owner, detail::Registration& registration) {
    const bool perScope = registration.lifetime == Lifetime::Scoped &&
                          (registration.kind == detail::Registration::Kind::Class ||
                           registration.kind == detail::Registration::Kind::Factory);
    Container& home = perScope ? *this : owner;
    return home.ObtainHere(registration).object;
}

const detail::Made& Container::ObtainHere(detail::Registration& registration) {
    if (auto it = _slots.find(&registration); it != _slots.end()) {
        // Finding the slot still under construction means that making this object has led back to
        // itself.
        if (it->second.building) {
            throw std::logic_error(CycleMessage(registration));
        }
        const detail::Made& made = it->second.made;
        // The scene can destroy a component while the slot still remembers it, so the weak handle
        // is checked on each later request.
        if (made.isComponent && !made.component) {
            throw std::logic_error("The component registered as '" +
                                   detail::TypeName(*registration.implementation) +
                                   "' has been destroyed; it can no longer be resolved.");
        }
        return made;
    }
    // A ready instance enters neither _created nor _disposables, which is why Dispose releases it
    // without calling its Dispose.
    if (registration.kind == detail::Registration::Kind::Instance) {
        Slot& slot = _slots[&registration];
        slot.made = registration.instance;
        return slot.made;
    }
    // Entered before make() runs, so that a nested request can see the flag. Making dependencies
    // may add slots, but references into an unordered_map survive a rehash.
    Slot& slot = _slots[&registration];
    slot.building = true;
    detail::Made made;
    try {
        BuildingEntry entry(&registration);
        made = registration.make(*this);
    } catch (...) {
        // Without this the slot would stay marked as building, and the next attempt would report a
        // cycle that does not exist.
        _slots.erase(&registration);
        throw;
    }
    slot.made = std::move(made);
    slot.building = false;
    // Dependencies obtained inside make() have already been appended. If A needs B, the order is
    // B, A, and the reverse walk in Dispose ends A before B.
    if (slot.made.owner) {
        _created.push_back(slot.made.owner);
    }
    if (registration.disposable != nullptr) {
        _disposables.push_back(
            static_cast<IDisposable*>(registration.disposable(slot.made.object)));
    }
    // Injected only after the slot is complete, so two components that need each other can both be
    // resolved without counting as a cycle.
    if (slot.made.isComponent) {
        if (auto* injectable = dynamic_cast<IInjectable*>(slot.made.component.Get())) {
            injectable->InjectOnce(*this);
        }
    }
    return slot.made;
}

void* Container::ResolveRaw(const std::type_info& type, bool required) {
    ThrowIfDisposed(type);
    // The nearest container that exposes the type wins, so a child's registration hides its
    // parent's.
    for (Container* c = this; c != nullptr; c = c->Parent()) {
        auto it = c->_byType.find(std::type_index(type));
        if (it != c->_byType.end() && !it->second.empty()) {
            // Several registrations of one type: the last one wins, as in a list it is the last.
            const Exposed& exposed = it->second.back();
            // Obtained through this container, not `c`, so that a scoped registration found in a
            // parent still gives this scope's own object.
            return exposed.cast(Obtain(*c, *exposed.registration));
        }
    }
    if (!required) {
        return nullptr;
    }
    throw std::out_of_range(MissingMessage(type));
}

std::vector<void*> Container::ResolveAllRaw(const std::type_info& type) {
    ThrowIfDisposed(type);
    std::vector<Container*> chain;
    for (Container* c = this; c != nullptr; c = c->Parent()) {
        chain.push_back(c);
    }
    std::vector<void*> result;
    // Outermost scope first: a parent with A and B and a child with C give A, B, C. The last
    // element is thus the one ResolveRaw would return. With no registration the list is empty and
    // nothing is thrown.
    for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
        auto it = (*c)->_byType.find(std::type_index(type));
        if (it == (*c)->_byType.end()) {
            continue;
        }
        for (const Exposed& exposed : it->second) {
            result.push_back(exposed.cast(Obtain(**c, *exposed.registration)));
        }
    }
    return result;
}

void Container::Inject(scene::SceneObject& root) {
    if (_disposed) {
        throw std::logic_error(
            "Inject on a disposed scope: a Resolver was kept past the end of its scope.");
    }
    InjectTree(root);
}

// Injects an object before its children, depth first. The scope's own object is exempt from the
// check below, as it may carry the LifetimeScope itself. For a whole-scene container no object is
// exempt.
void Container::InjectTree(scene::SceneObject& object) {
    // Another scope's subtree is that scope's to inject (it builds itself when created).
    if (&object != _hierarchy.Get() && object.GetComponent<LifetimeScope>() != nullptr) {
        return;
    }
    for (IInjectable* injectable : object.GetComponents<IInjectable>()) {
        injectable->InjectOnce(*this);
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        InjectTree(*object.Child(i));
    }
}

scene::SceneObject* Container::Instantiate(const scene::Template& source,
                                           scene::SceneObject* parent) {
    if (_disposed) {
        throw std::logic_error(
            "Instantiate on a disposed scope: a Resolver was kept past the end of its scope.");
    }
    // A given parent decides the scene; the engine's scene is used only without one.
    scene::Scene& scene = parent != nullptr ? parent->GetScene() : _engine->GetScene();
    return source.Instantiate(scene, parent, [this](scene::SceneObject& root) { Inject(root); });
}

std::vector<scene::SceneObject*> Container::SearchRoots() const {
    std::vector<scene::SceneObject*> roots;
    // Decided by the flag, not by a null _hierarchy: the weak handle also becomes null when the
    // object is destroyed, and the search must then fail rather than spread to the whole scene.
    if (_wholeScene) {
        for (const auto& root : _engine->GetScene().Roots()) {
            roots.push_back(root.get());
        }
    } else if (scene::SceneObject* object = _hierarchy.Get()) {
        roots.push_back(object);
    } else {
        throw std::logic_error("The scene object of this scope has been destroyed.");
    }
    return roots;
}

std::string Container::DescribeHierarchy() const {
    if (_wholeScene) {
        return "the scene";
    }
    scene::SceneObject* object = _hierarchy.Get();
    // Gives a text instead of throwing, since it is called while another error message is being
    // put together.
    if (object == nullptr) {
        return "a destroyed scene object";
    }
    // Appending (rather than "'" + path + "'") keeps GCC 12's -Wrestrict false alarm away.
    std::string quoted(1, '\'');
    quoted.append(object->Path()).push_back('\'');
    return quoted;
}

void Container::ThrowIfDisposed(const std::type_info& type) const {
    if (_disposed) {
        throw std::logic_error(
            "Cannot resolve '" + detail::TypeName(type) +
            "' from a disposed scope: a Resolver was kept past the end of its scope.");
    }
}

std::string Container::MissingMessage(const std::type_info& type) const {
    std::string message =
        "Nothing is registered as '" + detail::TypeName(type) + "' in this scope or its parents.";
    for (const Container* c = this; c != nullptr; c = c->Parent()) {
        for (const auto& r : c->_registrations) {
            // Called after the lookup by type has failed, so a registration whose class matches
            // must be exposed under other types only. If Foo is exposed just as IFoo, asking for
            // Foo gets the hint about AsSelf().
            if (*r->implementation == type) {
                return message +
                       " The class is registered under other types only; add AsSelf() to "
                       "its registration to resolve it by its class.";
            }
        }
    }
    return message;
}

}  // namespace engine::di
