/*
 * Drives the consent and rating callers against a recording native layer and checks the class,
 * method, descriptor and arguments of the calls that reach it. A test scripts a result or a
 * failure on `native`, calls the C++ wrapper, then reads the recorded calls, the logged errors and
 * the handle counters. Calls pile up within a test, so the position in the list is what ties an
 * expectation to a wrapper call.
 */
#include <gtest/gtest.h>

#include <string>

#include "gridlet/platform/Consent.h"
#include "gridlet/platform/NativeBridge.h"
#include "gridlet/platform/PluginClasses.h"
#include "gridlet/platform/RecordingBridge.h"

namespace gridlet::platform {
namespace {

using engine::native::Arguments;
using namespace std::string_literals;

class ConsentAndBridgeTest : public fixtures::RecordingBridge {};

TEST_F(ConsentAndBridgeTest, ConsentAsksThePluginEveryTimeThroughANewObject) {
    Consent consent;
    native->SetBooleanResult(CONSENT_PLUGIN_CLASS, "shouldShowOnUi", true);
    EXPECT_TRUE(consent.ShouldShowOnUi());
    native->SetBooleanResult(CONSENT_PLUGIN_CLASS, "shouldShowOnUi", false);
    EXPECT_FALSE(consent.ShouldShowOnUi()) << "nothing is cached";
    consent.ShowDialog();
    consent.RequestConsent();

    const auto& calls = native->Calls();
    ASSERT_EQ(calls.size(), 4u);
    // Entry i of both arrays belongs to the i-th recorded call: two queries returning a boolean
    // (Z), then two operations returning nothing (V).
    const char* methods[] = {"shouldShowOnUi", "shouldShowOnUi", "showConsent", "requestConsent"};
    const char* descriptors[] = {"()Z", "()Z", "()V", "()V"};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].className, CONSENT_PLUGIN_CLASS);
        EXPECT_EQ(calls[i].method, methods[i]);
        EXPECT_EQ(calls[i].descriptor, descriptors[i]);
        // Both flags hold together: the plugin method is static, yet it is called through an
        // object made for that call.
        EXPECT_TRUE(calls[i].onObject);
        EXPECT_TRUE(calls[i].isStatic);
    }
    EXPECT_EQ(native->Counters().objectsConstructed, 4);
    EXPECT_EQ(native->OpenHandles(), 0);
}

TEST_F(ConsentAndBridgeTest, AFailingConsentPluginMeansNoEntryAndNoAbort) {
    native->FailClass(CONSENT_PLUGIN_CLASS, "ConsentPlugin missing");
    Consent consent;
    EXPECT_FALSE(consent.ShouldShowOnUi());
    EXPECT_NO_THROW(consent.ShowDialog());
    EXPECT_NO_THROW(ConsentStatusRequestStarter::RequestConsentStatus());
    EXPECT_EQ(Errors().size(), 3u);  // three operations, each logged once

    native->Heal();
    // The failure now sits on the method, after the object is made, so the zero handle count below
    // shows that the object is released on this path too.
    native->FailMethod(CONSENT_PLUGIN_CLASS, "shouldShowOnUi", "threw");
    EXPECT_FALSE(consent.ShouldShowOnUi());
    EXPECT_EQ(native->OpenHandles(), 0);
}

TEST_F(ConsentAndBridgeTest, TheStatusRequestAtLoadMakesItsOwnConsent) {
    ConsentStatusRequestStarter::RequestConsentStatus();
    ASSERT_EQ(native->Calls().size(), 1u);
    EXPECT_EQ(native->Calls()[0].method, "requestConsent");
}

TEST_F(ConsentAndBridgeTest, EachBridgeOperationIsOneInstanceCallOnANewInteractor) {
    NativeBridge bridge;
    bridge.TryShowRatingDialog(false, "MainScreen");
    bridge.TryShowRatingDialog(true, "Settings");
    bridge.ShowFeedback();
    bridge.ShowDebugScreen();

    const auto& calls = native->Calls();
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.className, REDIST_INTERACTOR_CLASS);
        EXPECT_TRUE(call.onObject);
        EXPECT_FALSE(call.isStatic);
    }
    EXPECT_EQ(calls[0].method, "OpenRatingDialog");
    EXPECT_EQ(calls[0].descriptor, "(ZLjava/lang/String;)V");
    // The s suffix makes the text a std::string, the type the recorded argument holds, and not a
    // const char*.
    EXPECT_EQ(calls[0].arguments, (Arguments{false, "MainScreen"s}));
    EXPECT_EQ(calls[1].arguments, (Arguments{true, "Settings"s}));
    EXPECT_EQ(calls[2].method, "OpenFeedback");
    EXPECT_EQ(calls[3].method, "OpenDebugRedistScreen");
    EXPECT_EQ(native->Counters().objectsConstructed, 4);
    EXPECT_EQ(native->OpenHandles(), 0);

    native->FailMethod(REDIST_INTERACTOR_CLASS, "OpenFeedback", "no browser");
    EXPECT_NO_THROW(bridge.ShowFeedback());
    EXPECT_EQ(native->OpenHandles(), 0);
    // The four earlier calls succeeded, so the single error belongs to the failed feedback call
    // and carries its reason.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("no browser"), std::string::npos);
}

}  // namespace
}  // namespace gridlet::platform
