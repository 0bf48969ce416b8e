#pragma once

#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "engine/scene/Weak.h"
#include "engine/ui/Canvas.h"
#include "gridlet/common/Observables.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/interaction/DragAndDropEngine.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/tutorials/TutorialOverlayComponent.h"

namespace gridlet::screens {
class GamePlayContainerProvider;
}

namespace gridlet::tutorials {

/// The first-game hint: dims the screen, keeps the board and the panel's first shape bright
/// above the dimming, and loops a hand from that shape to the board until a shape is picked up.
class IntroductionTutorialService {
  public:
    /// The board and the first shape draw (and take presses) above the overlay's dimming.
    static constexpr int BOARD_SORTING_ORDER = 2;
    static constexpr int SHAPE_SORTING_ORDER = 3;

    IntroductionTutorialService(gameplay::IGameBoard& gameBoard,
                                interaction::IShapePanel& shapePanel,
                                gameplay::IBoardCellSizeProvider& boardCellSizeProvider,
                                TutorialFactory tutorialFactory,
                                screens::GamePlayContainerProvider& containerProvider);

    common::Event<> OnTutorialShow;

    /// Shows the hint; the overlay is made at once, the fades and the loop follow. Every wait
    /// ends with `cancellation` (the game screen's), and so does a later Close.
    engine::async::Task<> StartIntroductionTutorialAnimation(
        engine::async::CancellationToken cancellation);
    /// Fades the hint out, destroys it and gives the raised objects their drawing order back.
    /// Nothing when no hint shows or it is already closing.
    engine::async::Task<> Close();

    /// Null before the hint and once it was destroyed.
    TutorialOverlayComponent* Overlay() const;
    /// The first shape view of the panel, or null when the panel is empty.
    engine::scene::RectTransform* FirstShape() const;
    engine::scene::RectTransform& GameBoard() const { return _gameBoard.RectTransform(); }

    void ReorderCanvasLayers(engine::scene::SceneObject& element, int sortingOrder);
    void RevertCanvasReordering();

  private:
    struct CanvasSettings {
        engine::scene::Weak<engine::ui::Canvas> canvas;
        int sortingLayerId;
        int sortingOrder;
        bool overrideSorting;
    };

    gameplay::IGameBoard& _gameBoard;
    interaction::IShapePanel& _shapePanel;
    [[maybe_unused]] gameplay::IBoardCellSizeProvider& _boardCellSizeProvider;
    TutorialFactory _tutorialFactory;
    screens::GamePlayContainerProvider& _containerProvider;
    engine::scene::Weak<TutorialOverlayComponent> _tutorialOverlayComponent;
    // Held weakly: a raised shape may be dropped, and destroyed with its canvas, during the close.
    std::vector<CanvasSettings> _canvasInitialValues;
    std::vector<engine::scene::Weak<engine::ui::Canvas>> _tempCanvasesForAnimation;
    engine::async::CancellationToken _cancellation;
};

/// Shows the first-game hint one second into the first game screen after installation, and
/// closes it at the first pick-up of any shape.
class IntroductionTutorialVisibilityManager final : public engine::di::IAsyncStartable,
                                                    public engine::di::IDisposable {
  public:
    static constexpr float START_DELAY = 1.f;

    IntroductionTutorialVisibilityManager(IntroductionTutorialService& introductionTutorialService,
                                          interaction::DragAndDropEngine& dragAndDropEngine,
                                          interaction::IShapePanel& shapePanel)
        : _introductionTutorialService(introductionTutorialService),
          _dragAndDropEngine(dragAndDropEngine),
          _shapePanel(shapePanel) {}

    engine::async::Task<> StartAsync(engine::async::CancellationToken cancellation) override;
    void Dispose() override;
    void OnObjectSelected(interaction::IDraggableObject* obj);
    /// A shape picked up just before the hint appeared is let go while it shows: the hint
    /// closes then too, or its dimming would keep every other shape out of reach.
    void OnObjectReleased();
    void OnObjectInserted(interaction::IDropContainer* container);

  private:
    IntroductionTutorialService& _introductionTutorialService;
    interaction::DragAndDropEngine& _dragAndDropEngine;
    [[maybe_unused]] interaction::IShapePanel& _shapePanel;
    engine::core::Subscription _onObjectSelected;
    engine::core::Subscription _onObjectReleased;
    engine::core::Subscription _onObjectInserted;
};

}  // namespace gridlet::tutorials
