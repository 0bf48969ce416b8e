#pragma once

#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/persistence/IDataSource.h"
#include "gridlet/platform/NativeBridge.h"
#include "gridlet/screens/HelpCard.h"
#include "gridlet/screens/ScreenService.h"

#include "engine/app/Input.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/di/Injectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "gridlet/screens/ScreenAnimation.h"
#include "gridlet/screens/ScreenView.h"

namespace gridlet::screens {

/// The first screen: play (continue the stored game or start one) and settings. Shortly after
/// each appearance it asks the native layer whether to show the rating request.
class MainScreen final : public ScreenView, public engine::di::Injectable<MainScreen> {
  public:
    static constexpr float RATING_REQUEST_DELAY = 0.2f;

    void Build(platform::NativeBridge& nativeBridge) { _nativeBridge = &nativeBridge; }

  protected:
    void OnEnable() override;

  private:
    platform::NativeBridge* _nativeBridge = nullptr;  // the application's, outlives the screen
};

/// The play and settings buttons of the main screen. Enter, Space, a controller's A or Start
/// press Play, so that a game can be started without the mouse.
class MainScreenButtonObserver final : public engine::scene::Component,
                                       public engine::di::Injectable<MainScreenButtonObserver> {
  public:
    MainScreenButtonObserver(engine::ui::Button* settingsButton, engine::ui::Button* playButton)
        : _settingsButton(settingsButton), _playButton(playButton) {}

    void Build(ScreenService& screenService, common::GamesEventsHolder& gamesEventsHolder,
               persistence::IDataSource& gameSessionData, HelpCardService& helpCard);
    void OnPlayButton();
    void OnSettingsButton();

  protected:
    void OnDisable() override;

  private:
    bool IsClosing() const;
    void OnPlayKeys(engine::app::Input& input);

    engine::scene::Part<engine::ui::Button> _settingsButton;
    engine::scene::Part<engine::ui::Button> _playButton;
    ScreenService* _screenService = nullptr;
    common::GamesEventsHolder* _gamesEventsHolder = nullptr;
    persistence::IDataSource* _gameSessionData = nullptr;
    HelpCardService* _helpCard = nullptr;  // application-wide, outlives the screen
    engine::core::Subscription _keyHook;
    engine::core::Subscription _onPlay;
    engine::core::Subscription _onSettings;
};

/// The first main screen of a run fades in; later ones slide their parts in from the left.
class MainScreenAnimationController final : public engine::scene::Component,
                                            public IOpenAnimation,
                                            public ICloseAnimation {
  public:
    /// The canvas width: a part no wider than the canvas is off screen before it is destroyed.
    static constexpr float OUT_OF_SCREEN_RANGE = 1080.f;

    struct Parts {
        engine::scene::Part<engine::ui::CanvasGroup> mainContent;
        engine::scene::Part<engine::scene::RectTransform> settingButton;
        engine::scene::Part<engine::scene::RectTransform> logo;
        engine::scene::Part<engine::scene::RectTransform> playButton;
    };
    explicit MainScreenAnimationController(Parts parts, float duration = 0.3f)
        : _parts(parts), _duration(duration) {}

    void PerformOpenAnimation() override;
    engine::async::Task<> PerformCloseAnimation() override;

    /// Only the very first main screen of a process fades in.
    static bool InitialAnimationsShown() { return _initialAnimationsShown; }
    static void ResetInitialAnimationsForTests() { _initialAnimationsShown = false; }

  protected:
    void OnDestroy() override;

  private:
    Parts _parts;
    float _duration;
    static inline bool _initialAnimationsShown = false;
};

}  // namespace gridlet::screens
