/*
 * Lays out a group's active children in one column by rewriting their anchors, sizes and
 * positions. A rebuild measures first and places second, because the alignment offset needs the
 * total height. Enabling rebuilds at once and registers with CanvasUpdates; disabling takes the
 * group off again.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasUpdates.h"

namespace engine::ui {

void VerticalLayoutGroup::RebuildImmediate() {
    const Rect area = Transform().GetRect();
    std::vector<scene::RectTransform*> children;
    float total = _padding.top + _padding.bottom;
    for (const auto& child : GetObject().Children()) {
        if (child->ActiveSelf()) {
            children.push_back(&child->Transform());
            total += child->Transform().GetRect().height;
        }
    }
    // Spacing goes between children only. The guard also keeps size() - 1 from wrapping round on
    // an empty list.
    if (children.size() > 1) {
        total += _spacing * static_cast<float>(children.size() - 1);
    }
    _contentHeight = total;

    const float innerWidth = area.width - _padding.left - _padding.right;
    const float hf = HorizontalFraction(_childAlignment);
    // Distance from the top edge to the first child: the unused height split by the alignment.
    float cursor = _padding.top + (area.height - total) * (1.f - VerticalFraction(_childAlignment));
    for (scene::RectTransform* t : children) {
        const Rect r = t->GetRect();
        const float width = _childControlWidth ? innerWidth : r.width;
        const Vector2 pivot = t->Pivot();
        // Anchored to the group's top-left corner, like a fixed-size element.
        t->SetAnchors({0, 1}, {0, 1});
        t->SetSizeDelta({width, r.height});
        // The position is that of the pivot, with y negative below the top edge: cursor 10, height
        // 40 and pivot.y 0.5 give -(10 + 20) = -30.
        t->SetAnchoredPosition({_padding.left + (innerWidth - width) * hf + width * pivot.x,
                                -(cursor + r.height * (1.f - pivot.y))});
        cursor += r.height + _spacing;
    }
}

void VerticalLayoutGroup::OnEnable() {
    RebuildImmediate();
    core::Engine::Current().System<CanvasUpdates>().Add(this);
}

void VerticalLayoutGroup::OnDisable() {
    // During shutdown the engine may already be gone, and then there is no list to leave.
    if (core::Engine* engine = core::Engine::CurrentOrNull()) {
        engine->System<CanvasUpdates>().Remove(this);
    }
}

}  // namespace engine::ui
