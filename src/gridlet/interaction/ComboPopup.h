#pragma once

#include <vector>

#include "engine/core/Subscription.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/EntryPoints.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Part.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/common/Protocols.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/gameplay/BoardLogbook.h"
#include "gridlet/gameplay/PopupScore.h"
#include "gridlet/gameplay/ScoreController.h"

namespace gridlet::interaction {

/// One colour pair of a popup label: top and bottom of every line.
class PopupGradient {
  public:
    PopupGradient() = default;
    PopupGradient(engine::Color top, engine::Color bottom) : _top(top), _bottom(bottom) {}

    engine::Color Top() const { return _top; }
    engine::Color Bottom() const { return _bottom; }

  private:
    engine::Color _top{1, 1, 1, 1};
    engine::Color _bottom{1, 1, 1, 1};
};

/// The label that pops up over the board after a line-clearing move: the points and, for a
/// combo or a streak, a line with the kind and the multiplier above them.
class PopupScoreComponent final : public engine::scene::Component {
  public:
    /// What the template gives. The gradient list must not be empty.
    struct Parts {
        engine::scene::Part<engine::ui::TextLabel> text;
        engine::scene::Part<engine::ui::TextLabel> score;
        engine::scene::Part<engine::scene::RectTransform> rectTransform;
        std::vector<PopupGradient> gradients;
        PopupGradient nonComboGradient;
    };

    explicit PopupScoreComponent(Parts parts);

    engine::scene::RectTransform& RectTransform() const { return *_rectTransform; }
    void SetRectTransform(engine::scene::RectTransform& transform) { _rectTransform = &transform; }

    void Init(const gameplay::PopupScore& popupScore);

    /// Colours only: the label's gradient mode must already be on for them to show.
    static void SetGradient(engine::ui::TextLabel& label, const PopupGradient& gradient);

    // Null once Init has removed the combo line.
    engine::ui::TextLabel* Text() const { return _text; }
    engine::ui::TextLabel* Score() const { return _score; }
    const std::vector<PopupGradient>& Gradients() const { return _gradients; }
    const PopupGradient& NonComboGradient() const { return _nonComboGradient; }

  private:
    engine::ui::TextLabel* _text;
    engine::ui::TextLabel* _score;
    engine::scene::RectTransform* _rectTransform;
    std::vector<PopupGradient> _gradients;
    PopupGradient _nonComboGradient;
};

/// Copies the popup template over the board and plays its grow, hold and shrink; each popup
/// destroys itself after 0.95 s.
class ComboPopupService {
  public:
    static constexpr float kGrowDuration = 0.3f;
    static constexpr float kHoldDuration = 0.5f;
    static constexpr float kShrinkDuration = 0.15f;

    ComboPopupService(common::IComponentProvider<engine::scene::Component>& componentProvider,
                      gameplay::IGameBoard& gameBoard)
        : _componentProvider(componentProvider), _gameBoard(gameBoard) {}

    /// `location` in world units. Returns the new popup (alive for this frame at least).
    PopupScoreComponent* ShowPopup(engine::Vector2 location,
                                   const gameplay::PopupScore& popupScore);

  private:
    common::IComponentProvider<engine::scene::Component>& _componentProvider;
    gameplay::IGameBoard& _gameBoard;
};

/// Shows a popup where the last shape was dropped whenever the score controller announces the
/// points of a line-clearing move.
class BoardShapeInsertionObserver final : public engine::di::IStartable,
                                          public engine::di::IDisposable {
  public:
    /// Keeps wide boards' popups off the screen edges.
    static constexpr float kMaxOffsetX = 0.25f;

    BoardShapeInsertionObserver(gameplay::IScoreController& scoreController,
                                gameplay::IBoardLogbook& boardLogbook,
                                ComboPopupService& comboPopupService)
        : _scoreController(scoreController),
          _boardLogbook(boardLogbook),
          _comboPopupService(comboPopupService) {}

    void Start() override {
        _onScoreChanged = _scoreController.ComboEvent().Connect(
            this, &BoardShapeInsertionObserver::OnScoreChanged);
    }
    void Dispose() override { _onScoreChanged.Reset(); }
    void OnScoreChanged(gameplay::PopupScore popupScore);

  private:
    gameplay::IScoreController& _scoreController;
    gameplay::IBoardLogbook& _boardLogbook;
    ComboPopupService& _comboPopupService;
    engine::core::Subscription _onScoreChanged;
};

/// The game screen scope's registrations of the popups. Needs the board, the board logbook,
/// the score controller and the game screen's template provider.
void BuildComboPopups(engine::di::ContainerBuilder& builder);

}  // namespace gridlet::interaction
