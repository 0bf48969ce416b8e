#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/di/Injectable.h"
#include "engine/scene/Part.h"
#include "engine/scene/Weak.h"
#include "engine/ui/Button.h"
#include "gridlet/common/GameOverScreenConfig.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/screens/GameOverFlow.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/ScreenView.h"

namespace gridlet::debug {

/// A tester's dialog: the game-over screen with fixed scores (ordinary and record), the whole
/// game-over flow on a game screen, and the new-best banner.
class DebugDialog final : public screens::ScreenView, public engine::di::Injectable<DebugDialog> {
  public:
    using InjectionMethod = void (DebugDialog::*)(screens::ScreenService&,
                                                  common::GamesEventsHolder&);
    static const InjectionMethod kInjectionMethod;

    struct Parts {
        engine::scene::Part<engine::ui::Button> closeButton;
        engine::scene::Part<engine::ui::Button> showGameOverScreen;
        engine::scene::Part<engine::ui::Button> showGameOverBestScreen;
        engine::scene::Part<engine::ui::Button> startGameOverFlow;
        engine::scene::Part<engine::ui::Button> showNewBestAlert;
    };
    static constexpr int ORDINARY_SCORE = 1220;
    static constexpr int RECORD_SCORE = 2890;
    static constexpr int BEST_SCORE = 2450;
    static constexpr float GAME_OVER_DELAY = 2.0f;  // seconds before the flow starts
    static constexpr float NO_MORE_MOVES_DURATION = 1.0f;

    explicit DebugDialog(Parts parts);

    void Built(screens::ScreenService& screenService, common::GamesEventsHolder& gamesEventsHolder);

    /// The two scores; home and restart only remove the game-over screen.
    common::GameOverScreenConfig GetConfig(int score, int bestScore) const;

    void OnClose();
    void OnShowGameOverScreen();
    void OnShowGameOverBestScreen();
    void OnStartGameOverFlow();
    void OnShowNewBestAlert();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool IsOpen() const;
    void ShowGameOverScreen(int score);
    /// Opens a game screen at once and ends its game two seconds later, as work of that game
    /// screen's scope: it outlives this dialog (removed at its start) and ends with the game
    /// screen when the player leaves it first.
    void StartDebugGameOver();
    static engine::async::Task<> EndGameLater_async(std::unique_ptr<screens::GameOverFlow> flow,
                                                    common::GameOverScreenConfig config);

    engine::scene::Weak<engine::ui::Button> _closeButton;
    engine::scene::Weak<engine::ui::Button> _showGameOverScreen;
    engine::scene::Weak<engine::ui::Button> _showGameOverBestScreen;
    engine::scene::Weak<engine::ui::Button> _startGameOverFlow;
    engine::scene::Weak<engine::ui::Button> _showNewBestAlert;
    // Application-wide: they outlive every dialog. The game-over flow is made for the game
    // screen that the debug run opens, and owned by that run.
    screens::ScreenService* _screenService = nullptr;
    common::GamesEventsHolder* _gamesEventsHolder = nullptr;
};

inline constexpr DebugDialog::InjectionMethod DebugDialog::kInjectionMethod = &DebugDialog::Built;

}  // namespace gridlet::debug
