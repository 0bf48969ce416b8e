#pragma once

#include <memory>

#include "gridlet/platform/IConsent.h"

namespace gridlet::platform {

namespace consent {

/// Constructs a consent plugin object for each call and calls one of its static methods.
class Android final : public IConsent {
  public:
    bool ShouldShowOnUi() override;
    void ShowDialog() override;
    void RequestConsent() override;
};

}  // namespace consent

/// Forwards to the platform's consent. A native failure is logged once and goes no further:
/// ShouldShowOnUi then answers false (no consent entry), and the other two do nothing.
class Consent final : public IConsent {
  public:
    Consent() : _consent(GetConsentPlatform()) {}

    bool ShouldShowOnUi() override;
    void ShowDialog() override;
    void RequestConsent() override;

  private:
    static std::unique_ptr<IConsent> GetConsentPlatform() {
        return std::make_unique<consent::Android>();
    }

    std::unique_ptr<IConsent> _consent;
};

/// The consent-status request of every start, made before the application scope exists.
class ConsentStatusRequestStarter {
  public:
    /// Asks a new, short-lived Consent for the status; a failure does not stop the start.
    static void RequestConsentStatus();
};

}  // namespace gridlet::platform
