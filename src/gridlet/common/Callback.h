#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <typeinfo>

namespace gridlet::common {

/// A callable with identity, so that the callback that was subscribed can be removed again by
/// passing an equal one: the same free function, the same method on the same object, or the
/// same lambda type registered for the same owner.
template <class... Args>
class Callback {
  public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    Callback(void (*function)(Args...)) {
        if (function != nullptr) {
            _function = function;
            _target = reinterpret_cast<const void*>(function);
            _kind = typeid(function);
        }
    }

    template <class C>
    static Callback Bind(C* object, void (C::*method)(Args...)) {
        Callback cb;
        if (object == nullptr || method == nullptr) {
            return cb;
        }
        cb._function = [object, method](Args... args) { (object->*method)(args...); };
        cb._target = object;
        cb._kind = typeid(method);
        static_assert(sizeof(method) <= sizeof(cb._method));
        std::memcpy(cb._method.data(), &method, sizeof(method));
        return cb;
    }

    /// A lambda whose identity is (owner, the lambda's type).
    template <class F>
    static Callback Lambda(const void* owner, F function) {
        Callback cb;
        cb._function = std::move(function);
        cb._target = owner;
        cb._kind = typeid(F);
        return cb;
    }

    bool IsNull() const { return !_function; }
    explicit operator bool() const { return !IsNull(); }
    void operator()(Args... args) const { _function(args...); }

    friend bool operator==(const Callback& a, const Callback& b) {
        if (a.IsNull() || b.IsNull()) {
            return a.IsNull() && b.IsNull();
        }
        return a._target == b._target && a._kind == b._kind && a._method == b._method;
    }

  private:
    std::function<void(Args...)> _function;
    const void* _target = nullptr;
    std::type_index _kind = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> _method{};
};

}  // namespace gridlet::common
