#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::scene {

/// Base of everything a weak handle can point to. The life token expires when the object is freed.
class Trackable {
  public:
    Trackable() : _lifeToken(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    std::weak_ptr<void> LifeToken() const { return _lifeToken; }

  private:
    std::shared_ptr<char> _lifeToken;
};

/// Thrown when a handle whose object is gone (or that never had one) is dereferenced.
class DeadHandle : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

namespace detail {

/// The name of T as the compiler spells it, read from the signature of this function (works for
/// types that are only declared).
template <class T>
std::string_view TypeName() {
    std::string_view signature = __PRETTY_FUNCTION__;
    const auto start = signature.find("T = ");
    if (start == std::string_view::npos) {
        return "?";
    }
    signature.remove_prefix(start + 4);
    return signature.substr(0, signature.find_first_of(";]"));
}

[[noreturn]] void ThrowDeadHandle(std::string_view handle, std::string_view type, bool empty);

}  // namespace detail

/// A handle that knows whether its object still exists. Never dereference it past a wait
/// without checking it again: `->` and `*` on a handle whose object is gone throw DeadHandle.
/// A new object made where a freed one was is never reached through the old object's handles:
/// the handle follows the object's life token, not its address.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) {
        if (object != nullptr) {
            _object = object;
            _token = static_cast<const Trackable*>(object)->LifeToken();
        }
    }
    template <class U>
    Weak(const Weak<U>& other) : _object(other.Get()) {
        if (_object != nullptr) {
            _token = static_cast<const Trackable*>(_object)->LifeToken();
        }
    }

    T* Get() const { return _token.expired() ? nullptr : _object; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = Get();
        if (object == nullptr) [[unlikely]] {
            detail::ThrowDeadHandle("Weak", detail::TypeName<T>(), _object == nullptr);
        }
        return *object;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool Expired() const { return _token.expired(); }
    void Reset() {
        _object = nullptr;
        _token.reset();
    }

    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Weak& a, const T* b) { return a.Get() == b; }

  private:
    T* _object = nullptr;
    std::weak_ptr<void> _token;
};

}  // namespace engine::scene
