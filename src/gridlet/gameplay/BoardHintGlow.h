#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/tween/Tween.h"
#include "gridlet/gameplay/CellSpriteProvider.h"

namespace engine::ui {
class CanvasGroup;
}

namespace gridlet::gameplay {

class BoardCellContainer;

/// The hint on the board: the cells a suggested move would take and the lines it would
/// complete glow like the drag preview, then fade. It draws in a layer of its own over the
/// cells, so that it never mixes with the preview of a drag.
class BoardHintGlow final : public engine::scene::Component {
  public:
    static constexpr float FADE_IN = 0.2f;
    static constexpr float DURATION = 2.0f;
    static constexpr float FADE_OUT = 0.6f;

    BoardHintGlow(engine::ui::CanvasGroup* layer, SpritePtr landing, SpritePtr line)
        : _layer(layer), _landing(std::move(landing)), _line(std::move(line)) {}

    /// Replaces any glow still showing; it is gone DURATION seconds later.
    void Show(const std::vector<BoardCellContainer*>& landing,
              const std::vector<BoardCellContainer*>& lines);
    void Hide();
    bool IsShowing() const { return _showing; }
    /// Cells glowing now, landing ones first.
    int GlowCount() const;

  protected:
    void OnDestroy() override { _fade.Kill(); }

  private:
    void Clear();
    void AddGlow(const BoardCellContainer& cell, const SpritePtr& sprite);

    engine::scene::Part<engine::ui::CanvasGroup> _layer;
    SpritePtr _landing;
    SpritePtr _line;
    engine::tween::Sequence _fade;
    bool _showing = false;
};

}  // namespace gridlet::gameplay
