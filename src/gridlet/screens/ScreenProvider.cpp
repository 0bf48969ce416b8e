/*
 * Takes over the template list by move and keeps the container only by a weak handle, without
 * owning it.
 */
#include "gridlet/screens/ScreenProvider.h"

#include <utility>

#include "engine/scene/SceneObject.h"

namespace gridlet::screens {

ScreenProvider::ScreenProvider(std::vector<ScreenTemplate> screenView,
                               engine::scene::SceneObject* container)
    : _screenView(std::move(screenView)), _container(container) {}

}  // namespace gridlet::screens
