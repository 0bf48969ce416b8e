#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace engine::app {

/// The scene as JSON: `{"frame": N, "time": T, "objects": [...]}` with one entry per scene
/// object in hierarchy order (inactive ones included): "path" (names from the top-level object
/// joined by "/"), "name", "active" (in hierarchy), "components" (class names), "rect" (its
/// world rectangle [xMin, yMin, xMax, yMax]) and, for text labels, "text".
nlohmann::ordered_json DumpScene(core::Engine& engine);

/// Writes `DumpScene` to a file (parent directories made); throws std::runtime_error naming the
/// file when it cannot be written.
void WriteSceneDump(core::Engine& engine, const std::filesystem::path& file);

}  // namespace engine::app
