#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/Bridge.h"

namespace engine::native {

/// A back end that accepts every call and keeps it: for tests of the callers, and for runs
/// that must not reach any native class. Classes and methods can be told to fail.
class RecordingBackend final : public IBackend {
  public:
    struct Call {
        std::string className;
        std::string method;
        std::string descriptor;
        Arguments arguments;
        bool onObject = false;  // made through NewObject
        bool isStatic = true;
    };
    struct State {
        std::vector<Call> calls;
        int classesOpened = 0;
        int objectsConstructed = 0;
        int released = 0;
        std::map<std::string, bool> results;                // "Class.method" → boolean result
        std::map<std::string, std::string> missingClasses;  // class → message
        std::map<std::string, std::string> failingMethods;  // "Class.method" → message
    };

    std::string Name() const override { return "recording"; }
    std::unique_ptr<ClassHandle> OpenClass(const std::string& className) override;
    std::unique_ptr<ObjectHandle> NewObject(const std::string& className) override;

    const std::vector<Call>& Calls() const { return _state->calls; }
    void ClearCalls() { _state->calls.clear(); }
    /// Handles made (classes opened plus objects constructed) and not yet released.
    int OpenHandles() const {
        return _state->classesOpened + _state->objectsConstructed - _state->released;
    }
    const State& Counters() const { return *_state; }

    void SetBooleanResult(const std::string& className, const std::string& method, bool value) {
        _state->results[className + "." + method] = value;
    }
    /// Opening or constructing the class fails as a missing class does.
    void FailClass(const std::string& className, const std::string& message) {
        _state->missingClasses[className] = message;
    }
    /// Calling the method fails as a throwing or missing method does.
    void FailMethod(const std::string& className, const std::string& method,
                    const std::string& message) {
        _state->failingMethods[className + "." + method] = message;
    }
    void Heal() {
        _state->missingClasses.clear();
        _state->failingMethods.clear();
    }

  private:
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine::native
