#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/native/Bridge.h"

namespace engine::native {

/// The methods of one in-process class, looked up like Java's: by name and descriptor.
///
///     DesktopClass logger;
///     logger.Static("LogEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
///                   [](const Arguments& a) { Write(StringAt(a, 0), StringAt(a, 1)); return false;
///                   });
///
/// A method's body returns the `boolean` result (ignored for `void` methods). An exception
/// thrown by a body reaches the caller as a NativeError carrying its message.
class DesktopClass {
  public:
    using StaticBody = std::function<bool(const Arguments&)>;

    DesktopClass& Static(std::string name, std::string descriptor, StaticBody body);

    /// Objects of this class are T, made by `make` for each NewObject.
    template <class T>
    DesktopClass& Constructor(std::function<std::shared_ptr<T>()> make) {
        _instanceType = std::type_index(typeid(T));
        _make = [make = std::move(make)]() -> std::shared_ptr<void> { return make(); };
        return *this;
    }
    /// An instance method of the T given to Constructor.
    template <class T>
    DesktopClass& Method(std::string name, std::string descriptor,
                         std::function<bool(T&, const Arguments&)> body) {
        if (!_make || _instanceType != std::type_index(typeid(T))) {
            throw std::logic_error(
                "DesktopClass::Method<T>: give the class its Constructor<T> first.");
        }
        _instance[Key(name, descriptor)] = [body = std::move(body)](void* self,
                                                                    const Arguments& arguments) {
            return body(*static_cast<T*>(self), arguments);
        };
        return *this;
    }

    using InstanceBody = std::function<bool(void*, const Arguments&)>;
    /// Null when the class has no such method.
    const StaticBody* FindStatic(const std::string& name, const std::string& descriptor) const;
    const InstanceBody* FindInstance(const std::string& name, const std::string& descriptor) const;
    bool HasConstructor() const { return static_cast<bool>(_make); }
    std::shared_ptr<void> Make() const { return _make(); }

  private:
    static std::string Key(const std::string& name, const std::string& descriptor) {
        return name + descriptor;
    }

    std::map<std::string, StaticBody> _static;
    std::map<std::string, InstanceBody> _instance;
    std::function<std::shared_ptr<void>()> _make;
    std::type_index _instanceType = std::type_index(typeid(void));
};

/// Reading the arguments of a call whose descriptor has been matched.
const std::string& StringAt(const Arguments& arguments, std::size_t index);
bool BooleanAt(const Arguments& arguments, std::size_t index);
int IntAt(const Arguments& arguments, std::size_t index);

/// The desktop back end: a table of in-process classes registered under the names the game
/// asks for. A missing class or method, or a body that throws, is a NativeError, as over JNI.
class DesktopBackend final : public IBackend {
  public:
    std::string Name() const override { return "desktop"; }
    std::unique_ptr<ClassHandle> OpenClass(const std::string& className) override;
    std::unique_ptr<ObjectHandle> NewObject(const std::string& className) override;

    /// Adds or replaces the class under `className`.
    void RegisterClass(const std::string& className, DesktopClass definition);
    bool HasClass(const std::string& className) const { return _classes.contains(className); }

    /// Handles opened and not yet released (every path releases its own).
    int OpenHandles() const { return *_openHandles; }

  private:
    std::map<std::string, std::shared_ptr<const DesktopClass>> _classes;
    std::shared_ptr<int> _openHandles = std::make_shared<int>(0);
};

}  // namespace engine::native
