#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "engine/scene/Weak.h"
#include "gridlet/common/Observables.h"
#include "gridlet/gameplay/BoardInterfaces.h"
#include "gridlet/gameplay/HintSearch.h"
#include "gridlet/interaction/DragAndDropEngine.h"
#include "gridlet/interaction/ShapeComponent.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"

namespace engine::app {
class Input;
}

namespace gridlet::interaction {

/// Whether keys may play the game now (its screen is the one on top).
struct KeyboardFocus {
    std::function<bool()> IsActive;
};

/// Keyboard play through the drag-and-drop engine, so that a keyboard drop is a drop like any
/// other. 1, 2, 3 choose a panel slot, 4 or H the holder, Tab / Shift+Tab cycle; the arrows move
/// the chosen shape over the board one cell at a time (the board shows its usual preview);
/// Enter or Space drops it where it fits, S parks it in the holder, Escape puts it back.
///
/// A game controller plays the same way: the d-pad (or the left stick) moves the ghost, A drops,
/// X parks, B puts back, the shoulders cycle (left backwards). With nothing chosen, a press of A
/// or the d-pad takes up a shape (Left the last one, the rest the first), and B stays the back
/// key.
///
/// The ghost is the place of the shape's mask rectangle: its top-left cell may be any cell from
/// which the whole rectangle lies on the board, so every placement is one arrow step from its
/// neighbours and every cell can be reached. A drop where the shape does not fit is refused and
/// the shape stays chosen. The shape view follows the ghost as it follows the pointer: each
/// frame its first block is put over the ghost's cell again, since it zooms while it is lifted.
///
/// Keys are read in the input phase, after the key state is settled and before the pointer
/// is dispatched; the keys it uses are consumed, so Escape is not also "back".
class KeyboardShapeDriver final : public engine::di::IStartable, public engine::di::IDisposable {
  public:
    /// Chooses the holder with the slot keys.
    static constexpr int HOLDER = -1;

    KeyboardShapeDriver(DragAndDropEngine& dragAndDrop, IShapePanel& shapePanel,
                        IShapeHolder& shapeHolder, gameplay::IGameBoard& gameBoard,
                        KeyboardFocus focus);
    ~KeyboardShapeDriver() override;

    void Start() override;
    void Dispose() override;

    /// The keys of one frame (called by its own input hook; public for the controller).
    void HandleKeys(engine::app::Input& input);

    // The actions behind the keys.
    /// Slot 0..2 or HOLDER; false when there is no shape there.
    bool Choose(int slot);
    bool Cycle(bool backwards);
    /// Moves the ghost one cell; false at the board's edge or with nothing chosen.
    bool MoveGhost(int rows, int columns);
    /// Drops where the ghost is; false (nothing happens) when it does not fit there.
    bool DropHere();
    bool Park();
    bool PutBack();

    bool IsHolding() const;
    ShapeComponent* Chosen() const;
    int ChosenSlot() const { return _slot; }
    int GhostRow() const { return _originRow; }
    int GhostColumn() const { return _originColumn; }

  private:
    ShapeComponent* ShapeIn(int slot) const;
    std::vector<int> ChoosableSlots() const;
    /// Puts the first block over the ghost's cell with drag events; with `hoverAfter` there is
    /// one even when the shape is already there.
    void Follow(bool hoverAfter);
    void MovePivotTo(engine::Vector2 pivotTarget);
    void Forget();
    void OnObjectSelected(IDraggableObject* object);

    DragAndDropEngine& _dragAndDrop;
    engine::scene::Weak<DragAndDropEngine> _dragAndDropLife;
    IShapePanel& _shapePanel;
    IShapeHolder& _shapeHolder;
    gameplay::IGameBoard& _gameBoard;
    KeyboardFocus _focus;
    engine::core::Subscription _hook;
    engine::core::Subscription _onSelected;

    engine::scene::Weak<ShapeComponent> _chosen;
    int _slot = 0;
    int _originRow = 0;
    int _originColumn = 0;
    engine::Vector2 _pointer;
    bool _picking = false;  // our own pick-up is being announced
};

}  // namespace gridlet::interaction
