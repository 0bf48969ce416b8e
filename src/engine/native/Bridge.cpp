/*
 * Forwards class and object requests to an owned back end, derives JNI-style method signatures
 * from argument values, and finds the bridge installed on the current engine.
 */
#include "engine/native/Bridge.h"

#include "engine/core/Engine.h"

namespace engine::native {

namespace {

struct DescriptorOf {
    std::string operator()(const std::string&) const { return "Ljava/lang/String;"; }
    std::string operator()(bool) const { return "Z"; }
    std::string operator()(int) const { return "I"; }
};

}  // namespace

// Parameter codes follow argument order: a string and an int with a Void result give
// "(Ljava/lang/String;I)V"; a result other than Void is described as Z.
std::string Descriptor(const Arguments& arguments, ResultType result) {
    std::string descriptor = "(";
    for (const Argument& argument : arguments) {
        descriptor += std::visit(DescriptorOf{}, argument);
    }
    descriptor += result == ResultType::Void ? ")V" : ")Z";
    return descriptor;
}

Bridge::Bridge(std::unique_ptr<IBackend> backend) : _backend(std::move(backend)) {
    // Tests the member, because the parameter is already empty after the move.
    if (_backend == nullptr) {
        throw std::invalid_argument("A native bridge needs a back end.");
    }
}

Bridge::~Bridge() = default;

std::unique_ptr<ClassHandle> Bridge::OpenClass(const std::string& className) {
    return _backend->OpenClass(className);
}

std::unique_ptr<ObjectHandle> Bridge::NewObject(const std::string& className) {
    return _backend->NewObject(className);
}

Bridge& CurrentBridge() {
    // A missing engine and an engine without a bridge end in the same NativeError, so callers
    // receive a reference and need no null check.
    core::Engine* engine = core::Engine::CurrentOrNull();
    Bridge* bridge = engine != nullptr ? engine->FindSystem<Bridge>() : nullptr;
    if (bridge == nullptr) {
        throw NativeError(
            "No native bridge is installed: install one as an engine system "
            "(engine.SetSystem(std::make_shared<engine::native::Bridge>(backend))) before calling "
            "the native layer.");
    }
    return *bridge;
}

}  // namespace engine::native
