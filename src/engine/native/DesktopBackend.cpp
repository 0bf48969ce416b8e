/*
 * Runs native calls inside the process, against C++ functions kept in a table. A class is
 * described by a DesktopClass and registered under a name; OpenClass and NewObject look that name
 * up and wrap the shared definition in a handle. A call on the handle derives a descriptor from
 * its arguments, finds the body stored under name plus descriptor and runs it through Invoke,
 * which turns what the body throws into a NativeError. The handles and the back end share one
 * counter, raised and lowered as handles come and go. A class has to be registered before it is
 * opened.
 */
#include "engine/native/DesktopBackend.h"

#include <exception>

namespace engine::native {

namespace {

std::string MethodName(const std::string& className, const std::string& method,
                       const std::string& descriptor) {
    return className + "." + method + descriptor;
}

template <class F>
bool Invoke(const std::string& what, F&& body) {
    try {
        return body();
    } catch (const NativeError&) {
        // A NativeError from the body, for instance out of a nested bridge call, keeps its own
        // message. This handler must stay ahead of the next one: NativeError is a std::exception
        // too and would be wrapped a second time.
        throw;
    } catch (const std::exception& e) {
        throw NativeError("Native method " + what + " threw: " + e.what());
    } catch (...) {
        throw NativeError("Native method " + what + " threw an unknown exception.");
    }
}

// Serves both kinds of handle: a null `_instance` marks one from OpenClass, on which instance
// calls are refused. The handle shares ownership of the definition, so registering the class again
// leaves an open handle on the methods it started with.
class DesktopClassHandle : public ObjectHandle {
  public:
    DesktopClassHandle(std::string className, std::shared_ptr<const DesktopClass> definition,
                       std::shared_ptr<int> openHandles, std::shared_ptr<void> instance)
        : _className(std::move(className)),
          _definition(std::move(definition)),
          _openHandles(std::move(openHandles)),
          _instance(std::move(instance)) {
        ++*_openHandles;
    }
    ~DesktopClassHandle() override { --*_openHandles; }

    const std::string& ClassName() const override { return _className; }

    void CallStatic(const std::string& method, const Arguments& arguments) override {
        CallStaticAs(method, arguments, ResultType::Void);
    }
    bool CallStaticBoolean(const std::string& method, const Arguments& arguments) override {
        return CallStaticAs(method, arguments, ResultType::Boolean);
    }
    void Call(const std::string& method, const Arguments& arguments) override {
        CallAs(method, arguments, ResultType::Void);
    }
    bool CallBoolean(const std::string& method, const Arguments& arguments) override {
        return CallAs(method, arguments, ResultType::Boolean);
    }

  private:
    bool CallStaticAs(const std::string& method, const Arguments& arguments, ResultType result) {
        // The result type is part of the lookup: a method registered as "()Z" is found by
        // CallStaticBoolean but not by CallStatic, which asks for "()V".
        const std::string descriptor = Descriptor(arguments, result);
        const std::string what = MethodName(_className, method, descriptor);
        const DesktopClass::StaticBody* body = _definition->FindStatic(method, descriptor);
        if (body == nullptr) {
            throw NativeError("No static method " + what + " in the native class " + _className +
                              ".");
        }
        return Invoke(what, [&] { return (*body)(arguments); });
    }

    bool CallAs(const std::string& method, const Arguments& arguments, ResultType result) {
        const std::string descriptor = Descriptor(arguments, result);
        const std::string what = MethodName(_className, method, descriptor);
        // Tested before the lookup, so that the message tells of the missing object even when the
        // method exists.
        if (_instance == nullptr) {
            throw NativeError("The native class " + _className +
                              " was opened by handle: instance method " + what +
                              " needs an object (NewObject).");
        }
        const DesktopClass::InstanceBody* body = _definition->FindInstance(method, descriptor);
        if (body == nullptr) {
            throw NativeError("No instance method " + what + " in the native class " + _className +
                              ".");
        }
        // The pointer is untyped here; the wrapper that DesktopClass::Method<T> stored casts it
        // back to T before calling the body.
        return Invoke(what, [&] { return (*body)(_instance.get(), arguments); });
    }

    std::string _className;
    std::shared_ptr<const DesktopClass> _definition;
    std::shared_ptr<int> _openHandles;
    std::shared_ptr<void> _instance;
};

}  // namespace

DesktopClass& DesktopClass::Static(std::string name, std::string descriptor, StaticBody body) {
    // Name and descriptor together form the key, so "ping()V" and "ping(I)V" are separate
    // overloads, while adding the same pair again replaces the earlier body.
    _static[Key(name, descriptor)] = std::move(body);
    return *this;
}

// The result points into the map, so it is good only while this DesktopClass lives and the entry
// stays; handles ensure the first by holding the definition.
const DesktopClass::StaticBody* DesktopClass::FindStatic(const std::string& name,
                                                         const std::string& descriptor) const {
    auto it = _static.find(Key(name, descriptor));
    return it == _static.end() ? nullptr : &it->second;
}

const DesktopClass::InstanceBody* DesktopClass::FindInstance(const std::string& name,
                                                             const std::string& descriptor) const {
    auto it = _instance.find(Key(name, descriptor));
    return it == _instance.end() ? nullptr : &it->second;
}

// A bad index throws std::out_of_range and a wrong type std::bad_variant_access; within a body,
// Invoke reports either as a NativeError. The reference points into `arguments` and must not
// outlive it.
const std::string& StringAt(const Arguments& arguments, std::size_t index) {
    return std::get<std::string>(arguments.at(index));
}

bool BooleanAt(const Arguments& arguments, std::size_t index) {
    return std::get<bool>(arguments.at(index));
}

int IntAt(const Arguments& arguments, std::size_t index) {
    return std::get<int>(arguments.at(index));
}

void DesktopBackend::RegisterClass(const std::string& className, DesktopClass definition) {
    // Puts a new definition in the table instead of changing the old one, which lives on until the
    // last handle using it is gone.
    _classes[className] = std::make_shared<const DesktopClass>(std::move(definition));
}

std::unique_ptr<ClassHandle> DesktopBackend::OpenClass(const std::string& className) {
    auto it = _classes.find(className);
    if (it == _classes.end()) {
        throw NativeError("The native class " + className +
                          " is not registered with the desktop back end.");
    }
    return std::make_unique<DesktopClassHandle>(className, it->second, _openHandles, nullptr);
}

std::unique_ptr<ObjectHandle> DesktopBackend::NewObject(const std::string& className) {
    auto it = _classes.find(className);
    if (it == _classes.end()) {
        throw NativeError("The native class " + className +
                          " is not registered with the desktop back end.");
    }
    if (!it->second->HasConstructor()) {
        throw NativeError("The native class " + className +
                          " has no public no-argument constructor.");
    }
    std::shared_ptr<void> instance;
    // Errors read like "com.example.Plugin.<init>()V threw: …". The returned `true` merely
    // satisfies Invoke, which expects a bool; the object leaves through the captured variable.
    Invoke(className + ".<init>()V", [&] {
        instance = it->second->Make();
        return true;
    });
    // A null object must not get into a handle, where it would mean "opened by OpenClass" and make
    // later instance calls fail with a misleading message.
    if (instance == nullptr) {
        throw NativeError("The constructor of the native class " + className + " made nothing.");
    }
    return std::make_unique<DesktopClassHandle>(className, it->second, _openHandles,
                                                std::move(instance));
}

}  // namespace engine::native
