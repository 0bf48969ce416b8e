/*
 * Turns key and pad presses into pick-up, drag and drop calls on the drag engine. HandleKeys runs
 * once per input phase: it may choose a shape, then move the ghost, then drop, park or just keep
 * the view on the ghost. The ghost's origin is the wanted place, and Follow translates it into a
 * pointer position for the engine. The engine can end or take over a drag at any call, so the
 * actions ask Chosen again after dragging instead of trusting the shape they started with.
 */
#include "gridlet/interaction/KeyboardShapeDriver.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/app/Input.h"
#include "gridlet/gameplay/BoardCellContainer.h"

namespace gridlet::interaction {

namespace {

using engine::app::Key;
using engine::app::PadButton;

// Close enough to count as on the spot: far below a pixel.
constexpr float kOnSpot = 1e-4f;

// The drag engine works in the plane, so the depth is dropped.
engine::Vector2 WorldOf(const engine::scene::RectTransform& transform) {
    const engine::Vector3 p = transform.WorldPosition();
    return {p.x, p.y};
}

}  // namespace

KeyboardShapeDriver::KeyboardShapeDriver(DragAndDropEngine& dragAndDrop, IShapePanel& shapePanel,
                                         IShapeHolder& shapeHolder, gameplay::IGameBoard& gameBoard,
                                         KeyboardFocus focus)
    : _dragAndDrop(dragAndDrop),
      _dragAndDropLife(&dragAndDrop),
      _shapePanel(shapePanel),
      _shapeHolder(shapeHolder),
      _gameBoard(gameBoard),
      _focus(std::move(focus)) {}

KeyboardShapeDriver::~KeyboardShapeDriver() {
    Dispose();
}

void KeyboardShapeDriver::Start() {
    if (_hook) {
        return;
    }
    engine::core::Engine& current = engine::core::Engine::Current();
    auto& input = current.System<engine::app::Input>();
    // After the key state is settled (the key input's hook exists already), before the pointer.
    _hook = current.ConnectHook(engine::core::Phase::Input, engine::app::order::kKeyInput,
                                [this, &input] { HandleKeys(input); });
    _onSelected =
        _dragAndDrop.OnObjectSelectedEvent.Connect(this, &KeyboardShapeDriver::OnObjectSelected);
}

void KeyboardShapeDriver::Dispose() {
    _hook.Reset();
    _onSelected.Reset();
}

bool KeyboardShapeDriver::IsHolding() const {
    return Chosen() != nullptr;
}

// The remembered shape counts only while it is alive and is the object the engine holds. A drag
// that ended elsewhere therefore reads as nothing chosen, even before Forget has run.
ShapeComponent* KeyboardShapeDriver::Chosen() const {
    ShapeComponent* shape = _chosen.Get();
    if (shape == nullptr || !_dragAndDropLife ||
        _dragAndDrop.FocussedObject() != static_cast<IDraggableObject*>(shape)) {
        return nullptr;
    }
    return shape;
}

// Null for an empty slot, a slot outside the panel, or a panel that is not a ShapePanel, so
// callers need no range check of their own.
ShapeComponent* KeyboardShapeDriver::ShapeIn(int slot) const {
    ShapeComponent* shape = nullptr;
    if (slot == HOLDER) {
        _shapeHolder.TryGetShape(shape);
        return shape;
    }
    auto* panel = dynamic_cast<ShapePanel*>(&_shapePanel);
    if (panel == nullptr || slot < 0 || slot >= static_cast<int>(panel->Containers().size())) {
        return nullptr;
    }
    panel->Containers()[slot]->TryGetShapeComponent(shape);
    return shape;
}

// Panel slots in ascending order, then the holder: shapes in slots 0 and 2 and in the holder give
// 0, 2, -1. Cycle steps through this order.
std::vector<int> KeyboardShapeDriver::ChoosableSlots() const {
    std::vector<int> slots;
    for (int i = 0; i < _shapePanel.ContainersCount(); ++i) {
        if (ShapeIn(i) != nullptr) {
            slots.push_back(i);
        }
    }
    if (ShapeIn(HOLDER) != nullptr) {
        slots.push_back(HOLDER);
    }
    return slots;
}

// The order of the steps matters: the focus and a foreign drag are settled before any key is
// consumed, and choosing comes before moving and dropping, so one frame can do all three with the
// new shape.
void KeyboardShapeDriver::HandleKeys(engine::app::Input& input) {
    if (!_dragAndDropLife) {
        return;
    }
    // Without a focus function the keys are always on.
    const bool focussed = !_focus.IsActive || _focus.IsActive();
    if (!focussed) {
        // A dialog came up, or the screen is leaving: the shape goes home.
        if (IsHolding()) {
            _dragAndDrop.PutBack();
        }
        Forget();
        return;
    }
    // A pointer drag owns the engine: the keys leave it alone.
    IDraggableObject* pointerHeld = _dragAndDrop.FocussedObject();
    if (pointerHeld != nullptr && !IsHolding()) {
        return;
    }
    // Consumes a key only when it reports a press; a key that is not asked for stays available to
    // others.
    auto take = [&input](Key key) {
        if (input.GetKeyPressed(key)) {
            input.ConsumeKeyDown(key);
            return true;
        }
        return false;
    };
    // Held directions and shoulders repeat; A, B and X act once a press, so that the A that
    // took a shape up does not drop it too.
    auto takePad = [&input](PadButton button, bool repeats) {
        if (repeats ? input.GetPadPressed(button) : input.GetPadDown(button)) {
            input.ConsumePadDown(button);
            return true;
        }
        return false;
    };
    // A scripted Shift+Tab presses and releases Shift within the frame.
    const bool shift = input.GetKey(Key::Shift) || input.GetKeyDown(Key::Shift);

    // At most one choice per frame. The chain stops at the first match, so a further choosing key
    // pressed in the same frame is not consumed here.
    if (take(Key::Digit1)) {
        Choose(0);
    } else if (take(Key::Digit2)) {
        Choose(1);
    } else if (take(Key::Digit3)) {
        Choose(2);
    } else if (take(Key::Digit4) || take(Key::H)) {
        Choose(HOLDER);
    } else if (take(Key::Tab)) {
        Cycle(shift);
    } else if (takePad(PadButton::LeftShoulder, true)) {
        Cycle(true);
    } else if (takePad(PadButton::RightShoulder, true)) {
        Cycle(false);
    } else if (!IsHolding()) {
        // With nothing chosen, a fresh press of A or the d-pad takes up a shape (Left the last,
        // the others the first); the next presses move it. A stick still held after a drop
        // takes up nothing.
        if (takePad(PadButton::Left, false)) {
            Cycle(true);
        } else if (takePad(PadButton::A, false) || takePad(PadButton::Right, false) ||
                   takePad(PadButton::Up, false) || takePad(PadButton::Down, false)) {
            Cycle(false);
        }
    }
    // With nothing chosen, Escape, the arrows, Enter, Space and S are left unconsumed for whoever
    // reads them next.
    if (!IsHolding()) {
        return;
    }
    // Both are read before the test: joined in one condition, a pressed Escape would leave B
    // unconsumed.
    const bool escape = take(Key::Escape);
    const bool padBack = takePad(PadButton::B, false);
    if (escape || padBack) {
        PutBack();
        return;
    }
    // Directions add up to one move: Down with Right gives 1, 1, a diagonal step, while Down with
    // Up gives 0, 0 and no move.
    int rows = 0;
    int columns = 0;
    for (auto [key, button, dRow, dColumn] :
         {std::tuple{Key::Down, PadButton::Down, 1, 0}, std::tuple{Key::Up, PadButton::Up, -1, 0},
          std::tuple{Key::Right, PadButton::Right, 0, 1},
          std::tuple{Key::Left, PadButton::Left, 0, -1}}) {
        const bool byKey = take(key);
        const bool byPad = takePad(button, true);
        if (byKey || byPad) {
            rows += dRow;
            columns += dColumn;
        }
    }
    if (rows != 0 || columns != 0) {
        MoveGhost(rows, columns);
    }
    // Each key is taken first, so none pressed together with another is left over. A drop wins
    // over parking.
    const bool drop = take(Key::Enter);
    const bool dropBySpace = take(Key::Space);
    const bool dropByPad = takePad(PadButton::A, false);
    const bool park = take(Key::S);
    const bool parkByPad = takePad(PadButton::X, false);
    if (drop || dropBySpace || dropByPad) {
        DropHere();
    } else if (park || parkByPad) {
        Park();
    } else {
        // The shape zooms for a while after it is lifted: keep its first block on the ghost.
        Follow(false);
    }
}

// Choosing the shape already held succeeds and leaves the ghost where it is. Another held shape is
// put back first, since the engine has one focussed object.
bool KeyboardShapeDriver::Choose(int slot) {
    ShapeComponent* shape = ShapeIn(slot);
    if (shape == nullptr) {
        return false;
    }
    ShapeComponent* current = Chosen();
    if (current == shape) {
        return true;
    }
    if (current != nullptr) {
        _dragAndDrop.PutBack();
    }
    // PickUp announces the selection, and OnObjectSelected would treat that as the pointer taking
    // over. The flag must be up during the call and down straight after it.
    _picking = true;
    _dragAndDrop.PickUp(shape);
    _picking = false;
    _chosen = shape;
    _slot = slot;
    const gameplay::HintCandidate candidate(shape->ShapeModel().Mask());
    const gameplay::BoardRows board = gameplay::HintSearch::RowsOf(_gameBoard.CellContainers());
    // The ghost is set to the top-left corner before the search for a first fit is given the two
    // fields; its result is not checked, as a shape may be chosen even when it fits nowhere.
    _originRow = 0;
    _originColumn = 0;
    gameplay::HintSearch::FirstFit(board, candidate, _originRow, _originColumn);
    // The first drag event puts the pivot at the pointer: start from where the pivot is.
    _pointer = WorldOf(shape->RectTransform());
    Follow(true);
    return true;
}

bool KeyboardShapeDriver::Cycle(bool backwards) {
    const std::vector<int> slots = ChoosableSlots();
    if (slots.empty()) {
        return false;
    }
    // Used when nothing is held, or when the held slot is not in the list: the last slot
    // backwards, the first forwards.
    int index = backwards ? static_cast<int>(slots.size()) - 1 : 0;
    if (IsHolding()) {
        const auto it = std::find(slots.begin(), slots.end(), _slot);
        if (it != slots.end()) {
            const int at = static_cast<int>(it - slots.begin());
            const int count = static_cast<int>(slots.size());
            // Adding count - 1 steps back without going negative: with three slots, 0 backwards is
            // (0 + 2) % 3 = 2, and 2 forwards is (2 + 1) % 3 = 0. With a single slot the same
            // shape is chosen again and nothing changes.
            index = (at + (backwards ? count - 1 : 1)) % count;
        }
    }
    return Choose(slots[index]);
}

bool KeyboardShapeDriver::MoveGhost(int rows, int columns) {
    ShapeComponent* shape = Chosen();
    if (shape == nullptr) {
        return false;
    }
    const gameplay::ShapeMask& mask = shape->ShapeModel().Mask();
    // On a board of 9 rows a mask of 3 can start at row 6 at the latest; a step down from there
    // clamps 7 to 6, which counts as no move. The mask must not be larger than the board, or the
    // clamp's bounds would cross.
    const int row = std::clamp(_originRow + rows, 0, gameplay::TOTAL_ROWS - mask.Rows());
    const int column =
        std::clamp(_originColumn + columns, 0, gameplay::TOTAL_COLUMNS - mask.Columns());
    if (row == _originRow && column == _originColumn) {
        return false;
    }
    _originRow = row;
    _originColumn = column;
    Follow(true);
    return true;
}

// Corrects the pointer by the distance between the block and its cell rather than setting it to
// the cell, so whatever offset the engine and the shape add between pointer and block cancels out.
void KeyboardShapeDriver::Follow(bool hoverAfter) {
    ShapeComponent* shape = Chosen();
    if (shape == nullptr) {
        return;
    }
    const gameplay::Shape& model = shape->ShapeModel();
    // The mask's corner may be empty, so the shape is aligned by its first block: origin 2, 3 and
    // a block at 0, 1 mean row 2, column 4, which is index 22 with nine columns.
    const int row = _originRow + model.FirstRelativeRow();
    const int column = _originColumn + model.FirstRelativeColumn();
    const auto& cells = _gameBoard.CellContainers();
    const int index = row * gameplay::TOTAL_COLUMNS + column;
    if (index < 0 || index >= static_cast<int>(cells.size())) {
        return;
    }
    const engine::Vector2 target = WorldOf(cells[index]->Transform());
    bool moved = false;
    // Two steps at most: the first learns how far above the pointer the shape is carried.
    for (int step = 0; step < 2; ++step) {
        engine::scene::RectTransform* block = model.FirstBlock().Block.Get();
        if (block == nullptr) {
            return;
        }
        const engine::Vector2 delta = target - WorldOf(*block);
        if (std::abs(delta.x) < kOnSpot && std::abs(delta.y) < kOnSpot) {
            break;
        }
        _pointer = _pointer + delta;
        _dragAndDrop.DragTo(_pointer);
        moved = true;
        // A drag event can end the drag; the shape must not be touched after that.
        if (Chosen() == nullptr) {
            return;
        }
    }
    if (!moved && hoverAfter) {
        // The containers look again, as at a pointer's drag event: the board may have changed.
        _dragAndDrop.DragTo(_pointer);
    }
}

// The same correction as in Follow, aimed at the pivot. It sends both events even when the first
// one is exact.
void KeyboardShapeDriver::MovePivotTo(engine::Vector2 pivotTarget) {
    for (int step = 0; step < 2; ++step) {
        ShapeComponent* shape = Chosen();
        if (shape == nullptr) {
            return;
        }
        _pointer = _pointer + (pivotTarget - WorldOf(shape->RectTransform()));
        _dragAndDrop.DragTo(_pointer);
    }
}

// The fit is tested on the board as it is now, before any event is sent, so a refusal leaves shape
// and ghost untouched.
bool KeyboardShapeDriver::DropHere() {
    ShapeComponent* shape = Chosen();
    if (shape == nullptr) {
        return false;
    }
    const gameplay::BoardRows board = gameplay::HintSearch::RowsOf(_gameBoard.CellContainers());
    if (!gameplay::HintSearch::Fits(board, gameplay::HintCandidate(shape->ShapeModel().Mask()),
                                    _originRow, _originColumn)) {
        return false;
    }
    // Sends a drag event even if the shape is already in place, so the containers are checked at
    // this spot before the drop.
    Follow(true);
    if (Chosen() == nullptr) {
        return false;
    }
    _dragAndDrop.Drop();
    Forget();
    return true;
}

// Refused for a shape that came from the holder and while the holder is occupied. The pivot goes
// to the middle of the holder's area, converted to world space, and an ordinary drop follows.
bool KeyboardShapeDriver::Park() {
    ShapeComponent* shape = Chosen();
    auto* holder = dynamic_cast<ShapeHolder*>(&_shapeHolder);
    if (shape == nullptr || holder == nullptr || _slot == HOLDER || _shapeHolder.IsShapeExists()) {
        return false;
    }
    engine::scene::RectTransform& area = holder->ShapeArea();
    MovePivotTo(area.LocalToWorldPoint(area.GetRect().center()));
    if (Chosen() == nullptr) {
        return false;
    }
    _dragAndDrop.Drop();
    Forget();
    return true;
}

bool KeyboardShapeDriver::PutBack() {
    if (!IsHolding()) {
        return false;
    }
    _dragAndDrop.PutBack();
    Forget();
    return true;
}

// Slot and ghost origin keep their last values, so they mean something only while IsHolding is
// true.
void KeyboardShapeDriver::Forget() {
    _chosen = nullptr;
}

void KeyboardShapeDriver::OnObjectSelected(IDraggableObject* object) {
    if (_picking) {
        return;
    }
    // The pointer took over. A shape of ours left on the board goes home by itself.
    if (ShapeComponent* ours = _chosen.Get();
        ours != nullptr && static_cast<IDraggableObject*>(ours) != object) {
        ours->OnRelease();
    }
    Forget();
}

}  // namespace gridlet::interaction
