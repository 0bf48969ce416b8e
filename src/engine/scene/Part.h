#pragma once

#include <cstddef>
#include <memory>

#include "engine/scene/Weak.h"

namespace engine::scene {

/// A part of a component's own template: an object or component below the component's object,
/// made with it from the same template. The object that owns the component owns its parts too
/// (they are its children), so a part lives as long as the component and is used without a
/// check. A part destroyed on its own breaks that rule: using it then throws DeadHandle rather
/// than reaching freed memory. Anything that is not such a part is held as a Weak<T>.
template <class T>
class Part {
  public:
    Part() = default;
    Part(std::nullptr_t) {}
    Part(T* part) : _part(part) {
        if (part != nullptr) {
            _token = static_cast<const Trackable*>(part)->LifeToken();
        }
    }

    /// Null for a part that was never given; throws DeadHandle for one that is gone.
    T* Get() const {
        if (_part != nullptr && _token.expired()) [[unlikely]] {
            detail::ThrowDeadHandle("Part", detail::TypeName<T>(), false);
        }
        return _part;
    }
    operator T*() const { return Get(); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* part = Get();
        if (part == nullptr) [[unlikely]] {
            detail::ThrowDeadHandle("Part", detail::TypeName<T>(), true);
        }
        return *part;
    }

  private:
    T* _part = nullptr;
    std::weak_ptr<void> _token;
};

}  // namespace engine::scene
