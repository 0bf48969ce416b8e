#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/scene/Template.h"

namespace gridlet::common {

std::string FullTypeName(const std::type_info& type);

/// Hands out the templates it holds by the component their root carries. A template is what
/// the engine copies: callers copy it where they need it.
template <class TComponent>
class IComponentProvider {
  public:
    virtual ~IComponentProvider() = default;

    /// The first template whose root carries a T (or a class derived from it). Throws
    /// "Component {full name of T} not specified." when there is none.
    template <class T>
    const engine::scene::Template& ProvideComponent() const {
        for (const engine::scene::Template* t : Templates()) {
            if (t->template RootIs<T>()) {
                return *t;
            }
        }
        throw std::out_of_range("Component " + FullTypeName(typeid(T)) + " not specified.");
    }

  protected:
    virtual std::vector<const engine::scene::Template*> Templates() const = 0;
};

}  // namespace gridlet::common
