#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/EntryPoints.h"
#include "engine/di/Registration.h"
#include "engine/scene/SceneObject.h"

namespace engine::di {

namespace detail {

template <class T>
constexpr bool kHasStepInterface =
    std::is_base_of_v<IInitializable, T> || std::is_base_of_v<IStartable, T> ||
    std::is_base_of_v<IAsyncStartable, T> || std::is_base_of_v<ITickable, T> ||
    std::is_base_of_v<IDisposable, T>;

template <class T>
void ExposeStepInterfaces(Registration& registration) {
    if constexpr (std::is_base_of_v<IInitializable, T>) {
        registration.Expose(typeid(IInitializable), &CastTo<T, IInitializable>);
    }
    if constexpr (std::is_base_of_v<IStartable, T>) {
        registration.Expose(typeid(IStartable), &CastTo<T, IStartable>);
    }
    if constexpr (std::is_base_of_v<IAsyncStartable, T>) {
        registration.Expose(typeid(IAsyncStartable), &CastTo<T, IAsyncStartable>);
    }
    if constexpr (std::is_base_of_v<ITickable, T>) {
        registration.Expose(typeid(ITickable), &CastTo<T, ITickable>);
    }
    if constexpr (std::is_base_of_v<IDisposable, T>) {
        registration.Expose(typeid(IDisposable), &CastTo<T, IDisposable>);
    }
}

}  // namespace detail

/// Says under which types one registration resolves. With none of these calls a registration
/// resolves under its own class only (entry points: under their step interfaces only). Once
/// any is called, exactly the named types count: a class registered only As<I>() does not
/// resolve as itself.
template <class T>
class RegistrationBuilder {
  public:
    explicit RegistrationBuilder(detail::Registration& registration)
        : _registration(&registration) {}

    template <class... I>
    RegistrationBuilder& As() {
        static_assert(sizeof...(I) > 0, "As<I...>() needs at least one type.");
        (Add<I>(), ...);
        _registration->explicitExposure = true;
        return *this;
    }

    RegistrationBuilder& AsSelf() {
        Add<T>();
        _registration->explicitExposure = true;
        return *this;
    }

    /// C++ cannot list a class's bases, so name them: AsImplementedInterfaces<I1, I2>(). The
    /// step interfaces (IInitializable, IStartable, IAsyncStartable, ITickable, IDisposable)
    /// are added on their own. The class itself is not included; add AsSelf() for that.
    template <class... I>
    RegistrationBuilder& AsImplementedInterfaces() {
        static_assert(sizeof...(I) > 0 || detail::kHasStepInterface<T>,
                      "AsImplementedInterfaces<I...>() needs the interface list: this class "
                      "implements none of the step interfaces that are found on their own.");
        (Add<I>(), ...);
        detail::ExposeStepInterfaces<T>(*_registration);
        _registration->explicitExposure = true;
        return *this;
    }

  private:
    template <class I>
    void Add() {
        static_assert(std::is_same_v<I, T> || std::is_base_of_v<I, T>,
                      "A registration can only be exposed as its own class or as one of its "
                      "public bases.");
        _registration->Expose(typeid(I), &detail::CastTo<T, I>);
    }

    detail::Registration* _registration;
};

/// The registration side of a scope. Each Register… call returns a RegistrationBuilder that
/// names the types it resolves under.
///
/// Constructor arguments are listed at registration: `Register<BoardPresenter, IGameBoard&,
/// IScoreController&>(Lifetime::Scoped)`. The list is the constructor's parameter types in
/// order (the rules for `X&`, `X*`, `std::vector<X*>`, `Resolver&` and values are those of
/// Resolver). C++ has no reflection to read a constructor; spelling the types where the class
/// is registered keeps the wiring of a scope in one readable place, next to its lifetime and
/// exposure, and a list that does not match the constructor fails to compile.
class ContainerBuilder {
  public:
    ContainerBuilder() = default;
    ContainerBuilder(const ContainerBuilder&) = delete;
    ContainerBuilder& operator=(const ContainerBuilder&) = delete;

    /// A class the container builds from resolved constructor arguments.
    template <class T, class... Deps>
    RegistrationBuilder<T> Register(Lifetime lifetime) {
        static_assert(std::is_constructible_v<T, detail::Argument<Deps>...>,
                      "The class cannot be built from the listed Deps: list its constructor's "
                      "parameter types in order.");
        detail::Registration& r = Add<T>(detail::Registration::Kind::Class, lifetime);
        r.make = [](Container& home) {
            return detail::Own<T>(std::shared_ptr<T>(home.Create<T, Deps...>()));
        };
        if constexpr (std::is_base_of_v<IDisposable, T>) {
            r.disposable = &detail::CastTo<T, IDisposable>;
        }
        return RegistrationBuilder<T>(r);
    }

    /// A class built with the container whose step interfaces (see EntryPoints.h) the scope
    /// calls. Resolvable under those interfaces; add more with AsImplementedInterfaces<…>() and
    /// the class itself with AsSelf().
    template <class T, class... Deps>
    RegistrationBuilder<T> RegisterEntryPoint(Lifetime lifetime = Lifetime::Singleton) {
        RegistrationBuilder<T> builder = Register<T, Deps...>(lifetime);
        detail::Registration& r = *_registrations.back();
        r.entryPoint = true;
        r.selfByDefault = false;
        detail::ExposeStepInterfaces<T>(r);
        return builder;
    }

    /// A ready object, a singleton. A raw pointer is borrowed (its owner must outlive the
    /// container); a smart pointer is kept until the container is disposed.
    template <class T>
    RegistrationBuilder<T> RegisterInstance(T* instance) {
        return AddInstance<T>(detail::Borrow<T>(instance), instance == nullptr);
    }
    template <class T>
    RegistrationBuilder<T> RegisterInstance(std::shared_ptr<T> instance) {
        const bool null = instance == nullptr;
        return AddInstance<T>(detail::Own<T>(std::move(instance)), null);
    }
    template <class T>
    RegistrationBuilder<T> RegisterInstance(std::unique_ptr<T> instance) {
        return RegisterInstance<T>(std::shared_ptr<T>(std::move(instance)));
    }

    /// A T made by `make(Resolver&)`, once per lifetime. `make` returns a T (a factory function
    /// such as `std::function<ShapeComponent*(int)>`, a value) or a unique_ptr/shared_ptr to T.
    template <class T, class F>
    RegistrationBuilder<T> RegisterFactory(F make, Lifetime lifetime) {
        using R = std::invoke_result_t<F&, Resolver&>;
        detail::Registration& r = Add<T>(detail::Registration::Kind::Factory, lifetime);
        r.make = [make = std::move(make)](Container& home) mutable {
            if constexpr (std::is_convertible_v<R, std::shared_ptr<T>>) {
                std::shared_ptr<T> made = make(home);
                if (made == nullptr) {
                    throw std::runtime_error("The factory of '" + detail::TypeName(typeid(T)) +
                                             "' returned null.");
                }
                return detail::Own<T>(std::move(made));
            } else {
                static_assert(std::is_constructible_v<T, R>,
                              "The factory must return a T, a unique_ptr<T> or a shared_ptr<T>.");
                return detail::Own<T>(std::make_shared<T>(make(home)));
            }
        };
        if constexpr (std::is_base_of_v<IDisposable, T>) {
            r.disposable = &detail::CastTo<T, IDisposable>;
        }
        return RegistrationBuilder<T>(r);
    }

    /// The first T under the scope's hierarchy (GetComponentInChildren, inactive objects
    /// included), found and injected when the container is built; building fails without one.
    template <class T>
    RegistrationBuilder<T> RegisterComponentInHierarchy() {
        static_assert(std::is_base_of_v<scene::Component, T>,
                      "Only scene components live in a hierarchy.");
        detail::Registration& r =
            Add<T>(detail::Registration::Kind::Component, Lifetime::Singleton);
        r.make = [](Container& home) {
            for (scene::SceneObject* root : home.SearchRoots()) {
                if (T* found = root->template GetComponentInChildren<T>(true)) {
                    return detail::Borrow<T>(found);
                }
            }
            throw std::out_of_range(MissingComponentMessage(typeid(T), home));
        };
        return RegistrationBuilder<T>(r);
    }

    /// A given scene component, injected when the container is built. The container notices
    /// when it is destroyed and refuses to hand it out afterwards.
    template <class T>
    RegistrationBuilder<T> RegisterComponent(T* component) {
        static_assert(std::is_base_of_v<scene::Component, T>,
                      "RegisterComponent takes a scene component.");
        if (component == nullptr) {
            throw std::invalid_argument("RegisterComponent<" + detail::TypeName(typeid(T)) +
                                        "> was given a null component.");
        }
        detail::Registration& r =
            Add<T>(detail::Registration::Kind::Component, Lifetime::Singleton);
        r.make = [handle = scene::Weak<T>(component)](Container&) {
            if (T* alive = handle.Get()) {
                return detail::Borrow<T>(alive);
            }
            throw std::logic_error("The component registered as '" + detail::TypeName(typeid(T)) +
                                   "' was destroyed before the container was built.");
        };
        return RegistrationBuilder<T>(r);
    }

    /// At build, inject every component with an injection method under the scope's hierarchy
    /// (the scope's object, or the whole scene for a scope without one).
    void AutoInjectHierarchy() { _autoInjectHierarchy = true; }
    /// At build, inject every component with an injection method under `root`.
    void AutoInject(scene::SceneObject& root) { _autoInject.emplace_back(&root); }

    /// Builds the container and runs its initialization (see Container). `hierarchy` is where
    /// scene components are searched; null means every top-level object of the scene. A
    /// builder builds once. A failure disposes what was built so far and is rethrown.
    std::unique_ptr<Container> Build(core::Engine& engine, Container* parent = nullptr,
                                     scene::SceneObject* hierarchy = nullptr);

  private:
    template <class T>
    detail::Registration& Add(detail::Registration::Kind kind, Lifetime lifetime) {
        auto owned = std::make_unique<detail::Registration>();
        owned->kind = kind;
        owned->lifetime = lifetime;
        owned->implementation = &typeid(T);
        owned->self = &detail::CastTo<T, T>;
        _registrations.push_back(std::move(owned));
        return *_registrations.back();
    }

    template <class T>
    RegistrationBuilder<T> AddInstance(detail::Made made, bool null) {
        static_assert(!std::is_base_of_v<scene::Component, T>,
                      "Register scene components with RegisterComponent or "
                      "RegisterComponentInHierarchy: the container must notice their destruction.");
        if (null) {
            throw std::invalid_argument("RegisterInstance<" + detail::TypeName(typeid(T)) +
                                        "> was given a null pointer.");
        }
        detail::Registration& r = Add<T>(detail::Registration::Kind::Instance, Lifetime::Singleton);
        r.instance = std::move(made);
        return RegistrationBuilder<T>(r);
    }

    static std::string MissingComponentMessage(const std::type_info& type, const Container& home);

    std::vector<std::unique_ptr<detail::Registration>> _registrations;
    std::vector<scene::Weak<scene::SceneObject>> _autoInject;
    bool _autoInjectHierarchy = false;
    bool _built = false;
};

}  // namespace engine::di
