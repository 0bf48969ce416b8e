#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/app/Input.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/di/Injectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/scene/Template.h"
#include "engine/scene/Weak.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/common/GameOverScreenConfig.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/screens/ScreenAnimation.h"
#include "gridlet/screens/ScreenView.h"

namespace gridlet::screens {

/// Holds the title of the game-over screen. The text is the template's; nothing changes it.
class GameOverTitleController {
  public:
    explicit GameOverTitleController(engine::ui::TextLabel& title) : _title(&title) {}

    /// Null once the label has been destroyed.
    engine::ui::TextLabel* Title() const { return _title.Get(); }

  private:
    engine::scene::Weak<engine::ui::TextLabel> _title;
};

/// What both score contents share: a node that scales in and out and a group that fades it.
/// The content starts at scale 0 and waits for Init.
class GameOverScoreContent : public engine::scene::Component {
  public:
    /// After 0.2 s the content grows to 1.2 over 0.3 s and settles at 1.0 over 0.2 s.
    virtual void PerformOpenAnimation();
    /// Fades the group out over 0.9 × `duration`; returns the scale-to-zero tween over
    /// `duration`.
    engine::tween::Tween PerformCloseAnimation(float duration);

  protected:
    GameOverScoreContent(engine::scene::RectTransform* content,
                         engine::ui::CanvasGroup* canvasGroup);

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::scene::Part<engine::scene::RectTransform> _content;
    engine::scene::Part<engine::ui::CanvasGroup> _canvasGroup;
    engine::tween::Sequence _showContentSequence;
};

/// The content shown when the final score reached the best score: a trophy before a turning
/// sun, and the best score.
class GameOverBestScoreComponent final : public GameOverScoreContent {
  public:
    GameOverBestScoreComponent(engine::scene::RectTransform* sunImage, engine::ui::TextLabel* score,
                               engine::scene::RectTransform* content,
                               engine::ui::CanvasGroup* canvasGroup);

    /// Shows `score` (the best score) and plays the open animation.
    void Init(int score);
    /// Also turns the sun, one full turn every 16 s, until the content is destroyed.
    void PerformOpenAnimation() override;

  protected:
    void OnDestroy() override;

  private:
    engine::scene::Part<engine::scene::RectTransform> _sunImage;
    engine::scene::Part<engine::ui::TextLabel> _score;
    engine::tween::Tween _sunRotation;
};

/// The content shown below the best score: the final score and the best score.
class GameOverDefaultScoreComponent final : public GameOverScoreContent {
  public:
    GameOverDefaultScoreComponent(engine::ui::TextLabel* score, engine::ui::TextLabel* bestScore,
                                  engine::scene::RectTransform* content,
                                  engine::ui::CanvasGroup* canvasGroup);

    void Init(int score, int bestScore);

  private:
    engine::scene::Part<engine::ui::TextLabel> _score;
    engine::scene::Part<engine::ui::TextLabel> _bestScore;
};

/// Puts one of the two contents under the container: the best-score one when the score
/// reached the best score, the default one otherwise.
class GameOverContentInstaller final : public engine::scene::Component {
  public:
    /// The templates must be made with Template::Make of their content class.
    GameOverContentInstaller(engine::scene::SceneObject* container,
                             engine::scene::Template bestScorePrefab,
                             engine::scene::Template defaultScorePrefab);

    void Install(const common::GameOverScreenConfig& config);

  private:
    engine::scene::Weak<engine::scene::SceneObject> _container;
    engine::scene::Template _bestScorePrefab;
    engine::scene::Template _defaultScorePrefab;
};

/// The parts of the game-over screen slide in when it opens and out on a button press. The
/// template's resting positions are recorded at creation; the leaf's resting local y is 0.
class GameOverScreenAnimation final : public engine::scene::Component, public IOpenAnimation {
  public:
    static constexpr float LEAF_OFFSET_TOP = 30.f;
    static constexpr float DESK_OFFSET_TOP = 300.f;
    static constexpr float BUTTONS_OFFSET_BOTTOM = 500.f;

    struct Parts {
        engine::scene::Part<engine::ui::Image> background;
        engine::scene::Part<engine::scene::RectTransform> topLeaf;
        engine::scene::Part<engine::ui::Image> topLeafImage;
        engine::scene::Part<engine::scene::RectTransform> desk;
        engine::scene::Part<engine::scene::RectTransform> buttons;  // holds both buttons
    };

    explicit GameOverScreenAnimation(Parts parts, float showDuration = 1.f,
                                     float hideDuration = 1.f);

    void PerformOpenAnimation() override;
    /// The close animations end when all their tweens have. They are bound to the screen's
    /// object: when it is destroyed they stop and the task ends quietly.
    engine::async::Task<> PerformCloseAnimationHomeClickedAsync();
    engine::async::Task<> PerformCloseAnimationRestartClickedAsync();
    /// Closes the active content below this component (the best-score one first) over
    /// 0.8 × `duration` and returns its scale tween; an empty handle when there is none.
    engine::tween::Tween CloseContent(float duration);

    float ShowDuration() const { return _showDuration; }
    float HideDuration() const { return _hideDuration; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Leaf {
        float endY;
        float moveDuration;
        float fadeDuration;
        float fadeDelay;
    };
    engine::async::Task<> Close(Leaf leaf);
    engine::scene::SceneObject& ScreenObject() const;

    Parts _parts;
    float _showDuration;
    float _hideDuration;
    float _initialBackgroundAlpha = 0;
    float _initialDeskPositionY = 0;
    float _initialButtonsPositionY = 0;
    engine::tween::Sequence _deskSequence;
    std::vector<engine::tween::Tween> _openTweens;
};

/// The two buttons of the game-over screen. Restart animates first and then runs its action;
/// home runs its action first and then animates. Every press is announced first, also when
/// its action is empty.
class GameOverButtonsObserver {
  public:
    GameOverButtonsObserver(engine::ui::Button& homeButton, engine::ui::Button& restartButton,
                            std::function<void()> onHome, std::function<void()> onRestart,
                            GameOverScreenAnimation& gameOverScreenAnimation, bool isBestScore,
                            common::GamesEventsHolder& gamesEventsHolder);
    GameOverButtonsObserver(const GameOverButtonsObserver&) = delete;
    GameOverButtonsObserver& operator=(const GameOverButtonsObserver&) = delete;

    void Enable();
    /// Removes every listener added at run time from both buttons.
    void Disable();

    /// Run the action, then the home close animation.
    engine::async::Task<> OnHomeClicked_async();
    /// The restart close animation, then the action. When the screen is destroyed before the
    /// animation ended, the action is not run: what it would act on may be gone with it.
    engine::async::Task<> OnRestartClicked_async();

  private:
    void OnHome();
    void OnRestart();
    common::InGameScreen Placement() const;

    engine::scene::Weak<engine::ui::Button> _homeButton;
    engine::scene::Weak<engine::ui::Button> _restartButton;
    std::function<void()> _onHome;
    std::function<void()> _onRestart;
    engine::scene::Weak<GameOverScreenAnimation> _gameOverScreenAnimation;
    bool _isBestScore;
    common::GamesEventsHolder& _gamesEventsHolder;  // application-wide: outlives every screen
};

/// Shown over the game screen when a game ends: the final and the best score, home and
/// restart. The creator calls Init right after creating it. Enter, Space, a controller's A or
/// Start press Restart, once: without a mouse the game goes on.
class GameOverScreen final : public ScreenView, public engine::di::Injectable<GameOverScreen> {
  public:
    struct Parts {
        engine::scene::Part<engine::ui::TextLabel> title;
        engine::scene::Part<engine::ui::Button> homeButton;
        engine::scene::Part<engine::ui::Button> restartButton;
        engine::scene::Part<GameOverContentInstaller> contentInstaller;
        engine::scene::Part<GameOverScreenAnimation> gameOverScreenAnimation;
    };

    explicit GameOverScreen(Parts parts);

    void Build(common::GamesEventsHolder& gamesEventsHolder);
    /// Once per screen. Throws std::logic_error when called again or before Build.
    void Init(const common::GameOverScreenConfig& config);

    bool IsBestScore() const { return _isBestScore; }
    GameOverTitleController* TitleController() const { return _titleController.get(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnRestartKeys(engine::app::Input& input);

    Parts _parts;
    engine::core::Subscription _keyHook;
    bool _restartedByKey = false;
    std::unique_ptr<GameOverTitleController> _titleController;
    std::unique_ptr<GameOverButtonsObserver> _buttonsObserver;
    common::GamesEventsHolder* _gamesEventsHolder = nullptr;
    bool _isBestScore = false;
};

}  // namespace gridlet::screens
