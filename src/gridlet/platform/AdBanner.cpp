/*
 * Shows and hides an ad banner as the player moves between screens. ScreenObserverAdBannerShow
 * listens for screen changes and starts a delayed show or hide, which calls the IAdBanner it was
 * given. AdBanner wraps each call in GuardNativeCall and forwards it to ad::Android, which reaches
 * the plugin through the native bridge. Each new game or main screen cancels both pending calls
 * before starting its own.
 */
#include "gridlet/platform/AdBanner.h"

#include <typeinfo>

#include "engine/async/Waits.h"
#include "engine/native/Bridge.h"
#include "gridlet/platform/NativeFailures.h"
#include "gridlet/platform/PlatformConfig.h"
#include "gridlet/platform/PluginClasses.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::platform {

using engine::native::Arguments;

namespace ad {

void Android::Show(const AdBannerConfig& adBannerConfig) {
    engine::native::CurrentBridge()
        .NewObject(AD_BANNER_PLUGIN_CLASS)
        ->CallStatic("show", Arguments{adBannerConfig.UnitId, adBannerConfig.BottomOffset});
}

void Android::Hide() {
    engine::native::CurrentBridge().NewObject(AD_BANNER_PLUGIN_CLASS)->CallStatic("hide");
}

}  // namespace ad

void AdBanner::Show(const AdBannerConfig& adBannerConfig) {
    GuardNativeCall("Showing the ad banner", [&] { _adBanner->Show(adBannerConfig); });
}

void AdBanner::Hide() {
    GuardNativeCall("Hiding the ad banner", [&] { _adBanner->Hide(); });
}

ScreenObserverAdBannerShow::ScreenObserverAdBannerShow(screens::ScreenService& screenService,
                                                       IAdBanner& adBanner)
    : _screenService(screenService), _adBanner(adBanner) {}

ScreenObserverAdBannerShow::~ScreenObserverAdBannerShow() {
    // Covers an owner that never called Dispose. After an explicit call it runs a second time and
    // cancels the same sources again.
    Dispose();
}

void ScreenObserverAdBannerShow::Start() {
    _onScreenChanged =
        _screenService.CurrentScreen().Connect(this, &ScreenObserverAdBannerShow::OnScreenChanged);
}

void ScreenObserverAdBannerShow::Dispose() {
    // Unsubscribing comes first, so that no screen change can start a new wait after the
    // cancellations below.
    _onScreenChanged.Reset();
    CancelPending(_showCancellationToken);
    CancelPending(_hideCancellationToken);
}

void ScreenObserverAdBannerShow::CancelPending(
    std::unique_ptr<engine::async::CancellationSource>& source) {
    // The source is null until the first wait of its kind. A cancelled one stays in place until
    // the next wait replaces it.
    if (source != nullptr) {
        source->Cancel();
    }
}

void ScreenObserverAdBannerShow::OnScreenChanged(screens::ScreenView* screen) {
    // A null screen leaves any pending show or hide running.
    if (screen == nullptr) {
        return;
    }
    // Exact classes: a dialog over the game screen is not the game screen.
    if (typeid(*screen) == typeid(screens::UniversalGameScreen)) {
        // If a game screen follows a main screen after 0.1 seconds, the hide due at 0.2 is
        // cancelled here and the show comes at 2.1.
        CancelPending(_hideCancellationToken);
        // Cancelled before the assignment below destroys the old source, so a second game screen
        // restarts the delay and does not leave two shows pending.
        CancelPending(_showCancellationToken);
        _showCancellationToken = std::make_unique<engine::async::CancellationSource>();
        engine::async::Forget(ShowAsync(SHOW_DELAY, _showCancellationToken->Token()));
    } else if (typeid(*screen) == typeid(screens::MainScreen)) {
        CancelPending(_showCancellationToken);
        CancelPending(_hideCancellationToken);
        _hideCancellationToken = std::make_unique<engine::async::CancellationSource>();
        engine::async::Forget(HideAsync(HIDE_DELAY, _hideCancellationToken->Token()));
    }
}

engine::async::Task<> ScreenObserverAdBannerShow::ShowAsync(
    float delay, engine::async::CancellationToken token) {
    // A cancelled wait ends here quietly; the observer is not touched after it.
    co_await engine::async::Delay(delay, token);
    _adBanner.Show(AdBannerConfig(GRIDLET_AD_UNIT_ID_TEXT, BOTTOM_OFFSET));
}

engine::async::Task<> ScreenObserverAdBannerShow::HideAsync(
    float delay, engine::async::CancellationToken token) {
    // The token is the one OnScreenChanged or Dispose cancels, so a hide that is overtaken never
    // reaches the banner.
    co_await engine::async::Delay(delay, token);
    _adBanner.Hide();
}

}  // namespace gridlet::platform
