/*
 * Shows the result of a finished game and lets the player go home or restart. Init runs once,
 * after Build: it makes the button observer, has the installer instantiate one of two score
 * contents and then attaches the buttons. A click or a restart key ends up in the observer, which
 * raises the events first and then runs the configured action and the closing animation, in
 * opposite orders for home and restart. The animated parts keep their opening tweens so that
 * closing or destruction can kill them.
 */
#include "gridlet/screens/GameOverScreen.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/app/Input.h"
#include "engine/async/TweenWaits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/TweenShortcuts.h"
#include "gridlet/common/GamesEventsHolder.h"

namespace gridlet::screens {

namespace tween = engine::tween;
using engine::async::Task;
using engine::scene::SceneObject;
using engine::scene::Weak;

namespace {

// Where the desk and the buttons go when the screen closes (local y, layout units).
constexpr float kClosedDeskY = 900.f;
constexpr float kClosedButtonsY = -500.f;
constexpr float kDeskOvershoot = 12.f;

// Shifts by an offset instead of setting a position, so the place given in the template still
// counts and x and z stay as they are.
void AddToLocalY(engine::scene::RectTransform& transform, float dy) {
    const engine::Vector3 p = transform.LocalPosition();
    transform.SetLocalPosition({p.x, p.y + dy, p.z});
}

// Returns the part it has checked, so that it fits into a member initialiser list; the
// constructors that take a `Parts` struct call it only for the throw.
template <class P>
P Required(P part, const char* owner, const char* what) {
    if (part == nullptr) {
        throw std::invalid_argument(std::string(owner) + " needs its " + what +
                                    "; the template did not give it.");
    }
    return part;
}

// A sequence made at creation can only be filled in that same call; a later fill gets a new one.
void MakeBuildable(tween::Sequence& sequence) {
    // A sequence that has not started is kept and filled. A started one is killed before the
    // handle is overwritten, as it would otherwise play on with nothing left here to stop it.
    if (!sequence.IsActive() || sequence.IsStarted()) {
        sequence.Kill();
        sequence = tween::NewSequence();
    }
}

}  // namespace

// Score contents.

GameOverScoreContent::GameOverScoreContent(engine::scene::RectTransform* content,
                                           engine::ui::CanvasGroup* canvasGroup)
    : _content(Required(content, "A game-over score content", "content node")),
      _canvasGroup(Required(canvasGroup, "A game-over score content", "canvas group")) {}

void GameOverScoreContent::Awake() {
    _showContentSequence = tween::NewSequence();
    // Scale 0 keeps the content out of sight until the opening sequence makes it grow.
    _content->SetLocalScale({0, 0, 0});
}

void GameOverScoreContent::PerformOpenAnimation() {
    MakeBuildable(_showContentSequence);
    // The content waits until 0.2 s, grows past its size to 1.2 by 0.5 s and settles at 1 by 0.7
    // s. The link ends the sequence together with this object.
    _showContentSequence.AppendInterval(0.2f)
        .Append(tween::DOScale(*_content, 1.2f, 0.3f))
        .Append(tween::DOScale(*_content, 1.f, 0.2f))
        .SetLink(&GetObject());
}

engine::tween::Tween GameOverScoreContent::PerformCloseAnimation(float duration) {
    // A press during the open animation: the closing tweens alone move the content.
    _showContentSequence.Kill();
    // The fade is not returned and needs no wait of its own: for a duration of 1 s it ends at 0.9
    // s, before the scale tween that the caller waits for.
    engine::ui::DOFade(_canvasGroup, 0, 0.9f * duration);
    return tween::DOScale(*_content, 0.f, duration);
}

void GameOverScoreContent::OnDestroy() {
    _showContentSequence.Kill();
}

GameOverBestScoreComponent::GameOverBestScoreComponent(engine::scene::RectTransform* sunImage,
                                                       engine::ui::TextLabel* score,
                                                       engine::scene::RectTransform* content,
                                                       engine::ui::CanvasGroup* canvasGroup)
    : GameOverScoreContent(content, canvasGroup),
      _sunImage(Required(sunImage, "GameOverBestScoreComponent", "sun image")),
      _score(Required(score, "GameOverBestScoreComponent", "score label")) {}

void GameOverBestScoreComponent::Init(int score) {
    _score->SetText(std::to_string(score));
    // The content is instantiated only while the screen's Init runs, so it starts its own opening
    // as soon as its text is set.
    PerformOpenAnimation();
}

void GameOverBestScoreComponent::PerformOpenAnimation() {
    GameOverScoreContent::PerformOpenAnimation();
    // The rotation has no end of its own, so a repeated opening must stop the old one before the
    // handle is replaced.
    _sunRotation.Kill();
    // One turn of 360 degrees in 16 s is 22.5 degrees per second. A full turn ends where it began
    // and the ease is linear, so the restart of the loop shows no jump.
    _sunRotation = tween::DOLocalRotate(*_sunImage, 360, 16, tween::RotateMode::FastBeyond360)
                       .SetRelative()
                       .SetEase(tween::Ease::Linear)
                       .SetLoops(-1, tween::LoopType::Restart)
                       .SetLink(&GetObject());
}

void GameOverBestScoreComponent::OnDestroy() {
    // This override replaces the base version, so the base must be called by hand, or its content
    // sequence would not be killed here.
    GameOverScoreContent::OnDestroy();
    _sunRotation.Kill();
}

GameOverDefaultScoreComponent::GameOverDefaultScoreComponent(engine::ui::TextLabel* score,
                                                             engine::ui::TextLabel* bestScore,
                                                             engine::scene::RectTransform* content,
                                                             engine::ui::CanvasGroup* canvasGroup)
    : GameOverScoreContent(content, canvasGroup),
      _score(Required(score, "GameOverDefaultScoreComponent", "score label")),
      _bestScore(Required(bestScore, "GameOverDefaultScoreComponent", "best score label")) {}

void GameOverDefaultScoreComponent::Init(int score, int bestScore) {
    _score->SetText(std::to_string(score));
    _bestScore->SetText(std::to_string(bestScore));
    PerformOpenAnimation();
}

// Content installer.

GameOverContentInstaller::GameOverContentInstaller(engine::scene::SceneObject* container,
                                                   engine::scene::Template bestScorePrefab,
                                                   engine::scene::Template defaultScorePrefab)
    : _container(container),
      _bestScorePrefab(std::move(bestScorePrefab)),
      _defaultScorePrefab(std::move(defaultScorePrefab)) {
    // Both root types are checked at construction, so that a swapped pair of templates fails here
    // and not first at the end of a game.
    if (!_bestScorePrefab.RootIs<GameOverBestScoreComponent>()) {
        throw std::invalid_argument("The best-score content template '" + _bestScorePrefab.Name() +
                                    "' must be made with "
                                    "Template::Make<GameOverBestScoreComponent>.");
    }
    if (!_defaultScorePrefab.RootIs<GameOverDefaultScoreComponent>()) {
        throw std::invalid_argument("The default content template '" + _defaultScorePrefab.Name() +
                                    "' must be made with "
                                    "Template::Make<GameOverDefaultScoreComponent>.");
    }
}

// Puts a copy of one template under the container and passes it the scores: the best-score content
// shows one number, the default content the score and the best score. It throws when the container
// is gone or when the copy lacks the expected component.
void GameOverContentInstaller::Install(const common::GameOverScreenConfig& config) {
    SceneObject* container = _container.Get();
    if (container == nullptr) {
        throw std::logic_error(
            "GameOverContentInstaller has no container for the content: none was given, or it "
            "was destroyed.");
    }
    const engine::scene::Template& prefab =
        config.IsBestScore() ? _bestScorePrefab : _defaultScorePrefab;
    SceneObject* copy = prefab.Instantiate(GetScene(), container);
    if (config.IsBestScore()) {
        if (auto* content = copy->GetComponent<GameOverBestScoreComponent>()) {
            content->Init(config.BestScore);
            return;
        }
    } else if (auto* content = copy->GetComponent<GameOverDefaultScoreComponent>()) {
        content->Init(config.Score, config.BestScore);
        return;
    }
    // The copy is given up before the throw, so that a failed install leaves no half-made content
    // under the container.
    GetScene().Destroy(copy);
    throw std::logic_error("The content template '" + prefab.Name() +
                           "' put no content component on its root.");
}

// Screen animation.

GameOverScreenAnimation::GameOverScreenAnimation(Parts parts, float showDuration,
                                                 float hideDuration)
    : _parts(parts), _showDuration(showDuration), _hideDuration(hideDuration) {
    const char* owner = "GameOverScreenAnimation";
    Required(parts.background, owner, "background image");
    Required(parts.topLeaf, owner, "top leaf");
    Required(parts.topLeafImage, owner, "top leaf image");
    Required(parts.desk, owner, "desk");
    Required(parts.buttons, owner, "buttons node");
    // Negated so that NaN is refused along with negative values.
    if (!(showDuration >= 0) || !(hideDuration >= 0)) {
        throw std::invalid_argument(
            "GameOverScreenAnimation durations must be zero or more seconds.");
    }
}

// Moves the parts to where the opening starts. Each resting value is read before its part is
// shifted: a desk resting at y 40 and read afterwards would come to rest at 40 + DESK_OFFSET_TOP.
void GameOverScreenAnimation::Awake() {
    _initialBackgroundAlpha = _parts.background->Alpha();
    _parts.background->SetAlpha(0);
    AddToLocalY(*_parts.topLeaf, LEAF_OFFSET_TOP);
    _initialDeskPositionY = _parts.desk->LocalPosition().y;
    AddToLocalY(*_parts.desk, DESK_OFFSET_TOP);
    _initialButtonsPositionY = _parts.buttons->LocalPosition().y;
    AddToLocalY(*_parts.buttons, -BUTTONS_OFFSET_BOTTOM);
    _deskSequence = tween::NewSequence();
}

void GameOverScreenAnimation::PerformOpenAnimation() {
    // The parts are staggered. With a show duration of 0.5 s the background is done at 0.5 s, the
    // buttons at 0.8 s and the leaf at 0.9 s. The desk starts at 0.36 s, is 12 units below its
    // resting place at 0.86 s and back on it at 1.36 s.
    _openTweens = {
        engine::ui::DOFade(_parts.background, _initialBackgroundAlpha, _showDuration),
        tween::DOLocalMoveY(*_parts.topLeaf, 0, _showDuration).SetDelay(0.4f),
        tween::DOLocalMoveY(*_parts.buttons, _initialButtonsPositionY, _showDuration)
            .SetDelay(0.3f),
    };
    MakeBuildable(_deskSequence);
    _deskSequence.AppendInterval(0.36f)
        .Append(tween::DOLocalMoveY(*_parts.desk, _initialDeskPositionY - kDeskOvershoot,
                                    _showDuration))
        .Append(tween::DOLocalMoveY(*_parts.desk, _initialDeskPositionY, _showDuration));
}

Task<> GameOverScreenAnimation::PerformCloseAnimationHomeClickedAsync() {
    const float h = _hideDuration;
    // The last two values add up to the leaf's move time, so its fade ends with its move: for h =
    // 1 they are 0.2 and 0.4, together 0.6. For h = 0.2 the last one falls to -0.08.
    return Close({15.f, 0.6f * h, 0.2f, 0.6f * h - 0.2f});
}

Task<> GameOverScreenAnimation::PerformCloseAnimationRestartClickedAsync() {
    const float h = _hideDuration;
    // Here the leaf takes the whole hide time and goes to LEAF_OFFSET_TOP; its fade again ends
    // with its move, as 0.1 and h - 0.1 make h.
    return Close({LEAF_OFFSET_TOP, h, 0.1f, h - 0.1f});
}

// Starts the closing tweens together and returns a task that completes when their waits have. It
// is no coroutine itself: the work is done inside the call, so the lambda's references to locals
// do not outlive them.
Task<> GameOverScreenAnimation::Close(Leaf leaf) {
    // A press during the open animation: the closing tweens alone move the parts.
    _deskSequence.Kill();
    for (const tween::Tween& opening : _openTweens) {
        opening.Kill();
    }
    const float h = _hideDuration;
    const SceneObject* screen = &ScreenObject();
    std::vector<Task<>> waits;
    auto bound = [&](tween::Tween tween) {
        // Tied to the screen's object, so that the tween ends when the screen is destroyed during
        // the closing.
        tween.SetLink(screen);
        waits.push_back(engine::async::WaitForTween(std::move(tween)));
    };
    bound(tween::DOLocalMoveY(*_parts.topLeaf, leaf.endY, leaf.moveDuration));
    bound(tween::DOLocalMoveY(*_parts.buttons, kClosedButtonsY, h));
    bound(engine::ui::DOFade(_parts.background, 0, h));
    bound(tween::DOLocalMoveY(*_parts.desk, kClosedDeskY, h));
    // The clamp makes the fade start at once when the delay passed in is below zero.
    bound(engine::ui::DOFade(_parts.topLeafImage, 0, leaf.fadeDuration)
              .SetDelay(std::max(0.f, leaf.fadeDelay)));
    // With no score content installed there is an empty tween, which must be neither linked nor
    // waited for.
    if (tween::Tween content = CloseContent(h); content.IsValid()) {
        bound(std::move(content));
    }
    return engine::async::WhenAll(std::move(waits));
}

engine::tween::Tween GameOverScreenAnimation::CloseContent(float duration) {
    GameOverScoreContent* content =
        GetObject().GetComponentInChildren<GameOverBestScoreComponent>();
    if (content == nullptr) {
        content = GetObject().GetComponentInChildren<GameOverDefaultScoreComponent>();
    }
    if (content == nullptr) {
        return {};
    }
    // For a closing of 1 s the content has shrunk at 0.8 s and faded at 0.72 s, ahead of the desk
    // and the buttons.
    return content->PerformCloseAnimation(0.8f * duration);
}

// The nearest screen above this object, or the object itself when the animation is used outside a
// screen.
SceneObject& GameOverScreenAnimation::ScreenObject() const {
    if (auto* screen = GetObject().GetComponentInParent<ScreenView>(true)) {
        return screen->GetObject();
    }
    return GetObject();
}

// Covers the opening tweens; those started through `bound` in Close end by their link to the
// screen.
void GameOverScreenAnimation::OnDestroy() {
    _deskSequence.Kill();
    for (const tween::Tween& opening : _openTweens) {
        opening.Kill();
    }
}

// Buttons.

GameOverButtonsObserver::GameOverButtonsObserver(
    engine::ui::Button& homeButton, engine::ui::Button& restartButton, std::function<void()> onHome,
    std::function<void()> onRestart, GameOverScreenAnimation& gameOverScreenAnimation,
    bool isBestScore, common::GamesEventsHolder& gamesEventsHolder)
    : _homeButton(&homeButton),
      _restartButton(&restartButton),
      _onHome(std::move(onHome)),
      _onRestart(std::move(onRestart)),
      _gameOverScreenAnimation(&gameOverScreenAnimation),
      _isBestScore(isBestScore),
      _gamesEventsHolder(gamesEventsHolder) {}

// Each call adds new listeners, so a Disable has to come between two calls, or one press would act
// twice.
void GameOverButtonsObserver::Enable() {
    if (engine::ui::Button* restart = _restartButton.Get()) {
        restart->OnClick().AddListener([this] { OnRestart(); });
    }
    if (engine::ui::Button* home = _homeButton.Get()) {
        home->OnClick().AddListener([this] { OnHome(); });
    }
}

// The listeners capture this observer, so they must be off the buttons before it dies. The weak
// handles allow for a button that was destroyed first.
void GameOverButtonsObserver::Disable() {
    if (engine::ui::Button* home = _homeButton.Get()) {
        home->OnClick().RemoveAllListeners();
    }
    if (engine::ui::Button* restart = _restartButton.Get()) {
        restart->OnClick().RemoveAllListeners();
    }
}

common::InGameScreen GameOverButtonsObserver::Placement() const {
    return _isBestScore ? common::InGameScreen::GameOverNewRecord : common::InGameScreen::GameOver;
}

void GameOverButtonsObserver::OnRestart() {
    _gamesEventsHolder.GameOverScreen_RestartButton_Pressed.Invoke(_isBestScore);
    // Raised at the press, while the closing animation and the restart itself are still to come.
    _gamesEventsHolder.GameScreen_Show_Event.Invoke(Placement(), true);
    engine::async::Forget(OnRestartClicked_async());
}

void GameOverButtonsObserver::OnHome() {
    _gamesEventsHolder.GameOverScreen_HomeButton_Pressed.Invoke(_isBestScore);
    _gamesEventsHolder.MainScreen_Show_Event.Invoke(Placement());
    engine::async::Forget(OnHomeClicked_async());
}

Task<> GameOverButtonsObserver::OnHomeClicked_async() {
    // Copied first: the action may remove the screen, and this observer dies with it.
    const Weak<GameOverScreenAnimation> animation = _gameOverScreenAnimation;
    const std::function<void()> onHome = _onHome;
    // Home acts first and animates afterwards. From this call on only the local copies are used,
    // and when the action removed the screen the weak handle is null and no animation plays.
    if (onHome) {
        onHome();
    }
    if (GameOverScreenAnimation* alive = animation.Get()) {
        co_await alive->PerformCloseAnimationHomeClickedAsync();
    }
}

Task<> GameOverButtonsObserver::OnRestartClicked_async() {
    // Copied first: the observer dies with the screen, maybe during the wait.
    const Weak<GameOverScreenAnimation> animation = _gameOverScreenAnimation;
    const std::function<void()> onRestart = _onRestart;
    GameOverScreenAnimation* alive = animation.Get();
    if (alive == nullptr) {
        co_return;
    }
    // Restart is the other way round: the action waits until the closing has ended.
    co_await alive->PerformCloseAnimationRestartClickedAsync();
    // Checked again after the wait: when the screen was destroyed meanwhile, no restart follows.
    if (animation && onRestart) {
        onRestart();
    }
}

// Screen.

GameOverScreen::GameOverScreen(Parts parts) : _parts(parts) {
    const char* owner = "GameOverScreen";
    Required(parts.title, owner, "title label");
    Required(parts.homeButton, owner, "home button");
    Required(parts.restartButton, owner, "restart button");
    Required(parts.contentInstaller, owner, "content installer");
    Required(parts.gameOverScreenAnimation, owner, "screen animation");
}

void GameOverScreen::Build(common::GamesEventsHolder& gamesEventsHolder) {
    _gamesEventsHolder = &gamesEventsHolder;
}

void GameOverScreen::Init(const common::GameOverScreenConfig& config) {
    // The observer doubles as the mark that Init has run; OnEnable, OnDisable and OnRestartKeys
    // test it too.
    if (_buttonsObserver) {
        throw std::logic_error(
            "GameOverScreen::Init runs once per screen; create a new screen for other scores.");
    }
    if (_gamesEventsHolder == nullptr) {
        throw std::logic_error(
            "GameOverScreen::Init before Build: create the screen through the ScreenService so "
            "that it receives the GamesEventsHolder.");
    }
    // A tie counts as a best score: 120 against a best of 120 gives true, 119 gives false. The
    // observer below gets the result of the same comparison.
    _isBestScore = config.Score >= config.BestScore;
    _titleController = std::make_unique<GameOverTitleController>(*_parts.title);
    _buttonsObserver = std::make_unique<GameOverButtonsObserver>(
        *_parts.homeButton, *_parts.restartButton, config.OnHomeClicked, config.OnRestartClicked,
        *_parts.gameOverScreenAnimation, config.Score >= config.BestScore, *_gamesEventsHolder);
    _parts.contentInstaller->Install(config);
    // Comes last, so that a failed Install leaves the buttons without listeners.
    _buttonsObserver->Enable();
}

void GameOverScreen::OnEnable() {
    // Before Init there is nothing to attach; afterwards a screen shown again gets its buttons
    // back.
    if (_buttonsObserver) {
        _buttonsObserver->Enable();
    }
    // The hook is connected even before Init, as OnRestartKeys ignores presses until the observer
    // exists. The test keeps a second hook from being added.
    if (!_keyHook) {
        engine::core::Engine& current = engine::core::Engine::Current();
        auto& input = current.System<engine::app::Input>();
        _keyHook = current.ConnectHook(engine::core::Phase::Input, engine::app::order::kKeyInput,
                                       [this, &input] { OnRestartKeys(input); });
    }
}

void GameOverScreen::OnDisable() {
    if (_buttonsObserver) {
        _buttonsObserver->Disable();
    }
    // The hook's callback captures this screen, so it is dropped here; a disabled screen takes no
    // keys.
    _keyHook.Reset();
}

void GameOverScreen::OnRestartKeys(engine::app::Input& input) {
    using engine::app::Key;
    using engine::app::PadButton;
    const bool pressed = input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space) ||
                         input.GetPadDown(PadButton::A) || input.GetPadDown(PadButton::Start);
    // The help card takes these keys while it shows. Restart animates before it acts, so a
    // second press would restart twice.
    if (!pressed || !_buttonsObserver || _restartedByKey) {
        return;
    }
    // All four are consumed, whichever was pressed, so that handlers later in the frame do not
    // take the same press for themselves. A press ignored above is left to them.
    input.ConsumeKeyDown(Key::Enter);
    input.ConsumeKeyDown(Key::Space);
    input.ConsumePadDown(PadButton::A);
    input.ConsumePadDown(PadButton::Start);
    // Set before the click is raised, so that the next key press is refused while the closing
    // animation still runs.
    _restartedByKey = true;
    // As a click would: its sound, its events.
    _parts.restartButton->OnClick().Invoke();
}

}  // namespace gridlet::screens
