/*
 * Stands in for a native layer by logging calls and answering them from prepared tables. OpenClass
 * and NewObject fail for classes listed as missing; otherwise they count the opening and return a
 * handle sharing the back end's state. Calls on that handle go through Record, which logs first,
 * then throws or returns a prepared result. Since the state is shared, a handle can still write to
 * it after the back end is gone.
 */
#include "engine/native/RecordingBackend.h"

namespace engine::native {

namespace {

class RecordingHandle final : public ObjectHandle {
  public:
    RecordingHandle(std::string className, std::shared_ptr<RecordingBackend::State> state,
                    bool onObject)
        : _className(std::move(className)), _state(std::move(state)), _onObject(onObject) {}
    // One count for both kinds of handle, to be held against classesOpened plus
    // objectsConstructed.
    ~RecordingHandle() override { ++_state->released; }

    const std::string& ClassName() const override { return _className; }
    void CallStatic(const std::string& method, const Arguments& arguments) override {
        Record(method, arguments, ResultType::Void, true);
    }
    bool CallStaticBoolean(const std::string& method, const Arguments& arguments) override {
        return Record(method, arguments, ResultType::Boolean, true);
    }
    void Call(const std::string& method, const Arguments& arguments) override {
        Record(method, arguments, ResultType::Void, false);
    }
    bool CallBoolean(const std::string& method, const Arguments& arguments) override {
        return Record(method, arguments, ResultType::Boolean, false);
    }

  private:
    bool Record(const std::string& method, const Arguments& arguments, ResultType result,
                bool isStatic) {
        // The key has no descriptor: overloads of a method, static or not, share one prepared
        // failure and one result.
        const std::string key = _className + "." + method;
        // Logged before the checks below, so calls that end in an exception appear in the list
        // too.
        _state->calls.push_back(
            {_className, method, Descriptor(arguments, result), arguments, _onObject, isStatic});
        if (!isStatic && !_onObject) {
            throw NativeError("The native class " + _className +
                              " was opened by handle: instance method " + method +
                              " needs an object.");
        }
        // A prepared failure wins over a prepared result; the map's value is the message thrown.
        if (auto failing = _state->failingMethods.find(key);
            failing != _state->failingMethods.end()) {
            throw NativeError(failing->second);
        }
        auto found = _state->results.find(key);
        // A method without a prepared result answers false; for void calls the value is ignored.
        return found != _state->results.end() && found->second;
    }

    std::string _className;
    std::shared_ptr<RecordingBackend::State> _state;
    bool _onObject;
};

}  // namespace

std::unique_ptr<ClassHandle> RecordingBackend::OpenClass(const std::string& className) {
    // Checked before counting, so a refused class adds nothing to the counters and no handle is
    // made.
    if (auto missing = _state->missingClasses.find(className);
        missing != _state->missingClasses.end()) {
        throw NativeError(missing->second);
    }
    ++_state->classesOpened;
    return std::make_unique<RecordingHandle>(className, _state, false);
}

std::unique_ptr<ObjectHandle> RecordingBackend::NewObject(const std::string& className) {
    if (auto missing = _state->missingClasses.find(className);
        missing != _state->missingClasses.end()) {
        throw NativeError(missing->second);
    }
    ++_state->objectsConstructed;
    // `true` marks the handle as holding an object, which lets instance calls past the check in
    // Record; no real object is made.
    return std::make_unique<RecordingHandle>(className, _state, true);
}

}  // namespace engine::native
