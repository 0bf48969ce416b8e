#pragma once

#include "engine/di/Resolver.h"

namespace engine::di {

/// A scene component that receives its collaborators through an injection method. The
/// container calls it at most once in the component's life, before its creation step when the
/// component is copied through a container.
class IInjectable {
  public:
    virtual ~IInjectable() = default;

    bool IsInjected() const { return _injected; }
    /// Later calls do nothing, whichever resolver they come from.
    void InjectOnce(Resolver& resolver) {
        if (_injected) {
            return;
        }
        _injected = true;
        InjectFrom(resolver);
    }

  protected:
    virtual void InjectFrom(Resolver& resolver) = 0;

  private:
    bool _injected = false;
};

namespace detail {

template <class>
constexpr bool kAlwaysFalse = false;

template <class Self>
constexpr auto InjectionMethodOf() {
    if constexpr (requires { Self::kInjectionMethod; }) {
        return Self::kInjectionMethod;
    } else if constexpr (requires { &Self::Build; }) {
        static_assert(
            !requires { &Self::Construct; },
            "Both Build and Construct exist: name the injection method with "
            "`static constexpr auto kInjectionMethod = &Self::Build;`.");
        return &Self::Build;
    } else if constexpr (requires { &Self::Construct; }) {
        return &Self::Construct;
    } else {
        static_assert(
            kAlwaysFalse<Self>,
            "An Injectable needs one public, non-overloaded Build(...) or Construct(...), "
            "or `static constexpr auto kInjectionMethod = &Self::Method;`.");
        return nullptr;
    }
}

}  // namespace detail

/// Declares the injection method of a component class:
///
///     class ShapePanel : public scene::Component, public di::Injectable<ShapePanel> {
///     public:
///         void Build(IBoardCellSizeProvider& sizeProvider);
///     };
///
/// The method is `Build` or `Construct` (public, not overloaded) unless the class names
/// another with `static constexpr auto kInjectionMethod = &ShapePanel::Method;`. Its
/// parameters are resolved by type like constructor arguments (see Resolver). C++ has no
/// reflection, and a base-class list cannot name a member of the class being defined, so the
/// method is found by name at the point of the call.
template <class Self>
class Injectable : public IInjectable {
  protected:
    void InjectFrom(Resolver& resolver) override {
        resolver.Invoke(static_cast<Self&>(*this), detail::InjectionMethodOf<Self>());
    }
};

}  // namespace engine::di
