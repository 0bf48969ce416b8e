/*
 * Joins the view of a running game with the templates its pieces are copied from, the scope that
 * spawns and wires them, and the animation that slides them. Scene parts and templates come in
 * through constructors, while the game's services arrive later through Build and Construct and are
 * held as plain pointers that own nothing. Control goes from the scope to the installer, from
 * there to the spawn manager, and once the game is wired, from Bootstrap to the services and the
 * opening slide. The template holders keep their templates for as long as they live, because they
 * hand out references and pointers to them.
 */
#pragma once

#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/gameplay/GameBoardValidationController.h"
#include "gridlet/gameplay/GameStateChangeHandler.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/persistence/IDataSource.h"
#include "gridlet/screens/ActionBar.h"

#include <vector>

#include "engine/async/ScopeWork.h"
#include "engine/async/Task.h"
#include "engine/di/Injectable.h"
#include "engine/di/LifetimeScope.h"
#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "gridlet/common/InGameScreen.h"
#include "gridlet/common/Protocols.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/screens/ScreenAnimation.h"
#include "gridlet/screens/ScreenView.h"

namespace gridlet::screens {

// Declared ahead because the screen names it only by pointer and reference; the definition stands
// further down.
class UniversalGameScreenAnimationController;

/// The screen a game is played on. It carries its own scope, which lives as long as it does.
class UniversalGameScreen final : public ScreenView,
                                  public engine::di::Injectable<UniversalGameScreen> {
  public:
    // Keeps the addresses of its arguments, so each of them must outlive the screen's use of it.
    // Bootstrap must not be called earlier, as it goes through the work pointer without a check.
    void Build(IActionBar& actionBar, gameplay::IGameBoard& gameBoard,
               UniversalGameScreenAnimationController& animationController,
               persistence::GameSessionDataLoadService& gameSessionData,
               gameplay::GameStateChangeHandler& gameStateChangeHandler,
               common::GamesEventsHolder& gamesEventsHolder, persistence::IDataSource& dataSource,
               engine::async::ScopeWork& work);

    /// Starts the start-of-game sequence and returns at its first wait.
    void Bootstrap(common::InGameScreen inGameScreen);
    /// Leaving ends the game's work at once (a pending turn is saved first), so that nothing
    /// of this game (its end, its alert) runs during the slide-out or after it.
    void OnCloseRequested() override;

  private:
    // A member coroutine that goes on using the screen after its waits. It must therefore be
    // started through the scope's work, which ends it, and not be left to run on its own.
    engine::async::Task<> BootstrapAsync(common::InGameScreen inGameScreen);

    // None of these is owned, and all are null until Build.
    gameplay::IGameBoard* _gameBoard = nullptr;
    IActionBar* _actionBar = nullptr;
    UniversalGameScreenAnimationController* _animationController = nullptr;
    persistence::GameSessionDataLoadService* _gameSessionData = nullptr;
    gameplay::GameStateChangeHandler* _gameStateChangeHandler = nullptr;
    common::GamesEventsHolder* _gamesEventsHolder = nullptr;
    persistence::IDataSource* _dataSource = nullptr;
    engine::async::ScopeWork* _work = nullptr;
};

// Lets SpawnComponents build a screen from any set of pieces without knowing which set it is. The
// templates are returned by reference and stay with the provider.
class IUniversalGameScreenPrefabProvider {
  public:
    virtual ~IUniversalGameScreenPrefabProvider() = default;
    virtual const engine::scene::Template& GetActionBar() const = 0;
    virtual const engine::scene::Template& GetBoard() const = 0;
    virtual const engine::scene::Template& GetBottomBar() const = 0;
};

/// The three interchangeable pieces of a game screen.
class UniversalGamePrefabProvider final : public IUniversalGameScreenPrefabProvider {
  public:
    // The templates are taken by value and moved into place, so a caller that hands over
    // temporaries or moved templates pays for no extra copy.
    UniversalGamePrefabProvider(engine::scene::Template actionBar, engine::scene::Template board,
                                engine::scene::Template bottomBar)
        : _actionBarPrefab(std::move(actionBar)),
          _boardPrefab(std::move(board)),
          _bottomBarPrefab(std::move(bottomBar)) {}
    const engine::scene::Template& GetActionBar() const override { return _actionBarPrefab; }
    const engine::scene::Template& GetBoard() const override { return _boardPrefab; }
    const engine::scene::Template& GetBottomBar() const override { return _bottomBarPrefab; }

  private:
    // The getters return references to these members, so a reference is good only as long as the
    // provider lives.
    engine::scene::Template _actionBarPrefab;
    engine::scene::Template _boardPrefab;
    engine::scene::Template _bottomBarPrefab;
};

/// Places the three pieces under their layout nodes.
class UniversalGameScreenSpawnManager final : public engine::scene::Component {
  public:
    UniversalGameScreenSpawnManager(engine::scene::SceneObject* topActionBar,
                                    engine::scene::SceneObject* boardContainer,
                                    engine::scene::SceneObject* bottomActionBar)
        : _topActionBar(topActionBar),
          _boardContainer(boardContainer),
          _bottomActionBar(bottomActionBar) {}

    // Each Spawn method adds a new copy under its node and removes nothing, so calling one twice
    // leaves two pieces there.
    void SpawnActionBar(const engine::scene::Template& prefab);
    void SpawnGameBoard(const engine::scene::Template& prefab);
    void SpawnBottomActionBar(const engine::scene::Template& prefab);

  private:
    engine::scene::Part<engine::scene::SceneObject> _topActionBar;
    engine::scene::Part<engine::scene::SceneObject> _boardContainer;
    engine::scene::Part<engine::scene::SceneObject> _bottomActionBar;
};

// Holds the choice of templates and the order in which the pieces are spawned, so the scope needs
// to know neither the layout nodes nor the spawn manager.
class UniversalGameScreenInstaller final : public engine::scene::Component {
  public:
    UniversalGameScreenInstaller(
        UniversalGameScreenSpawnManager* screenSpawnManager,
        std::shared_ptr<const UniversalGamePrefabProvider> classicGamePrefabProvider)
        : _screenSpawnManager(screenSpawnManager),
          _classicGamePrefabProvider(std::move(classicGamePrefabProvider)) {}

    void SpawnComponents(const IUniversalGameScreenPrefabProvider& prefabProvider);
    // Has the same effect as the scope's BeforeBuild, which passes the classic provider in itself.
    // Using both on one screen would spawn every piece twice.
    void Install() { SpawnComponents(*_classicGamePrefabProvider); }
    // The reference does not extend the provider's life; the shared pointer in this installer
    // does.
    const IUniversalGameScreenPrefabProvider& ClassicGamePrefabProvider() const {
        return *_classicGamePrefabProvider;
    }

  private:
    UniversalGameScreenSpawnManager* _screenSpawnManager;
    // Shared, so several installers can use one set of templates, and const, so none of them can
    // change it for the others.
    std::shared_ptr<const UniversalGamePrefabProvider> _classicGamePrefabProvider;
};

/// The game screen's scope: spawns the pieces, then wires the whole game.
class UniversalGameScreenLifetimeScope final : public engine::di::LifetimeScope {
  public:
    explicit UniversalGameScreenLifetimeScope(UniversalGameScreenInstaller* gameScreenInstaller)
        : _gameScreenInstaller(gameScreenInstaller) {}

  protected:
    void BeforeBuild() override;
    void Configure(engine::di::ContainerBuilder& builder) override;

  private:
    // Not owned, and used in BeforeBuild without a null check, so a scope needs an installer
    // before it is built.
    UniversalGameScreenInstaller* _gameScreenInstaller;
};

/// Templates the game screen copies on demand (popups, tutorial overlays).
class GamePlayPrefabProvider final : public engine::scene::Component,
                                     public common::IComponentProvider<engine::scene::Component> {
  public:
    explicit GamePlayPrefabProvider(std::vector<engine::scene::Template> prefabs)
        : _prefabs(std::move(prefabs)) {}

  protected:
    std::vector<const engine::scene::Template*> Templates() const override;

  private:
    // Filled in the constructor and left unchanged afterwards. Growing it later could move the
    // elements and leave the pointers handed out by Templates dangling.
    std::vector<engine::scene::Template> _prefabs;
};

// Gives the tutorials the node under which their factories place an overlay. The transform is
// returned by reference, so the pointer given to the constructor must not be null by the time a
// hint shows.
class GamePlayContainerProvider final : public engine::scene::Component {
  public:
    explicit GamePlayContainerProvider(engine::scene::RectTransform* tutorialContainer)
        : _tutorialContainer(tutorialContainer) {}
    engine::scene::RectTransform& TutorialContainer() const { return *_tutorialContainer; }

  private:
    engine::scene::RectTransform* _tutorialContainer;
};

/// Slides the action bar, the board and the panel in from the right and out again.
class UniversalGameScreenAnimationController final
    : public engine::scene::Component,
      public engine::di::Injectable<UniversalGameScreenAnimationController>,
      public ICloseAnimation {
  public:
    /// The canvas width: a piece no wider than the canvas is off screen before it is destroyed.
    static constexpr float OUT_OF_SCREEN_DISTANCE = 1080.f;

    // The duration is in seconds and holds for each piece's slide in both directions. The
    // opening's delays come on top of it.
    explicit UniversalGameScreenAnimationController(float animationDuration = 0.5f)
        : _animationDuration(animationDuration) {}

    // Must run before either slide, since both read the pieces without a check. It has to precede
    // Awake too if the pieces are to start off screen, because Awake leaves an unwired controller
    // alone.
    void Construct(gameplay::IGameBoard& gameBoard, interaction::IShapePanel& shapePanel,
                   IActionBar& actionBar);
    // Starts the slides and returns at once, so the caller goes on while the pieces move.
    // PerformCloseAnimation, by contrast, is a task that finishes when the pieces have stopped.
    void PlayOpenAnimation();
    engine::async::Task<> PerformCloseAnimation() override;

  protected:
    void Awake() override;

  private:
    std::vector<engine::scene::RectTransform*> Pieces() const;

    float _animationDuration;
    // Also serves as the sign that Construct has run: Awake tests this pointer alone, as the three
    // are set together.
    gameplay::IGameBoard* _gameBoard = nullptr;
    interaction::IShapePanel* _shapePanel = nullptr;
    IActionBar* _actionBar = nullptr;
};

}  // namespace gridlet::screens
