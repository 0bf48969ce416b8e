#pragma once

#include <string>

namespace gridlet::platform {

/// Calls the native interactor: a new interactor object for every operation, released after
/// its one call, also when the call fails.
class AndroidBridge {
  public:
    static void ShowDebugMenuDialog();
    static void ShowRating(bool showImmediate, const std::string& placement);
    static void ShowFeedback();
};

/// The rating, feedback and debug-screen requests that screens receive by injection. Nothing
/// is returned or awaited: the native side decides what appears. A native failure is logged
/// once and goes no further, so the button or screen that asked goes on.
class NativeBridge {
  public:
    void ShowDebugScreen();
    void TryShowRatingDialog(bool showImmediate, const std::string& placement);
    void ShowFeedback();
};

}  // namespace gridlet::platform
