#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Weak.h"

namespace engine::ui {

class CanvasScaler;
class VerticalLayoutGroup;

/// Keeps the interface laid out: fits the root canvas to the window and rebuilds layout groups
/// before input is dispatched (so hits use this frame's layout) and again before rendering (so
/// changes made during the frame are drawn in place). An engine system:
/// engine.System<ui::CanvasUpdates>().
class CanvasUpdates {
  public:
    explicit CanvasUpdates(core::Engine& engine);
    CanvasUpdates(const CanvasUpdates&) = delete;
    CanvasUpdates& operator=(const CanvasUpdates&) = delete;

    void Add(CanvasScaler* scaler);
    void Remove(CanvasScaler* scaler);
    void Add(VerticalLayoutGroup* group);
    void Remove(VerticalLayoutGroup* group);

    /// Scalers first, then layout groups, parents before children.
    void Run();

  private:
    core::Engine& _engine;
    std::vector<scene::Weak<CanvasScaler>> _scalers;
    std::vector<scene::Weak<VerticalLayoutGroup>> _groups;
    core::Subscription _beforeInput;
    core::Subscription _beforeRender;
};

}  // namespace engine::ui
