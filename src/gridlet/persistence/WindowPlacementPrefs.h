#pragma once

#include <optional>

#include "engine/app/WindowPlacement.h"

namespace engine::app {
class Application;
}
namespace engine::storage {
class PreferenceStore;
}

namespace gridlet::persistence {

/// The placement the last windowed run saved; nullopt when none did. Values of the wrong type
/// read as missing ones: a missing position puts the window off every display (so it is
/// centred), a missing size is no size (so the default stands in).
std::optional<engine::app::WindowPlacement> LoadWindowPlacement(
    engine::storage::PreferenceStore& store);
/// Writes the values that differ from `previous` (all of them without one).
void SaveWindowPlacement(engine::storage::PreferenceStore& store,
                         const engine::app::WindowPlacement& placement,
                         const std::optional<engine::app::WindowPlacement>& previous);

/// Puts the application's window where the last run left it and keeps every change in the
/// engine's preference store (installed first), between Open and Run.
void RememberWindowPlacement(engine::app::Application& application);

}  // namespace gridlet::persistence
