#pragma once

#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/gameplay/RestartService.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/screens/ScreenService.h"

#include <memory>

#include "engine/async/ScopeWork.h"
#include "engine/core/Engine.h"
#include "engine/core/Subscription.h"
#include "engine/di/Injectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/scene/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/interaction/HintService.h"

namespace gridlet::screens {

class IActionBar : public gameplay::ITransformProvider {
  public:
    virtual void Setup() = 0;
};

/// Home and pause, and what the pause dialog runs for the game: the restart the player
/// confirms, and the hint its hint button asks for. A controller's Start presses the pause
/// button while the game screen is on top, and the pause dialog's Continue while that dialog
/// is, so that a controller alone can pause and go on.
class ActionBarButtonsObserver {
  public:
    /// `hintService` and `work` may be null (no hint then).
    ActionBarButtonsObserver(engine::ui::Button& homeButton, engine::ui::Button& pauseButton,
                             ScreenService& screenService,
                             gameplay::GameRestartService& gameRestartService,
                             persistence::GameSessionDataLoadService& gameSessionDataLoadService,
                             common::GamesEventsHolder& gamesEventsHolder,
                             interaction::HintService* hintService = nullptr,
                             engine::async::ScopeWork* work = nullptr)
        : _homeButton(homeButton),
          _pauseButton(pauseButton),
          _screenService(screenService),
          _gameRestartService(gameRestartService),
          _gameSessionDataLoadService(gameSessionDataLoadService),
          _gamesEventsHolder(gamesEventsHolder),
          _hintService(hintService),
          _work(work) {}
    ActionBarButtonsObserver(const ActionBarButtonsObserver&) = delete;
    ActionBarButtonsObserver& operator=(const ActionBarButtonsObserver&) = delete;

    void Enable();
    void Disable();
    void OnHome();
    void OnPause();
    void OnGameRestart();
    /// The frame's controller Start, if any (called by its own input hook).
    void OnStartButton();
    /// The hint shows once the pause dialog has slid away, so that it glows its whole time on
    /// a clear board; not if the game screen leaves first or has lost the focus meanwhile.
    void OnHint(engine::scene::Weak<ScreenView> dialog);

  private:
    // The buttons are children of the action bar, which owns this observer.
    engine::ui::Button& _homeButton;
    engine::ui::Button& _pauseButton;
    ScreenService& _screenService;
    gameplay::GameRestartService& _gameRestartService;
    persistence::GameSessionDataLoadService& _gameSessionDataLoadService;
    common::GamesEventsHolder& _gamesEventsHolder;
    interaction::HintService* _hintService;  // of the game screen's scope, like `_work`
    engine::async::ScopeWork* _work;
    std::shared_ptr<char> _lifeToken = std::make_shared<char>(0);
    engine::core::Engine* _engine = nullptr;
    engine::core::Subscription _startHook;
};

/// The top piece of the game screen.
class UniversalActionBarComponent final
    : public engine::scene::Component,
      public engine::di::Injectable<UniversalActionBarComponent>,
      public IActionBar {
  public:
    UniversalActionBarComponent(engine::ui::Button* homeButton, engine::ui::Button* pauseButton)
        : _homeButton(homeButton), _pauseButton(pauseButton) {}

    void Build(ScreenService& screenService, gameplay::GameRestartService& gameRestartService,
               persistence::GameSessionDataLoadService& gameSessionDataLoadService,
               common::GamesEventsHolder& gamesEventsHolder, interaction::HintService& hintService,
               engine::async::ScopeWork& work);
    void Setup() override;
    engine::scene::RectTransform& RectTransform() override { return Transform(); }
    ActionBarButtonsObserver* ButtonsObserver() const { return _buttonsObserver.get(); }

  protected:
    void OnDestroy() override;

  private:
    engine::scene::Part<engine::ui::Button> _homeButton;
    engine::scene::Part<engine::ui::Button> _pauseButton;
    ScreenService* _screenService = nullptr;
    std::unique_ptr<ActionBarButtonsObserver> _buttonsObserver;
    gameplay::GameRestartService* _gameRestartService = nullptr;
    persistence::GameSessionDataLoadService* _gameSessionDataLoadService = nullptr;
    common::GamesEventsHolder* _gamesEventsHolder = nullptr;
    interaction::HintService* _hintService = nullptr;
    engine::async::ScopeWork* _work = nullptr;
};

/// The score and best-score labels.
class ScoreComponent final : public engine::scene::Component,
                             public engine::di::Injectable<ScoreComponent> {
  public:
    ScoreComponent(engine::ui::TextLabel* score, engine::ui::TextLabel* scoreBest)
        : _score(score), _scoreBest(scoreBest) {}

    void Build(gameplay::IScoreController& scoreController);
    void OnScore(int value) { _score->SetText(std::to_string(value)); }
    void OnBestScore(int value) { _scoreBest->SetText(std::to_string(value)); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Connect();

    engine::ui::TextLabel* _score;
    engine::ui::TextLabel* _scoreBest;
    gameplay::IScoreController* _scoreController = nullptr;  // from the game screen's scope
    engine::core::Subscription _onScore;
    engine::core::Subscription _onBestScore;
};

}  // namespace gridlet::screens
