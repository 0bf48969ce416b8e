#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Template.h"

namespace engine::di {

class Resolver;

namespace detail {

template <class T>
struct PointerVector : std::false_type {};
template <class T, class A>
struct PointerVector<std::vector<T*, A>> : std::true_type {
    using Element = T;
};

// The value a parameter declared as P receives (see Resolver::Invoke).
template <class P>
auto ArgumentTag() {
    using D = std::remove_cvref_t<P>;
    if constexpr (PointerVector<D>::value) {
        return std::type_identity<D>{};
    } else if constexpr (std::is_same_v<D, Resolver>) {
        return std::type_identity<Resolver&>{};
    } else if constexpr (std::is_pointer_v<D>) {
        return std::type_identity<std::remove_cv_t<std::remove_pointer_t<D>>*>{};
    } else if constexpr (std::is_lvalue_reference_v<P>) {
        return std::type_identity<D&>{};
    } else {
        return std::type_identity<D>{};
    }
}
template <class P>
using Argument = typename decltype(ArgumentTag<P>())::type;

template <class P>
Argument<P> ResolveArgument(Resolver& resolver);

}  // namespace detail

/// Hands out what a scope registered (and, failing that, what its parents did). This is what
/// factories, injection methods and services that build things later (the screen service)
/// receive.
///
/// Parameters are resolved by their declared type:
///   `X&`, `const X&`, `X*`      the registration of X (the last one when there are several);
///   `std::vector<X*>`           every registration of X, parents' first, each in registration
///                               order (empty when there is none);
///   `Resolver&`                 the resolver itself;
///   `X` by value                a copy of the registration of X (factory functions).
class Resolver {
  public:
    virtual ~Resolver() = default;

    /// Throws std::out_of_range naming the type when nothing is registered as T.
    template <class T>
    T& Resolve() {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Resolver>) {
            return *this;
        } else {
            return *static_cast<T*>(ResolveRaw(typeid(T), true));
        }
    }
    /// Null when nothing is registered as T.
    template <class T>
    T* TryResolve() {
        return static_cast<T*>(ResolveRaw(typeid(T), false));
    }
    template <class T>
    std::vector<T*> ResolveAll() {
        std::vector<T*> result;
        for (void* object : ResolveAllRaw(typeid(T))) {
            result.push_back(static_cast<T*>(object));
        }
        return result;
    }

    /// Calls `method` on `target` with resolved arguments.
    template <class Target, class C, class R, class... P>
    R Invoke(Target& target, R (C::*method)(P...)) {
        static_assert(std::is_base_of_v<C, Target>,
                      "The method must belong to the target's class.");
        auto args = ResolveArguments<P...>();
        return std::apply(
            [&](auto&&... a) -> R { return (target.*method)(std::forward<decltype(a)>(a)...); },
            std::move(args));
    }

    /// Builds an unregistered T from resolved constructor arguments (declared as Deps, with
    /// the parameter rules above). The caller owns the result.
    template <class T, class... Deps>
    std::unique_ptr<T> Create() {
        auto args = ResolveArguments<Deps...>();
        return std::apply(
            [](auto&&... a) { return std::make_unique<T>(std::forward<decltype(a)>(a)...); },
            std::move(args));
    }

    /// Calls the injection method of every component under `root` (inactive ones included)
    /// that has one and has not been injected yet. Subtrees that carry their own scope are
    /// left to it.
    virtual void Inject(scene::SceneObject& root) = 0;

    /// Copies a template under `parent` (local placement kept); every component of the copy
    /// is injected before any of them runs its creation step.
    virtual scene::SceneObject* Instantiate(const scene::Template& source,
                                            scene::SceneObject* parent) = 0;
    template <class T>
    T* Instantiate(const scene::Template& source, scene::SceneObject* parent) {
        return Instantiate(source, parent)->GetComponent<T>();
    }

    /// Resolves every parameter of a constructor or method, left to right.
    template <class... P>
    std::tuple<detail::Argument<P>...> ResolveArguments() {
        // A braced list evaluates left to right: resolution (and creation) order is stable.
        std::tuple<detail::Argument<P>...> args{detail::ResolveArgument<P>(*this)...};
        return args;
    }

  protected:
    virtual void* ResolveRaw(const std::type_info& type, bool required) = 0;
    virtual std::vector<void*> ResolveAllRaw(const std::type_info& type) = 0;
};

namespace detail {

template <class P>
Argument<P> ResolveArgument(Resolver& resolver) {
    using D = std::remove_cvref_t<P>;
    if constexpr (PointerVector<D>::value) {
        return resolver.ResolveAll<typename PointerVector<D>::Element>();
    } else if constexpr (std::is_same_v<D, Resolver>) {
        return resolver;
    } else if constexpr (std::is_pointer_v<D>) {
        return &resolver.Resolve<std::remove_cv_t<std::remove_pointer_t<D>>>();
    } else if constexpr (std::is_lvalue_reference_v<P>) {
        return resolver.Resolve<D>();
    } else {
        return D(resolver.Resolve<D>());
    }
}

}  // namespace detail

}  // namespace engine::di
