/*
 * Asks a search for one move that fits and lights it up. A key or pad press goes through
 * RequestHint, which refuses at the wrong moment, and then ShowHint, which clears the old hint,
 * has FindHint search the current shapes and board, and turns the answer into glowing cells or a
 * lit holder. The answer names its shape only by an index into the list from Candidates, so that
 * list must keep its order between search and look-up. A pick-up announced by the drag engine
 * hides the hint again.
 */
#include "gridlet/interaction/HintService.h"

#include "engine/app/Input.h"
#include "engine/tween/TweenManager.h"
#include "gridlet/gameplay/BoardCellContainer.h"

namespace gridlet::interaction {

using engine::app::Key;
using engine::app::PadButton;

// The drag engine is kept twice: the reference makes the calls, the weak handle tells whether it
// still exists before one is made.
HintService::HintService(IShapePanel& shapePanel, IShapeHolder& shapeHolder,
                         gameplay::IGameBoard& gameBoard, DragAndDropEngine& dragAndDrop,
                         gameplay::BoardHintGlow& glow, KeyboardFocus focus)
    : _shapePanel(shapePanel),
      _shapeHolder(shapeHolder),
      _gameBoard(gameBoard),
      _dragAndDrop(dragAndDrop),
      _dragAndDropLife(&dragAndDrop),
      _glow(&glow),
      _focus(std::move(focus)) {}

HintService::~HintService() {
    Dispose();
}

// Does nothing while the hook is connected; after Dispose it can connect again.
void HintService::Start() {
    if (_hook) {
        return;
    }
    engine::core::Engine& current = engine::core::Engine::Current();
    auto& input = current.System<engine::app::Input>();
    _hook = current.ConnectHook(
        engine::core::Phase::Input, engine::app::order::kKeyInput, [this, &input] {
            if (!input.GetKeyDown(Key::F2) && !input.GetKeyDown(Key::Question) &&
                !input.GetPadDown(PadButton::Y)) {
                return;
            }
            // All three are consumed before RequestHint decides, so a press at the wrong moment is
            // used up too.
            input.ConsumeKeyDown(Key::F2);
            input.ConsumeKeyDown(Key::Question);
            input.ConsumePadDown(PadButton::Y);
            RequestHint();
        });
    _onSelected = _dragAndDrop.OnObjectSelectedEvent.Connect(this, &HintService::OnObjectSelected);
}

void HintService::Dispose() {
    _holderGlow.Kill();
    _hook.Reset();
    _onSelected.Reset();
}

bool HintService::RequestHint() {
    // An empty IsActive counts as having the focus.
    if (_focus.IsActive && !_focus.IsActive()) {
        return false;
    }
    // Not in the middle of a move.
    if (!_dragAndDropLife || _dragAndDrop.FocussedObject() != nullptr) {
        return false;
    }
    ShowHint();
    return true;
}

// Panel shapes come first and the held one last: with two in the panel and one held, 0 and 1 are
// the panel's and 2 is the holder's.
std::vector<ShapeComponent*> HintService::Candidates() {
    std::vector<ShapeComponent*> shapes = _shapePanel.GetShapes();
    ShapeComponent* held = nullptr;
    if (_shapeHolder.TryGetShape(held)) {
        shapes.push_back(held);
    }
    return shapes;
}

gameplay::Hint HintService::FindHint() {
    const std::vector<ShapeComponent*> shapes = Candidates();
    std::vector<gameplay::HintCandidate> candidates;
    for (ShapeComponent* shape : shapes) {
        candidates.emplace_back(shape->ShapeModel().Mask());
    }
    // Counts the panel alone, so a held shape has exactly this index among the candidates.
    const int panelCount = static_cast<int>(_shapePanel.GetShapes().size());
    return gameplay::HintSearch::Find(gameplay::HintSearch::RowsOf(_gameBoard.CellContainers()),
                                      candidates, panelCount, !_shapeHolder.IsShapeExists());
}

gameplay::Hint HintService::ShowHint() {
    HideHint();
    const gameplay::Hint hint = FindHint();
    const std::vector<ShapeComponent*> shapes = Candidates();
    if (hint.Kind == gameplay::HintKind::Place && _glow) {
        const gameplay::ShapeMask& mask = shapes[hint.Candidate]->ShapeModel().Mask();
        const auto& cells = _gameBoard.CellContainers();
        std::vector<gameplay::BoardCellContainer*> landing;
        bool landingAt[81] = {};
        for (int r = 0; r < mask.Rows(); ++r) {
            for (int c = 0; c < mask.Columns(); ++c) {
                if (mask.At(r, c) != 0) {
                    // Cells are numbered row by row, nine to a row: origin 3, 4 with mask cell 1,
                    // 2 gives (3 + 1) * 9 + 4 + 2 = 42.
                    const int index = (hint.OriginRow + r) * 9 + hint.OriginColumn + c;
                    landing.push_back(cells[index]);
                    landingAt[index] = true;
                }
            }
        }
        // Every row and column the move completes glows, as in the drag preview.
        std::vector<gameplay::BoardCellContainer*> lines;
        // Full means filled now or covered by the move. A cell where a completed row and column
        // cross enters the list twice.
        auto full = [&](int index) { return landingAt[index] || cells[index]->IsFilled(); };
        for (int r = 0; r < 9; ++r) {
            bool complete = true;
            for (int c = 0; c < 9 && complete; ++c) {
                complete = full(r * 9 + c);
            }
            for (int c = 0; c < 9 && complete; ++c) {
                lines.push_back(cells[r * 9 + c]);
            }
        }
        for (int c = 0; c < 9; ++c) {
            bool complete = true;
            for (int r = 0; r < 9 && complete; ++r) {
                complete = full(r * 9 + c);
            }
            for (int r = 0; r < 9 && complete; ++r) {
                lines.push_back(cells[r * 9 + c]);
            }
        }
        _glow->Show(landing, lines);
    } else if (hint.Kind == gameplay::HintKind::Park) {
        if (auto* holder = dynamic_cast<ShapeHolder*>(&_shapeHolder)) {
            holder->ShowHintLook(true);
            // The holder may be destroyed before the interval ends, so the callback holds it
            // weakly.
            engine::scene::Weak<ShapeHolder> life(holder);
            _holderGlow = engine::tween::NewSequence();
            _holderGlow.AppendInterval(gameplay::BoardHintGlow::DURATION).AppendCallback([life] {
                if (life) {
                    life->ShowHintLook(false);
                }
            });
        }
    }
    return hint;
}

void HintService::HideHint() {
    if (_glow) {
        _glow->Hide();
    }
    // Once the sequence has run out, its own callback has switched the look off; only a running
    // one needs it done here.
    if (_holderGlow.IsActive()) {
        _holderGlow.Kill();
        if (auto* holder = dynamic_cast<ShapeHolder*>(&_shapeHolder)) {
            holder->ShowHintLook(false);
        }
    }
}

}  // namespace gridlet::interaction
