/*
 * Keeps the window's position, size and mode in six integer preferences. RememberWindowPlacement
 * ties the parts together: it restores what LoadWindowPlacement finds, then registers a callback
 * that passes each change to SaveWindowPlacement. The callback carries the last written placement
 * along, so that later saves touch only the values that changed.
 */
#include "gridlet/persistence/WindowPlacementPrefs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/storage/PreferenceStore.h"
#include "gridlet/persistence/PreferenceKeys.h"

namespace gridlet::persistence {

namespace {

// Marks a missing coordinate. Zero would not do, as it is an ordinary position on a display.
constexpr std::int32_t kNowhere = std::numeric_limits<std::int32_t>::min();

}  // namespace

std::optional<engine::app::WindowPlacement> LoadWindowPlacement(
    engine::storage::PreferenceStore& store) {
    // Only the absence of all six keys counts as nothing saved. With a single key present a
    // placement is returned, and the other values take the defaults below.
    if (!store.HasKey(WINDOW_WIDTH_PREFS) && !store.HasKey(WINDOW_HEIGHT_PREFS) &&
        !store.HasKey(WINDOW_X_PREFS) && !store.HasKey(WINDOW_Y_PREFS) &&
        !store.HasKey(WINDOW_FULLSCREEN_PREFS) && !store.HasKey(WINDOW_MAXIMIZED_PREFS)) {
        return std::nullopt;
    }
    engine::app::WindowPlacement placement;
    placement.rect.x = store.GetInt(WINDOW_X_PREFS, kNowhere);
    placement.rect.y = store.GetInt(WINDOW_Y_PREFS, kNowhere);
    placement.rect.width = store.GetInt(WINDOW_WIDTH_PREFS, 0);
    placement.rect.height = store.GetInt(WINDOW_HEIGHT_PREFS, 0);
    placement.fullscreen = store.GetInt(WINDOW_FULLSCREEN_PREFS, 0) == 1;
    placement.maximized = store.GetInt(WINDOW_MAXIMIZED_PREFS, 0) == 1;
    return placement;
}

void SaveWindowPlacement(engine::storage::PreferenceStore& store,
                         const engine::app::WindowPlacement& placement,
                         const std::optional<engine::app::WindowPlacement>& previous) {
    // The order must match the array built by the lambda below, because the two are paired by
    // index.
    static constexpr const char* keys[] = {WINDOW_X_PREFS,          WINDOW_Y_PREFS,
                                           WINDOW_WIDTH_PREFS,      WINDOW_HEIGHT_PREFS,
                                           WINDOW_FULLSCREEN_PREFS, WINDOW_MAXIMIZED_PREFS};
    auto values = [](const engine::app::WindowPlacement& p) {
        return std::array<std::int32_t, 6>{
            p.rect.x,           p.rect.y, p.rect.width, p.rect.height, p.fullscreen ? 1 : 0,
            p.maximized ? 1 : 0};
    };
    const auto now = values(placement);
    // The zeros are only a placeholder: without a previous placement the loop never looks at them
    // and writes every value.
    const auto before = previous ? values(*previous) : std::array<std::int32_t, 6>{};
    // Each write is a synced transaction: a move writes two values, not six.
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Moving a window from (100, 50) to (120, 60) differs at indexes 0 and 1 only, so just the
        // two position keys are written.
        if (!previous || before[i] != now[i]) {
            store.SetInt(keys[i], now[i]);
        }
    }
}

void RememberWindowPlacement(engine::app::Application& application) {
    engine::core::Engine& engine = application.GetEngine();
    auto* store = engine.FindSystem<engine::storage::PreferenceStore>();
    if (store == nullptr) {
        throw std::logic_error(
            "The preference store must be installed before the window placement is restored.");
    }
    if (const std::optional<engine::app::WindowPlacement> saved = LoadWindowPlacement(*store)) {
        application.RestoreWindowPlacement(*saved);
    }
    // The engine, and so its store, lives as long as the application that calls this. The
    // first save writes every value, over any that could not be read.
    application.OnWindowPlacementChanged(
        [&engine, written = std::optional<engine::app::WindowPlacement>()](
            const engine::app::WindowPlacement& placement) mutable {
            // The store is looked up again on each change, and without one the save is skipped and
            // `written` stays as it was.
            if (auto* prefs = engine.FindSystem<engine::storage::PreferenceStore>()) {
                SaveWindowPlacement(*prefs, placement, written);
                // Updated only after the save returns, so if a write throws, the next change is
                // still compared with the last fully saved placement.
                written = placement;
            }
        });
}

}  // namespace gridlet::persistence
