#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "gridlet/screens/ScreenProvider.h"

namespace gridlet::content {

/// Colours of the theme's text and buttons.
inline constexpr const char* kInkHex = "#5b4a3a";
inline constexpr const char* kGreenHex = "#6fae55";
inline constexpr const char* kGreenEdgeHex = "#4f8a3c";
inline constexpr const char* kWoodHex = "#c9a66b";
inline constexpr const char* kWoodEdgeHex = "#a7834c";

/// The top bar of the game screen: home, the two scores, pause.
engine::scene::Template ActionBarTemplate();
/// The game screen with its scope; its pieces come from the three piece templates.
engine::scene::Template GameScreenTemplate();
/// Play, settings and the logo.
engine::scene::Template MainScreenTemplate();
/// Every screen the application creates, for the screen provider.
std::vector<screens::ScreenTemplate> ScreenTemplates();

/// The start scene under `canvas`: background and leaves, the node screens go under, the
/// splash veil. Returns the screens' node.
engine::scene::SceneObject* BuildStartScene(engine::scene::SceneObject& canvas);

}  // namespace gridlet::content
