#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Subscription.h"
#include "gridlet/common/Callback.h"

namespace gridlet::common {

template <class... Args>
class IObservable {
  public:
    virtual ~IObservable() = default;
    virtual void Subscribe(Callback<Args...> callback) = 0;
    virtual void Unsubscribe(Callback<Args...> callback) = 0;

    /// Shorthands for a method of an object.
    template <class C>
    void Subscribe(C* object, void (C::*method)(Args...)) {
        Subscribe(Callback<Args...>::Bind(object, method));
    }
    template <class C>
    void Unsubscribe(C* object, void (C::*method)(Args...)) {
        Unsubscribe(Callback<Args...>::Bind(object, method));
    }

    /// Subscribes, and returns the handle that unsubscribes the same callback when it ends.
    engine::core::Subscription Connect(Callback<Args...> callback) {
        // The handle first: if subscribing throws (a value emitted on subscription), unwinding
        // ends the handle and takes the callback out again.
        engine::core::Subscription subscription =
            _subscriptions.Connect([this, callback] { Unsubscribe(callback); });
        Subscribe(std::move(callback));
        return subscription;
    }
    template <class C>
    engine::core::Subscription Connect(C* object, void (C::*method)(Args...)) {
        return Connect(Callback<Args...>::Bind(object, method));
    }

  private:
    // Ends after the implementation's own members: an implementation must not own a handle to
    // itself, which would call its Unsubscribe half-destroyed.
    engine::core::SubscriptionSource _subscriptions;
};

/// An event without payload is IEvent<>; with one, IEvent<T>.
template <class... Args>
class IEvent : public IObservable<Args...> {
  public:
    virtual void Invoke(Args... args) = 0;
};

template <class T>
class IValue {
  public:
    virtual ~IValue() = default;
    virtual T Value() const = 0;
};

template <class T>
class IVariable : public IValue<T>, public IObservable<T> {
  public:
    virtual void SetValue(T value) = 0;
};

/// Ordered callbacks; the same callback may be present more than once.
template <class... Args>
class MulticastList {
  public:
    void Append(Callback<Args...> callback) {
        if (!callback.IsNull()) {
            _callbacks.push_back(std::move(callback));
        }
    }
    /// Removes the most recently appended equal callback, if any.
    void Remove(const Callback<Args...>& callback) {
        for (auto it = _callbacks.rbegin(); it != _callbacks.rend(); ++it) {
            if (*it == callback) {
                _callbacks.erase(std::next(it).base());
                return;
            }
        }
    }
    /// Works on a snapshot: (un)subscribing during the call changes later invocations only.
    /// A failing callback ends the invocation and passes to the caller.
    void Invoke(Args... args) const {
        if (_callbacks.empty()) {
            return;
        }
        const std::vector<Callback<Args...>> snapshot = _callbacks;
        for (const auto& callback : snapshot) {
            callback(args...);
        }
    }
    bool Empty() const { return _callbacks.empty(); }
    std::size_t Count() const { return _callbacks.size(); }

  private:
    std::vector<Callback<Args...>> _callbacks;
};

template <class... Args>
class Event final : public IEvent<Args...> {
  public:
    using IObservable<Args...>::Subscribe;
    using IObservable<Args...>::Unsubscribe;

    void Subscribe(Callback<Args...> callback) override {
        _eventImplementation.Append(std::move(callback));
    }
    void Unsubscribe(Callback<Args...> callback) override { _eventImplementation.Remove(callback); }
    void Invoke(Args... args) override { _eventImplementation.Invoke(args...); }
    std::size_t SubscriberCount() const { return _eventImplementation.Count(); }

  private:
    MulticastList<Args...> _eventImplementation;
};

template <class T>
class Variable final : public IVariable<T> {
  public:
    using IObservable<T>::Subscribe;
    using IObservable<T>::Unsubscribe;

    explicit Variable(T initialValue = T{}, bool notifyOnSame = true, bool emitOnSubscribe = false)
        : _value(std::move(initialValue)),
          _notifyOnSame(notifyOnSame),
          _emitOnSubscribe(emitOnSubscribe) {}

    T Value() const override { return _value; }

    /// Stores first, then notifies; with notifyOnSame false an equal value is stored silently.
    void SetValue(T value) override {
        bool same = false;
        if constexpr (requires(const T& a, const T& b) { a == b; }) {
            same = _value == value;
        }
        _value = std::move(value);
        if (_notifyOnSame || !same) {
            OnChanged.Invoke(_value);
        }
    }

    void Subscribe(Callback<T> callback) override {
        const bool emit = !callback.IsNull() && _emitOnSubscribe;
        Callback<T> copy = callback;
        OnChanged.Append(std::move(callback));
        if (emit) {
            copy(_value);
        }
    }
    void Unsubscribe(Callback<T> callback) override { OnChanged.Remove(callback); }

  private:
    MulticastList<T> OnChanged;
    T _value;
    bool _notifyOnSame;
    bool _emitOnSubscribe;
};

}  // namespace gridlet::common
