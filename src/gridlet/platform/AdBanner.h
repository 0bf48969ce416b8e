#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"

namespace gridlet::screens {
class ScreenService;
class ScreenView;
}  // namespace gridlet::screens

namespace gridlet::platform {

struct AdBannerConfig {
    AdBannerConfig(std::string unitId, int bottomOffset)
        : UnitId(std::move(unitId)), BottomOffset(bottomOffset) {}
    std::string UnitId;  // 16 lowercase hexadecimal characters
    int BottomOffset;    // from the bottom edge, in the plugin's units
};

class IAdBanner {
  public:
    virtual ~IAdBanner() = default;
    virtual void Show(const AdBannerConfig& adBannerConfig) = 0;
    virtual void Hide() = 0;
};

namespace ad {

/// Constructs a banner plugin object for each call and calls its static "show" or "hide".
class Android final : public IAdBanner {
  public:
    void Show(const AdBannerConfig& adBannerConfig) override;
    void Hide() override;
};

}  // namespace ad

/// Forwards to the platform's banner. A native failure is logged once and goes no further.
class AdBanner final : public IAdBanner {
  public:
    AdBanner() : _adBanner(GetAdBannerPlatform()) {}

    void Show(const AdBannerConfig& adBannerConfig) override;
    void Hide() override;

  private:
    static std::unique_ptr<IAdBanner> GetAdBannerPlatform() {
        return std::make_unique<ad::Android>();
    }

    std::unique_ptr<IAdBanner> _adBanner;
};

/// Shows the banner 2 seconds after a game screen is created and hides it 0.2 seconds after a
/// main screen is created; the newest screen change wins, cancelling the other's pending call.
/// Other screens (dialogs, the game-over screen) change nothing.
class ScreenObserverAdBannerShow final : public engine::di::IStartable,
                                         public engine::di::IDisposable {
  public:
    static constexpr float SHOW_DELAY = 2.f;
    static constexpr float HIDE_DELAY = 0.2f;
    static constexpr int BOTTOM_OFFSET = 20;

    ScreenObserverAdBannerShow(screens::ScreenService& screenService, IAdBanner& adBanner);
    ~ScreenObserverAdBannerShow() override;

    void Start() override;
    /// Unsubscribes and cancels what is pending: nothing runs after the scope.
    void Dispose() override;

    void OnScreenChanged(screens::ScreenView* screen);

  private:
    engine::async::Task<> ShowAsync(float delay, engine::async::CancellationToken token);
    engine::async::Task<> HideAsync(float delay, engine::async::CancellationToken token);
    static void CancelPending(std::unique_ptr<engine::async::CancellationSource>& source);

    screens::ScreenService& _screenService;
    IAdBanner& _adBanner;
    std::unique_ptr<engine::async::CancellationSource> _showCancellationToken;
    std::unique_ptr<engine::async::CancellationSource> _hideCancellationToken;
    engine::core::Subscription _onScreenChanged;
};

}  // namespace gridlet::platform
