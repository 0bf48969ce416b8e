#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "engine/scene/Weak.h"
#include "engine/tween/Tween.h"
#include "gridlet/common/Observables.h"
#include "gridlet/gameplay/BoardHintGlow.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/gameplay/HintSearch.h"
#include "gridlet/interaction/DragAndDropEngine.h"
#include "gridlet/interaction/KeyboardShapeDriver.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"

namespace gridlet::interaction {

/// Shows one move that fits (HintSearch chooses it) when the player asks: the `?` key, F2, a
/// controller's Y, or the pause dialog's entry. The move glows on the board and fades after two
/// seconds, or at the next pick-up; a hint to park the last shape lights the holder instead.
class HintService final : public engine::di::IStartable, public engine::di::IDisposable {
  public:
    HintService(IShapePanel& shapePanel, IShapeHolder& shapeHolder, gameplay::IGameBoard& gameBoard,
                DragAndDropEngine& dragAndDrop, gameplay::BoardHintGlow& glow, KeyboardFocus focus);
    ~HintService() override;

    void Start() override;
    void Dispose() override;

    /// Finds and shows a hint; what it showed (HintKind::None: nothing fits, nothing shown).
    gameplay::Hint ShowHint();
    /// As the keys ask for one: shown only while the game has the focus and no shape is held.
    /// False when it was not the moment.
    bool RequestHint();
    void HideHint();
    /// The hint as it stands, without showing it.
    gameplay::Hint FindHint();

  private:
    void OnObjectSelected(IDraggableObject*) { HideHint(); }
    std::vector<ShapeComponent*> Candidates();

    IShapePanel& _shapePanel;
    IShapeHolder& _shapeHolder;
    gameplay::IGameBoard& _gameBoard;
    DragAndDropEngine& _dragAndDrop;
    engine::scene::Weak<DragAndDropEngine> _dragAndDropLife;
    engine::scene::Weak<gameplay::BoardHintGlow> _glow;
    KeyboardFocus _focus;
    engine::core::Subscription _hook;
    engine::core::Subscription _onSelected;
    engine::tween::Sequence _holderGlow;
};

}  // namespace gridlet::interaction
