/*
 * Opens and closes a game screen and puts its pieces on it. The scope has the installer copy the
 * action bar, the board and the bottom bar under their layout nodes and then registers the game.
 * Bootstrap spawns a sequence that prepares the board, loads the session, announces the start,
 * slides the pieces in and queues the first pass. The pieces stand one canvas width to the right
 * from Awake until the opening slide takes them to x 0, and the closing slide takes them back.
 * Build and Construct only store pointers, so they must run before the methods that use them.
 */
#include "gridlet/screens/UniversalGameScreen.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/tween/Shortcuts.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/gameplay/GameBoardValidationController.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/persistence/GameSessionDataLoadService.h"
#include "gridlet/persistence/IDataSource.h"
#include "gridlet/screens/ActionBar.h"
#include "gridlet/screens/GameScreenScope.h"

namespace gridlet::screens {

void UniversalGameScreen::Build(IActionBar& actionBar, gameplay::IGameBoard& gameBoard,
                                UniversalGameScreenAnimationController& animationController,
                                persistence::GameSessionDataLoadService& gameSessionData,
                                gameplay::GameStateChangeHandler& gameStateChangeHandler,
                                common::GamesEventsHolder& gamesEventsHolder,
                                persistence::IDataSource& dataSource,
                                engine::async::ScopeWork& work) {
    _actionBar = &actionBar;
    _gameBoard = &gameBoard;
    _animationController = &animationController;
    _gameSessionData = &gameSessionData;
    _gameStateChangeHandler = &gameStateChangeHandler;
    _gamesEventsHolder = &gamesEventsHolder;
    _dataSource = &dataSource;
    _work = &work;
}

void UniversalGameScreen::Bootstrap(common::InGameScreen inGameScreen) {
    _work->Spawn(BootstrapAsync(inGameScreen));
}

// The scope is looked up on the screen's own object. Without one there is no work to end and the
// call does nothing.
void UniversalGameScreen::OnCloseRequested() {
    if (auto* scope = GetObject().GetComponent<engine::di::LifetimeScope>()) {
        scope->EndWork();
    }
}

engine::async::Task<> UniversalGameScreen::BootstrapAsync(common::InGameScreen inGameScreen) {
    // Spawned into the scope's work: it ends with the scope, and never resumes after it.
    const bool isNewGame = !_dataSource->IsDataExists();
    // The flag is read before this wait and before Load, so the event tells listeners whether
    // saved data existed when the sequence began, whatever is stored in the meantime.
    co_await engine::async::NextFrame();
    _gameBoard->Layout();
    _actionBar->Setup();
    _gameSessionData->Load();
    // Invoked after Load has returned, so listeners run with the board laid out, the action bar
    // set up and the session load called.
    _gamesEventsHolder->GameSessionStart_Event.Invoke(inGameScreen, isNewGame);
    _animationController->PlayOpenAnimation();
    co_await engine::async::NextFrame();
    // Queued like a drop's turn: a drop made meanwhile waits for it.
    _gameStateChangeHandler->StartUpPass();
}

void UniversalGameScreenSpawnManager::SpawnActionBar(const engine::scene::Template& prefab) {
    prefab.Instantiate(GetScene(), _topActionBar);
}

void UniversalGameScreenSpawnManager::SpawnGameBoard(const engine::scene::Template& prefab) {
    prefab.Instantiate(GetScene(), _boardContainer);
}

void UniversalGameScreenSpawnManager::SpawnBottomActionBar(const engine::scene::Template& prefab) {
    prefab.Instantiate(GetScene(), _bottomActionBar);
}

void UniversalGameScreenInstaller::SpawnComponents(
    const IUniversalGameScreenPrefabProvider& prefabProvider) {
    _screenSpawnManager->SpawnActionBar(prefabProvider.GetActionBar());
    _screenSpawnManager->SpawnGameBoard(prefabProvider.GetBoard());
    _screenSpawnManager->SpawnBottomActionBar(prefabProvider.GetBottomBar());
}

void UniversalGameScreenLifetimeScope::BeforeBuild() {
    _gameScreenInstaller->SpawnComponents(_gameScreenInstaller->ClassicGamePrefabProvider());
}

void UniversalGameScreenLifetimeScope::Configure(engine::di::ContainerBuilder& builder) {
    RegisterGameScreen(builder);
}

// Collects addresses and copies no template, so the pointers are good only while this component
// lives.
std::vector<const engine::scene::Template*> GamePlayPrefabProvider::Templates() const {
    std::vector<const engine::scene::Template*> result;
    for (const auto& prefab : _prefabs) {
        result.push_back(&prefab);
    }
    return result;
}

void UniversalGameScreenAnimationController::Construct(gameplay::IGameBoard& gameBoard,
                                                       interaction::IShapePanel& shapePanel,
                                                       IActionBar& actionBar) {
    _gameBoard = &gameBoard;
    _shapePanel = &shapePanel;
    _actionBar = &actionBar;
}

// The order matters: PlayOpenAnimation pairs each piece with a delay by index, so a fourth piece
// needs a fourth delay. Construct must have run, since the pointers are not checked here.
std::vector<engine::scene::RectTransform*> UniversalGameScreenAnimationController::Pieces() const {
    return {&_actionBar->RectTransform(), &_gameBoard->RectTransform(),
            &_shapePanel->RectTransform()};
}

void UniversalGameScreenAnimationController::Awake() {
    if (_gameBoard == nullptr) {
        return;  // not wired (a bare copy of the template)
    }
    for (engine::scene::RectTransform* piece : Pieces()) {
        // This sets y and z to 0 as well, and the slides change x only, so a piece ends its
        // opening at its layout node's origin.
        piece->SetLocalPosition({OUT_OF_SCREEN_DISTANCE, 0, 0});
    }
}

void UniversalGameScreenAnimationController::PlayOpenAnimation() {
    const auto pieces = Pieces();
    // Delays are in seconds and stagger the pieces: with the default duration of 0.5 the bar
    // arrives at 0.50, the board at 0.52 and the panel at 0.54.
    const float delays[] = {0.f, 0.02f, 0.04f};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::tween::DOLocalMoveX(*pieces[i], 0, _animationDuration).SetDelay(delays[i]);
    }
}

engine::async::Task<> UniversalGameScreenAnimationController::PerformCloseAnimation() {
    std::vector<engine::tween::Tween> tweens;
    for (engine::scene::RectTransform* piece : Pieces()) {
        tweens.push_back(
            engine::tween::DOLocalMoveX(*piece, OUT_OF_SCREEN_DISTANCE, _animationDuration));
    }
    // The pieces leave together, without delays. The tweens are polled once a frame, and the task
    // ends when the last one is no longer active.
    while (std::any_of(tweens.begin(), tweens.end(), [](const auto& t) { return t.IsActive(); })) {
        co_await engine::async::NextFrame();
    }
}

}  // namespace gridlet::screens
