/*
 * Registers the drop containers once, at the start of the game screen, so that the drag code finds
 * them in the registry.
 */
#pragma once

#include <vector>

#include "engine/di/EntryPoints.h"
#include "gridlet/interaction/DragAndDropInterfaces.h"
#include "gridlet/interaction/DropContainersRegistry.h"

namespace gridlet::interaction {

/// Fills the registry when the game screen starts: the listed containers, then the provider's.
class DragAndDropService final : public engine::di::IStartable {
  public:
    DragAndDropService(std::vector<IDropContainer*> dropContainers,
                       IDropContainerProvider& dropContainerProvider,
                       DropContainersRegistry& dropContainersRegistry)
        : _dropContainers(std::move(dropContainers)),
          _dropContainersRegistry(dropContainersRegistry),
          _dropContainerProvider(dropContainerProvider) {}

    void Start() override {
        // Order matters: the registry keeps the order of registration and checks hovering in it. A
        // container in both lists keeps its earlier place, as repeats are ignored.
        _dropContainersRegistry.RegisterContainers(_dropContainers);
        // The provider is asked only now, not in the constructor, so its containers need not exist
        // before Start.
        _dropContainersRegistry.RegisterContainers(_dropContainerProvider.GetDropContainers());
    }

  private:
    std::vector<IDropContainer*> _dropContainers;
    DropContainersRegistry& _dropContainersRegistry;
    IDropContainerProvider& _dropContainerProvider;
};

}  // namespace gridlet::interaction
