/*
 * Each request to the native interactor has a guarded outer method and an unguarded static one
 * that makes the call. An exception from creating the object or from calling it passes through the
 * static method and ends in the guard.
 */
#include "gridlet/platform/NativeBridge.h"

#include "engine/native/Bridge.h"
#include "gridlet/platform/NativeFailures.h"
#include "gridlet/platform/PluginClasses.h"

namespace gridlet::platform {

using engine::native::Arguments;

namespace {

// The caller owns the handle; used as a temporary, it lives until the end of the calling
// statement.
std::unique_ptr<engine::native::ObjectHandle> RedistInteraction() {
    return engine::native::CurrentBridge().NewObject(REDIST_INTERACTOR_CLASS);
}

}  // namespace

void AndroidBridge::ShowDebugMenuDialog() {
    RedistInteraction()->Call("OpenDebugRedistScreen");
}

void AndroidBridge::ShowRating(bool showImmediate, const std::string& placement) {
    RedistInteraction()->Call("OpenRatingDialog", Arguments{showImmediate, placement});
}

void AndroidBridge::ShowFeedback() {
    RedistInteraction()->Call("OpenFeedback");
}

void NativeBridge::ShowDebugScreen() {
    GuardNativeCall("Opening the native debug screen",
                    [] { AndroidBridge::ShowDebugMenuDialog(); });
}

void NativeBridge::TryShowRatingDialog(bool showImmediate, const std::string& placement) {
    // The guard runs the lambda before it returns, so the captured references do not outlive the
    // parameters.
    GuardNativeCall("Asking for a rating",
                    [&] { AndroidBridge::ShowRating(showImmediate, placement); });
}

void NativeBridge::ShowFeedback() {
    GuardNativeCall("Opening the feedback channel", [] { AndroidBridge::ShowFeedback(); });
}

}  // namespace gridlet::platform
