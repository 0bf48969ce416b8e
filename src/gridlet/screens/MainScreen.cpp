/*
 * Runs the main screen: its play and settings buttons, the key and controller shortcuts for play,
 * its slide animations and a delayed rating request. Build must hand the button observer its
 * services before any press can be handled. Keyboard play invokes the play button's own click
 * event, so both routes end in OnPlayButton, which announces the event, opens the game screen and
 * only then removes this one.
 */
#include "gridlet/screens/MainScreen.h"

#include "engine/app/Input.h"
#include "engine/async/Waits.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/TweenShortcuts.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/persistence/IDataSource.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/SettingsDialog.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::screens {

namespace {

// Not bound to the screen: the request is made also when the screen is gone by then. The
// bridge has no state, so the frame keeps its own copy.
engine::async::Task<> RequestRatingAsync(platform::NativeBridge nativeBridge) {
    co_await engine::async::Delay(MainScreen::RATING_REQUEST_DELAY);
    nativeBridge.TryShowRatingDialog(false, "MainScreen");
}

}  // namespace

void MainScreen::OnEnable() {
    // Without a bridge no rating is requested. Otherwise every enabling starts its own delayed
    // request, and disabling the screen does not cancel it.
    if (_nativeBridge != nullptr) {
        engine::async::Forget(RequestRatingAsync(*_nativeBridge));
    }
}

void MainScreenButtonObserver::Build(ScreenService& screenService,
                                     common::GamesEventsHolder& gamesEventsHolder,
                                     persistence::IDataSource& gameSessionData,
                                     HelpCardService& helpCard) {
    // The services are kept as plain pointers, so they have to outlive this observer's
    // connections. They are stored before the handlers are connected, because the handlers use
    // them unchecked.
    _screenService = &screenService;
    _gamesEventsHolder = &gamesEventsHolder;
    _gameSessionData = &gameSessionData;
    _helpCard = &helpCard;
    _onPlay = _playButton->OnClick().Connect([this] { OnPlayButton(); });
    _onSettings = _settingsButton->OnClick().Connect([this] { OnSettingsButton(); });
    engine::core::Engine& current = engine::core::Engine::Current();
    auto& input = current.System<engine::app::Input>();
    _keyHook = current.ConnectHook(engine::core::Phase::Input, engine::app::order::kKeyInput,
                                   [this, &input] { OnPlayKeys(input); });
}

void MainScreenButtonObserver::OnDisable() {
    // The three callbacks capture this, so they are disconnected here; only another Build connects
    // them again.
    _onPlay.Reset();
    _onSettings.Reset();
    _keyHook.Reset();
}

void MainScreenButtonObserver::OnPlayKeys(engine::app::Input& input) {
    using engine::app::Key;
    using engine::app::PadButton;
    const bool pressed = input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space) ||
                         input.GetPadDown(PadButton::A) || input.GetPadDown(PadButton::Start);
    // Only while the screen is on top: not under the settings dialog or the help card.
    if (!pressed || _helpCard->IsOpen() ||
        _screenService->TopOpenScreen() != GetObject().GetComponent<MainScreen>()) {
        return;
    }
    // All four are consumed before the click runs, whichever was pressed. The click opens the game
    // screen, and the same press must not also count there as a drop or a pause.
    input.ConsumeKeyDown(Key::Enter);
    input.ConsumeKeyDown(Key::Space);
    input.ConsumePadDown(PadButton::A);
    input.ConsumePadDown(PadButton::Start);
    // As a click would: its sound, its events.
    _playButton->OnClick().Invoke();
}

bool MainScreenButtonObserver::IsClosing() const {
    // A second press during the slide-out would open a second game screen.
    return !_screenService->IsOpen(GetObject().GetComponent<MainScreen>());
}

void MainScreenButtonObserver::OnPlayButton() {
    if (IsClosing()) {
        return;
    }
    // A saved session means the game is continued, so isNewGame is true only when no data exists.
    // It is read before the game screen is created, and both events carry the same value.
    const bool isNewGame = !_gameSessionData->IsDataExists();
    _gamesEventsHolder->MainScreen_PlayButton_Pressed.Invoke(isNewGame);
    _gamesEventsHolder->GameScreen_Show_Event.Invoke(common::InGameScreen::Main, isNewGame);
    // The game screen is created and bootstrapped while the main screen is still open. Removing
    // the main screen last makes IsClosing true, which turns away further presses during the
    // slide-out.
    UniversalGameScreen* game = _screenService->CreateScreen<UniversalGameScreen>(true);
    game->Bootstrap(common::InGameScreen::Main);
    _screenService->RemoveScreen<MainScreen>();
}

void MainScreenButtonObserver::OnSettingsButton() {
    // Looking for an opened dialog keeps a second press from stacking another one on top.
    if (IsClosing() || _screenService->GetScreenFromOpened<SettingsDialog>() != nullptr) {
        return;
    }
    _gamesEventsHolder->MainScreen_SettingsButton_Pressed.Invoke();
    _screenService->CreateScreen<SettingsDialog>(true)->Install();
    _gamesEventsHolder->SettingsScreen_Show_Event.Invoke();
}

// Until the flag is set, opening is a fade: 0.5 s of delay and then 1.5 s, so the content is fully
// visible after 2 s. Later openings slide the parts in from the left instead.
void MainScreenAnimationController::PerformOpenAnimation() {
    if (!_initialAnimationsShown) {
        _parts.mainContent->SetAlpha(0);
        engine::ui::DOFade(_parts.mainContent, 1, 1.5f).SetDelay(0.5f);
        _initialAnimationsShown = true;
        return;
    }
    const std::pair<engine::scene::RectTransform*, float> parts[] = {
        {_parts.settingButton, 0.f}, {_parts.logo, 0.05f}, {_parts.playButton, 0.03f}};
    for (auto [part, delay] : parts) {
        // Resets y and z to zero as well as moving x, so each part is expected to rest at the
        // origin of its parent.
        part->SetLocalPosition({-OUT_OF_SCREEN_RANGE, 0, 0});
        engine::tween::DOLocalMoveX(*part, 0, _duration).SetDelay(delay);
    }
}

// Slides the parts out to the left with the same small delays and ends when the last tween is
// inactive, about _duration plus the logo's 0.05 s. A tween that was killed also counts as
// inactive, so the wait cannot hang on a destroyed part.
engine::async::Task<> MainScreenAnimationController::PerformCloseAnimation() {
    std::vector<engine::tween::Tween> tweens;
    const std::pair<engine::scene::RectTransform*, float> parts[] = {
        {_parts.settingButton, 0.f}, {_parts.logo, 0.05f}, {_parts.playButton, 0.03f}};
    for (auto [part, delay] : parts) {
        tweens.push_back(
            engine::tween::DOLocalMoveX(*part, -OUT_OF_SCREEN_RANGE, _duration).SetDelay(delay));
    }
    // Tween handles stay safe after their targets die, so this frame needs nothing else.
    while (std::any_of(tweens.begin(), tweens.end(), [](const auto& t) { return t.IsActive(); })) {
        co_await engine::async::NextFrame();
    }
}

void MainScreenAnimationController::OnDestroy() {
    // Stops the opening fade if the screen is destroyed before the fade is over.
    engine::tween::KillAll(_parts.mainContent);
}

}  // namespace gridlet::screens
