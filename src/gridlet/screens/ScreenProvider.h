#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/Weak.h"

namespace gridlet::screens {

/// One screen template as the ScreenService sees it.
struct ScreenTemplate {
    /// Made with Template::Make<TScreen>: its root carries the screen's ScreenView.
    engine::scene::Template Prefab;
    /// Set when the template's root or an object below it carries its own LifetimeScope (the
    /// game screen). Such a screen is copied plainly and its scope supplies its collaborators;
    /// every other screen is copied through the application's resolver. A template cannot be
    /// searched without building it, so the template's author says so here.
    bool CarriesScope = false;
};

/// Sits in the start scene and holds what the scene sets up for the screens: one template per
/// screen class, and the node every screen is created under.
class ScreenProvider : public engine::scene::Component {
  public:
    ScreenProvider(std::vector<ScreenTemplate> screenView, engine::scene::SceneObject* container);

    const std::vector<ScreenTemplate>& GetRegisteredScreens() const { return _screenView; }
    /// Null once the node has been destroyed.
    engine::scene::SceneObject* GetContainer() const { return _container.Get(); }

  private:
    std::vector<ScreenTemplate> _screenView;
    engine::scene::Weak<engine::scene::SceneObject> _container;
};

}  // namespace gridlet::screens
