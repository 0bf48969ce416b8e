#pragma once

#include <memory>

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

/// A handle that knows whether its object still exists. Never dereference it past a wait
/// without checking it again.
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
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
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
