/*
 * Sets up the pause, settings and restart dialogs for tests without the rest of the application.
 * The fixture registers recording or in-memory services in an application scope, installs the
 * dialog templates and opens a plain screen below them. Clicks start as world positions, become
 * pixels through the camera and go through the event system, so a dialog that lets a press through
 * shows up in `pressesUnder`. Tests read the outcome from the shared fakes, the screen service and
 * that counter.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/di/ApplicationScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "gridlet/analytics/ILoggingService.h"
#include "gridlet/audio/AudionType.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/content/DialogTemplates.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/platform/IConsent.h"
#include "gridlet/platform/NativeBridge.h"
#include "gridlet/screens/ScreenService.h"

namespace gridlet::fixtures {

/// Every analytics event name, in order.
class RecordingLogging final : public analytics::ILoggingService {
  public:
    // All four overloads keep the name and drop the parameters, so a test can compare the order of
    // events but not their values.
    void Log(const std::string& eventName, const std::string&, const std::string&) override {
        events.push_back(eventName);
    }
    void Log(const std::string& eventName, const std::string&, const std::string&,
             const std::string&, const std::string&) override {
        events.push_back(eventName);
    }
    void Log(const std::string& eventName, const std::string&, const std::string&,
             const std::string&, const std::string&, const std::string&,
             const std::string&) override {
        events.push_back(eventName);
    }
    void Log(const std::string& eventName) override { events.push_back(eventName); }
    // Errors are left out of `events`, so they cannot disturb a comparison of event names.
    void LogError(const std::string&, const std::string&) override {}
    std::vector<std::string> events;
};

class FakeConsent final : public platform::IConsent {
  public:
    // Returns a flag that a test can change before it opens a dialog, to cover both answers.
    bool ShouldShowOnUi() override { return showOnUi; }
    void ShowDialog() override { ++dialogsShown; }
    void RequestConsent() override {}
    bool showOnUi = true;
    int dialogsShown = 0;
};

class MemorySettings final : public persistence::ISettingsData {
  public:
    void SetIsSoundOn(bool isOn) override { sound.SetValue(isOn); }
    void SetIsMusicOn(bool isOn) override { music.SetValue(isOn); }
    common::IVariable<bool>& SoundOnVariable() override { return sound; }
    common::IVariable<bool>& MusicOnVariable() override { return music; }
    // The real variable type is used, so a dialog that subscribes is told of changes just as it
    // would be by the stored settings. Both start switched on.
    common::Variable<bool> sound{true};
    common::Variable<bool> music{true};
};

class SilentAudio final : public audio::IAudioManager {
  public:
    void Play(audio::AudionType, float) override {}
};

/// What lies under a dialog: a screen that is one big button.
class UnderScreen final : public screens::ScreenView {};

/// The three dialogs on a screen service of their own, over a screen that counts the presses
/// that reach it, driven through the real event system at 1080 × 1920 pixels.
class DialogAssembly : public ::testing::Test {
  protected:
    DialogAssembly() {
        engine.GetLog().SetEchoToStderr(false);
        engine.System<engine::ui::Camera>().SetWindowPixels(1080, 1920);
        engine::scene::SceneObject* canvas = engine.GetScene().CreateObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        engine::scene::SceneObject* screensNode = canvas->CreateChild("Screens");
        screensNode->Transform().Stretch();
        // The container gets the same shared objects that the fixture holds, so a test can change
        // a setting or read a log entry without resolving anything.
        app = std::make_unique<engine::di::ApplicationScope>(
            engine, [this](engine::di::ContainerBuilder& b) {
                b.Register<screens::ScreenService, engine::di::Resolver&>(
                    engine::di::Lifetime::Singleton);
                b.RegisterInstance(settings).As<persistence::ISettingsData>();
                b.RegisterInstance(logging).As<analytics::ILoggingService>();
                b.RegisterInstance(consent).As<platform::IConsent>();
                b.RegisterInstance(std::make_shared<platform::NativeBridge>()).AsSelf();
                b.RegisterInstance(events).AsSelf();
                b.RegisterInstance(std::make_shared<SilentAudio>()).As<audio::IAudioManager>();
            });
        // Has to come before CreateScreen(), which needs the installed templates and the node that
        // new screens are placed under.
        Screens().Install({{UnderTemplate()},
                           {content::PauseDialogTemplate()},
                           {content::SettingsDialogTemplate()},
                           {content::RestartConfirmationDialogTemplate()}},
                          screensNode);
        under = Screens().CreateScreen<UnderScreen>(true);
        // Counts presses that get past whatever lies on top. A test that expects a dialog to block
        // input checks that the number has not changed.
        under->GetObject().GetComponentInChildren<engine::ui::Button>()->OnClick().AddListener(
            [this] { ++pressesUnder; });
        Frame();
    }

    static engine::scene::Template UnderTemplate() {
        return engine::scene::Template::Make<UnderScreen>(
            "UnderScreen", [](engine::scene::SceneObject& root) {
                root.Transform().Stretch();
                engine::scene::SceneObject* button = root.CreateChild("UnderButton");
                // Root and button are both stretched, so the button covers the whole canvas and a
                // press that no dialog takes lands on it wherever it falls.
                button->Transform().Stretch();
                button->AddComponent<engine::ui::Image>();
                button->AddComponent<engine::ui::Button>();
                root.AddComponent<UnderScreen>();
            });
    }

    screens::ScreenService& Screens() {
        return app->GetContainer().Resolve<screens::ScreenService>();
    }
    template <class T>
    T* Open() {
        // Null when no screen of this class is open, which includes one that is still closing; use
        // Alive() to count those as well.
        return Screens().GetScreenFromOpened<T>();
    }
    /// Every dialog of class T in the scene, open or closing.
    template <class T>
    int Alive() {
        return static_cast<int>(
            engine.GetScene().FindRoot("Canvas")->GetComponentsInChildren<T>().size());
    }

    void Frame() { engine.Step(1.f / 60.f); }
    void Seconds(float s) {
        // Rounds to the nearest frame at 60 per second: 0.5 s gives 30 frames.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) {
            Frame();
        }
    }

    /// Half a click: down in this frame, up in the next.
    void Down(engine::Vector2 world) {
        engine.System<engine::ui::EventSystem>().PointerDown(Pixels(world));
        Frame();
    }
    void Up(engine::Vector2 world) {
        engine.System<engine::ui::EventSystem>().PointerUp(Pixels(world));
        Frame();
    }
    void ClickAt(engine::Vector2 world) {
        Down(world);
        Up(world);
    }
    /// Presses the named button of `screen` where it is drawn now.
    void Click(const screens::ScreenView* screen, const std::string& buttonName) {
        // A failed ASSERT leaves this helper but not the calling test, which carries on without
        // the click having been made.
        ASSERT_NE(screen, nullptr) << buttonName;
        // The position is looked up at the moment of the click, so a dialog still sliding in is
        // hit where it is now and not where it will come to rest.
        ClickAt(Where(*screen, buttonName));
    }
    engine::Vector2 Where(const screens::ScreenView& screen, const std::string& name) {
        engine::scene::SceneObject* object = screen.GetObject().FindDeep(name);
        // EXPECT is needed here, because ASSERT cannot be used in a function that returns a value.
        // A missing object is reported, and a default position is returned so the test can go on.
        EXPECT_NE(object, nullptr) << name;
        return object ? object->Transform().WorldRect().center() : engine::Vector2{};
    }
    engine::Vector2 Pixels(engine::Vector2 world) {
        return engine.System<engine::ui::Camera>().WorldToScreen(world);
    }

    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    std::shared_ptr<RecordingLogging> logging = std::make_shared<RecordingLogging>();
    std::shared_ptr<FakeConsent> consent = std::make_shared<FakeConsent>();
    std::shared_ptr<common::GamesEventsHolder> events =
        std::make_shared<common::GamesEventsHolder>();
    engine::core::Engine engine;
    // Declared after `engine`, and therefore destroyed before it: the scope was built on the
    // engine and must not outlive it.
    std::unique_ptr<engine::di::ApplicationScope> app;
    // Not owned here: the screen lives in the scene, so the pointer is good only while that screen
    // exists.
    UnderScreen* under = nullptr;
    int pressesUnder = 0;
};

}  // namespace gridlet::fixtures
