#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine::core {
class Engine;
}

namespace engine::native {

/// One argument of a native call: a Java `String`, `boolean` or `int`. Build it from the type
/// you mean (`std::string("x")`, `true`, `20`); a bare string literal would become a `bool`.
using Argument = std::variant<std::string, bool, int>;
using Arguments = std::vector<Argument>;

enum class ResultType { Void, Boolean };

/// A call into the native layer failed: the class or method is missing, or the other side
/// threw. The message names the class and method and carries the other side's message.
class NativeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The JNI descriptor of a call: "(Ljava/lang/String;ZI)V". Both back ends look methods up
/// by name and descriptor, so a `boolean` never reaches a method that takes a `String`.
std::string Descriptor(const Arguments& arguments, ResultType result);

/// An open class. Closing it (destroying the handle) releases it on the other side.
class ClassHandle {
  public:
    virtual ~ClassHandle() = default;
    virtual const std::string& ClassName() const = 0;
    virtual void CallStatic(const std::string& method, const Arguments& arguments = {}) = 0;
    virtual bool CallStaticBoolean(const std::string& method, const Arguments& arguments = {}) = 0;
};

/// An object made with the class's public no-argument constructor, and its class. Destroying
/// the handle releases both.
class ObjectHandle : public ClassHandle {
  public:
    virtual void Call(const std::string& method, const Arguments& arguments = {}) = 0;
    virtual bool CallBoolean(const std::string& method, const Arguments& arguments = {}) = 0;
};

/// Where the calls go: in-process C++ classes on desktop, a Java VM on Android.
class IBackend {
  public:
    virtual ~IBackend() = default;
    /// "desktop", "jni", …
    virtual std::string Name() const = 0;
    /// Opens a class by its fully qualified name ("com.example.Plugin"). Throws NativeError.
    virtual std::unique_ptr<ClassHandle> OpenClass(const std::string& className) = 0;
    /// Constructs an object of the class with no arguments. Throws NativeError.
    virtual std::unique_ptr<ObjectHandle> NewObject(const std::string& className) = 0;
};

/// The engine's bridge to the native layer, an engine system installed at start-up
/// (`engine.SetSystem(std::make_shared<native::Bridge>(backend))`). Every operation opens its
/// own handle and releases it when the handle goes out of scope, also when the call throws:
///
///     native::CurrentBridge().OpenClass("com.example.Plugin")->CallStatic("ping");
class Bridge {
  public:
    explicit Bridge(std::unique_ptr<IBackend> backend);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    std::unique_ptr<ClassHandle> OpenClass(const std::string& className);
    std::unique_ptr<ObjectHandle> NewObject(const std::string& className);

    IBackend& Backend() { return *_backend; }
    template <class T>
    T* BackendAs() {
        return dynamic_cast<T*>(_backend.get());
    }

  private:
    std::unique_ptr<IBackend> _backend;
};

/// The bridge of the current engine; throws NativeError when none is installed.
Bridge& CurrentBridge();

}  // namespace engine::native
