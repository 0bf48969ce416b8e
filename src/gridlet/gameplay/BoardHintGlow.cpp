/*
 * Draws a timed glow by creating an image child for each given cell and fading the whole layer at
 * once. The end of the fade, Hide and the next Show all go through Clear, which stops the sequence
 * and empties the layer.
 */
#include "gridlet/gameplay/BoardHintGlow.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenShortcuts.h"
#include "gridlet/gameplay/BoardCellContainer.h"

namespace gridlet::gameplay {

void BoardHintGlow::Show(const std::vector<BoardCellContainer*>& landing,
                         const std::vector<BoardCellContainer*>& lines) {
    Clear();
    // Lines go in first, so landing glows are later children. A cell in both lists gets two.
    for (const BoardCellContainer* cell : lines) {
        AddGlow(*cell, _line);
    }
    for (const BoardCellContainer* cell : landing) {
        AddGlow(*cell, _landing);
    }
    _layer->SetAlpha(0);
    _showing = true;
    _fade = engine::tween::NewSequence();
    // 0.2 seconds in, 2.0 - 0.2 - 0.6 = 1.2 seconds held and 0.6 seconds out make up DURATION.
    _fade.Append(engine::ui::DOFade(_layer, 1, FADE_IN))
        .AppendInterval(DURATION - FADE_IN - FADE_OUT)
        .Append(engine::ui::DOFade(_layer, 0, FADE_OUT))
        .AppendCallback([this] { Clear(); });
}

void BoardHintGlow::Hide() {
    Clear();
}

int BoardHintGlow::GlowCount() const {
    int count = 0;
    const engine::scene::SceneObject& layer = GetObject();
    for (int i = 0; i < layer.ChildCount(); ++i) {
        // Children waiting for destruction may still be in the layer, but Clear has made them
        // inactive.
        count += layer.Child(i)->ActiveSelf() ? 1 : 0;
    }
    return count;
}

void BoardHintGlow::Clear() {
    // Stopped first, so that an old sequence cannot fade or clear a glow that Show builds next.
    _fade.Kill();
    _layer->SetAlpha(0);
    _showing = false;
    engine::scene::SceneObject& layer = GetObject();
    // Backwards, so the remaining indexes stay valid even if a child leaves the layer at once.
    for (int i = layer.ChildCount() - 1; i >= 0; --i) {
        engine::scene::SceneObject* child = layer.Child(i);
        // Destruction waits for the end of the frame: take it out of the layer now.
        child->SetActive(false);
        GetScene().Destroy(child);
    }
}

void BoardHintGlow::AddGlow(const BoardCellContainer& cell, const SpritePtr& sprite) {
    engine::scene::SceneObject* glow = GetObject().CreateChild("HintCell");
    engine::scene::RectTransform& rect = glow->Transform();
    const engine::scene::RectTransform& cellRect = cell.Transform();
    rect.Place({0.5f, 0.5f}, cellRect.GetRect().size());
    // Placed by world position because the glow and the board cell have different parents.
    rect.SetWorldPosition(cellRect.WorldPosition());
    auto* image = glow->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
}

}  // namespace gridlet::gameplay
