#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

/// Stacks the active children from the top down, each keeping its own height, with padding
/// and spacing; the stack sits in the rectangle as the child alignment says. Rebuilt before
/// input and before rendering every frame, or at once with RebuildImmediate().
class VerticalLayoutGroup : public scene::Component {
  public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset padding) { _padding = padding; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }
    /// On: children take the inner width of the group.
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool control) { _childControlWidth = control; }

    void RebuildImmediate();
    /// Padding, children's heights and spacing, as of the last rebuild.
    float ContentHeight() const { return _contentHeight; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float _spacing = 0;
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _childControlWidth = false;
    float _contentHeight = 0;
};

}  // namespace engine::ui
