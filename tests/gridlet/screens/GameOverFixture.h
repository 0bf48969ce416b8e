/*
 * Builds the world the game-over tests run in: an engine, a scope with the screen service and the
 * event hub, a canvas, and a container that the screens are created in. The constructor keeps a
 * fixed order, because Install takes the container and the log must be subscribed before a test
 * opens anything. Tests open a screen with Open, advance time with Seconds, press buttons by
 * object name and compare the log, which holds announcements as text in the order they were made.
 * Derived fixtures share the same engine, hub and log.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/di/ApplicationScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "gridlet/audio/AudioTestDoubles.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/GameOverTemplates.h"
#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/ScreenService.h"

namespace gridlet::fixtures {

/// A headless engine with the application scope's screen service and event hub, the game-over
/// templates installed, and a log of every hub announcement the game-over screens make.
class GameOverFixture : public ::testing::Test {
  protected:
    using Log = std::vector<std::string>;

    GameOverFixture() {
        engine.GetLog().SetEchoToStderr(false);
        app = std::make_unique<engine::di::ApplicationScope>(
            engine, [](engine::di::ContainerBuilder& b) {
                b.Register<screens::ScreenService, engine::di::Resolver&>(
                    engine::di::Lifetime::Singleton);
                // One shared hub: the pointer resolved below and the hub the screens announce to
                // must be the same object, or the log would stay empty.
                b.Register<common::GamesEventsHolder>(engine::di::Lifetime::Singleton);
                // The screens' buttons click through the application's audio manager.
                b.RegisterInstance(std::make_shared<audio_test::RecordingAudioManager>())
                    .As<audio::IAudioManager>();
            });
        screens = &app->GetContainer().Resolve<screens::ScreenService>();
        events = &app->GetContainer().Resolve<common::GamesEventsHolder>();
        canvas = engine.GetScene().CreateObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        container = content::build::Fill(*canvas, "Screens");
        screens->Install(
            {{content::GameOverScreenTemplate()}, {content::NoMoreMovesAlertTemplate()}},
            container);
        RecordAnnouncements();
    }

    // Creates the screen and initialises it at once, so a test gets it with its content chosen and
    // its opening animation pending. Empty actions are allowed.
    screens::GameOverScreen* Open(int score, int bestScore, std::function<void()> onHome = {},
                                  std::function<void()> onRestart = {}) {
        auto* screen = screens->CreateScreen<screens::GameOverScreen>(true);
        screen->Init(common::GameOverScreenConfig(score, bestScore, std::move(onHome),
                                                  std::move(onRestart)));
        return screen;
    }

    /// Frames of 1/20 s until `seconds` have passed.
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame, where plain truncation could lose one: 1.0f -
        // 0.85f is slightly under 0.15, so times 20 it gives 2.9999995, which must count as 3
        // frames, not 2. Less than half a frame runs no step at all.
        for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5f); ++i) {
            engine.Step(0.05f);
        }
    }

  public:
    // Looks the object up by name below the screen and gives null when there is no such object, so
    // a test can also check for absence.
    template <class T = engine::scene::RectTransform>
    static T* Part(const screens::ScreenView* screen, const std::string& name) {
        engine::scene::SceneObject* object = screen->GetObject().FindDeep(name);
        return object == nullptr ? nullptr : object->GetComponent<T>();
    }
    // Dereferences the part unchecked, so the name must exist on the screen.
    static float LocalY(const screens::ScreenView* screen, const std::string& name) {
        return Part(screen, name)->LocalPosition().y;
    }
    // Invokes the click handlers directly, without pointer input, so whatever they do
    // synchronously is done when this returns. The button must exist.
    static void Press(const screens::ScreenView* screen, const std::string& button) {
        Part<engine::ui::Button>(screen, button)->OnClick().Invoke();
    }

    static std::string Name(common::InGameScreen placement) {
        switch (placement) {
            case common::InGameScreen::GameOver:
                return "GameOver";
            case common::InGameScreen::GameOverNewRecord:
                return "NewRecord";
            default:
                // A placement the tests don't expect is logged as its number, so it shows up in a
                // failed comparison.
                return std::to_string(static_cast<int>(placement));
        }
    }

  protected:
    bool LoggedException() {
        for (const auto& entry : engine.GetLog().Recent()) {
            if (entry.type == engine::core::LogType::Exception) {
                return true;
            }
        }
        return false;
    }

    Log log;  // outlives the engine, whose teardown destroys the screens
    engine::core::Engine engine;
    // Declared after the engine, so it is destroyed first, while the engine it was built on still
    // exists.
    std::unique_ptr<engine::di::ApplicationScope> app;
    screens::ScreenService* screens = nullptr;
    common::GamesEventsHolder* events = nullptr;
    engine::scene::SceneObject* canvas = nullptr;
    engine::scene::SceneObject* container = nullptr;

  private:
    // The handlers capture this and write to the log, which is why the log has to outlive whatever
    // may still announce during teardown.
    void RecordAnnouncements() {
        using common::Callback;
        // The leading space belongs to the flag, so entries read "restart pressed true".
        auto flag = [](bool value) { return std::string(value ? " true" : " false"); };
        events->GameOverScreen_RestartButton_Pressed.Subscribe(Callback<bool>::Lambda(
            this, [this, flag](bool best) { log.push_back("restart pressed" + flag(best)); }));
        events->GameOverScreen_HomeButton_Pressed.Subscribe(Callback<bool>::Lambda(
            this, [this, flag](bool best) { log.push_back("home pressed" + flag(best)); }));
        events->GameScreen_Show_Event.Subscribe(Callback<common::InGameScreen, bool>::Lambda(
            this, [this, flag](common::InGameScreen from, bool isNew) {
                log.push_back("game screen shown " + Name(from) + flag(isNew));
            }));
        events->MainScreen_Show_Event.Subscribe(
            Callback<common::InGameScreen>::Lambda(this, [this](common::InGameScreen from) {
                log.push_back("main screen shown " + Name(from));
            }));
    }
};

}  // namespace gridlet::fixtures
