#pragma once

namespace gridlet::platform {

/// Privacy consent: all logic and storage live on the native side; this passes the requests
/// through.
class IConsent {
  public:
    virtual ~IConsent() = default;
    /// Whether the settings offer a consent entry; asked again at every call.
    virtual bool ShouldShowOnUi() = 0;
    virtual void ShowDialog() = 0;
    virtual void RequestConsent() = 0;
};

}  // namespace gridlet::platform
