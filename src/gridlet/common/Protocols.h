#pragma once

#include <type_traits>

namespace gridlet::common {

/// Hands out components it holds. ProvideComponent<T> throws when it holds no T.
template <class TComponent>
class IComponentProvider {
public:
    virtual ~IComponentProvider() = default;

    template <class T>
    T* ProvideComponent() {
        static_assert(std::is_base_of_v<TComponent, T>);
        return dynamic_cast<T*>(ProvideComponentOfType(typeid(T), [](TComponent* c) {
            return dynamic_cast<T*>(c) != nullptr;
        }));
    }

protected:
    using Matcher = bool (*)(TComponent*);
    virtual TComponent* ProvideComponentOfType(const std::type_info& type, Matcher matches) = 0;
};

}  // namespace gridlet::common
