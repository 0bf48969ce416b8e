#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/di/LifetimeScope.h"
#include "engine/native/Bridge.h"
#include "engine/native/RecordingBackend.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "fixtures/TempDataDirectory.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/persistence/PreferenceKeys.h"
#include "gridlet/screens/CompositionRoot.h"
#include "gridlet/screens/ScreenService.h"
#include "gridlet/screens/Startup.h"

namespace gridlet::fixtures {

/// The whole application as the game binary builds it, headless, on a fresh data directory,
/// driven through the real event system. One pixel per layout unit.
class AppAssembly : public ::testing::Test {
  protected:
    AppAssembly() {
        engine.GetLog().SetEchoToStderr(false);
        engine.System<engine::audio::AudioDevice>().SetSilent(true);
        engine.Seed(11);
        engine.System<engine::ui::Camera>().SetWindowPixels(1080, 1920);
        engine.SetSystem(
            std::make_shared<engine::storage::PreferenceStore>(data.Path(), engine.GetLog()));
        // A player who has seen the first-game hint: its dimming would take the tests' presses.
        // Tests of the hint clear the flag.
        Store().SetInt(persistence::INITIAL_TUTORIAL_SHOWN_PREFS, 1);
    }

    /// Puts the native bridge on a back end that keeps every call, before Start.
    engine::native::RecordingBackend* InstallRecordingBridge() {
        auto owned = std::make_unique<engine::native::RecordingBackend>();
        engine::native::RecordingBackend* recording = owned.get();
        engine.SetSystem(std::make_shared<engine::native::Bridge>(std::move(owned)));
        return recording;
    }

    engine::storage::PreferenceStore& Store() {
        return *engine.FindSystem<engine::storage::PreferenceStore>();
    }

    /// Builds the start scene and runs the first frame (the main screen opens).
    void Start() {
        screens::BuildApplication(engine, data.Path());
        scope = engine.GetScene().FindRoot("Canvas")->GetComponent<engine::di::LifetimeScope>();
        Frame();
    }
    template <class T>
    T& Resolve() {
        return scope->GetContainer()->Resolve<T>();
    }
    screens::ScreenService& Screens() { return Resolve<screens::ScreenService>(); }
    common::GamesEventsHolder& Events() { return Resolve<common::GamesEventsHolder>(); }

    void Frame() { engine.Step(1.f / 60.f); }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60) + 1; ++i) {
            Frame();
        }
    }

    /// The oldest open screen that is a T, or null.
    template <class T>
    T* Open() {
        return Screens().GetScreenFromOpened<T>();
    }
    /// Presses and releases at a world position, a frame each.
    void ClickAt(engine::Vector2 world) {
        const engine::Vector2 pixels = engine.System<engine::ui::Camera>().WorldToScreen(world);
        engine.System<engine::ui::EventSystem>().PointerDown(pixels);
        Frame();
        engine.System<engine::ui::EventSystem>().PointerUp(pixels);
        Frame();
    }
    /// Presses the named button below `root` where it is drawn now.
    void ClickIn(const engine::scene::SceneObject& root, const std::string& buttonName) {
        engine::scene::SceneObject* button = root.FindDeep(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        ClickAt(button->Transform().WorldRect().center());
    }
    void ClickIn(const screens::ScreenView* screen, const std::string& buttonName) {
        ASSERT_NE(screen, nullptr) << buttonName;
        ClickIn(screen->GetObject(), buttonName);
    }
    /// Presses and releases the named button of the current screens.
    void Click(const std::string& buttonName) {
        ClickIn(*engine.GetScene().FindRoot("Canvas"), buttonName);
    }

    /// A saved record with the given board picture ('#' filled), panel ids, held id and scores.
    static std::string Record(const std::vector<std::string>& picture,
                              const std::vector<int>& panel, int held, int score, int best) {
        std::string cells;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const bool filled = r < static_cast<int>(picture.size()) && picture[r][c] == '#';
                cells += std::string(cells.empty() ? "" : ",") + (filled ? "0" : "-1");
            }
        }
        std::string ids;
        for (int id : panel) {
            ids += std::string(ids.empty() ? "" : ",") + std::to_string(id);
        }
        return "{\"BoardCells\":[" + cells + "],\"ShapesPanelIds\":[" + ids +
               "],\"HolderShape\":" + std::to_string(held) + ",\"Score\":" + std::to_string(score) +
               ",\"BestScore\":" + std::to_string(best) + "}";
    }

    TempDataDirectory data;
    engine::core::Engine engine;
    engine::di::LifetimeScope* scope = nullptr;
};

}  // namespace gridlet::fixtures
