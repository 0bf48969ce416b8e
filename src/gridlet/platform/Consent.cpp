/*
 * Consent requests pass through two layers: the outer class wraps each one in GuardNativeCall, and
 * the inner one makes the plugin call through the engine's current bridge. The bridge is looked up
 * again for each request, so no plugin object is kept between them.
 */
#include "gridlet/platform/Consent.h"

#include "engine/native/Bridge.h"
#include "gridlet/platform/NativeFailures.h"
#include "gridlet/platform/PluginClasses.h"

namespace gridlet::platform {

namespace consent {

bool Android::ShouldShowOnUi() {
    return engine::native::CurrentBridge()
        .NewObject(CONSENT_PLUGIN_CLASS)
        ->CallStaticBoolean("shouldShowOnUi");
}

void Android::ShowDialog() {
    engine::native::CurrentBridge().NewObject(CONSENT_PLUGIN_CLASS)->CallStatic("showConsent");
}

void Android::RequestConsent() {
    engine::native::CurrentBridge().NewObject(CONSENT_PLUGIN_CLASS)->CallStatic("requestConsent");
}

}  // namespace consent

bool Consent::ShouldShowOnUi() {
    bool show = false;
    // The guard returns only success, so the answer leaves through the captured local; if the call
    // throws, show keeps its false.
    GuardNativeCall("Asking whether to offer consent", [&] { show = _consent->ShouldShowOnUi(); });
    return show;
}

void Consent::ShowDialog() {
    GuardNativeCall("Showing the consent form", [&] { _consent->ShowDialog(); });
}

void Consent::RequestConsent() {
    GuardNativeCall("Requesting the consent status", [&] { _consent->RequestConsent(); });
}

void ConsentStatusRequestStarter::RequestConsentStatus() {
    Consent().RequestConsent();
}

}  // namespace gridlet::platform
