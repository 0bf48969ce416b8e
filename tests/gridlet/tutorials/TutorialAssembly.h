/*
 * Builds a game screen with both tutorials registered and gives tests the means to watch them.
 * AssembleTutorials comes first: it stores the first-game flag, adds the tutorial parts while the
 * container is being built, then resolves the services and counts their show events. Overlays are
 * looked up in the screen's hierarchy at each call and not cached, so the result follows the hint
 * as it appears and closes. Task and log helpers let a test check that a hint ended without
 * leaving work or errors behind. After DestroyScreen the stored pointers into the screen and its
 * scope must not be used.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/async/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "fixtures/GameplayAssembly.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/content/TutorialTemplates.h"
#include "gridlet/gameplay/GameStatusConditionNotifier.h"
#include "gridlet/persistence/GlobalGameSettings.h"
#include "gridlet/screens/UniversalGameScreen.h"
#include "gridlet/tutorials/IntroductionTutorial.h"
#include "gridlet/tutorials/ShapeHolderTutorial.h"
#include "gridlet/tutorials/TutorialRegistrations.h"

namespace gridlet::fixtures {

/// The gameplay assembly with the game screen's tutorials, their overlay template, a tutorial
/// container over everything and a stand-in Home button (under the dimming when a hint shows).
class TutorialAssembly : public GameplayAssembly {
  protected:
    /// `shown`: the first-game flag as stored before the game screen opens.
    void AssembleTutorials(bool shown) {
        // Must come before Assemble, because the first-game hint decides by the stored flag
        // whether to show.
        InstallPreferenceStore().SetInt(persistence::INITIAL_TUTORIAL_SHOWN_PREFS, shown ? 1 : 0);
        Assemble([this](engine::di::ContainerBuilder& b) {
            RegisterTurnPipeline(b);
            // The button is added before the tutorial container, so the container is the later
            // sibling and lies over it.
            home = content::build::AddButton(*screen, "HomeButton", {150, 150}, {-430, 800},
                                             content::art::RoundButton("b", "#c9a66b", "#8a6a3a"));
            home->OnClick().AddListener([this] { ++homeClicks; });
            auto* container = content::build::Fill(*screen, "TutorialContainer");
            // Holds the only template the tutorials get here, so an overlay can be created from
            // nothing else.
            auto* prefabs = screen->AddComponent<screens::GamePlayPrefabProvider>(
                std::vector<engine::scene::Template>{content::TutorialOverlayTemplate()});
            auto* containers =
                screen->AddComponent<screens::GamePlayContainerProvider>(&container->Transform());
            // Registered under the interface, so whoever asks for a component provider receives
            // this one; the container provider below is asked for by its own type.
            b.RegisterComponent(prefabs).As<common::IComponentProvider<engine::scene::Component>>();
            b.RegisterComponent(containers).AsSelf();
            tutorials::BuildTutorial(b);
        });
        // Resolving works only once Assemble has built the container. The pointers do not own the
        // services, whose lifetime is that of the scope.
        introduction = &Resolve<tutorials::IntroductionTutorialService>();
        holderTutorial = &Resolve<tutorials::ShapeHolderTutorial>();
        notifier = &Resolve<gameplay::GameStatusConditionNotifier>();
        // Subscribed within the hint's 1 s wait, so the first showing is counted.
        introduction->OnTutorialShow.Subscribe(
            common::Callback<>::Lambda(this, [this] { ++introShows; }));
        holderTutorial->OnTutorialShow.Subscribe(
            common::Callback<>::Lambda(this, [this] { ++holderShows; }));
    }

    /// The overlays under the tutorial container, destroyed ones left out.
    std::vector<tutorials::TutorialOverlayComponent*> Overlays() {
        std::vector<tutorials::TutorialOverlayComponent*> overlays;
        for (auto* overlay :
             screen->GetComponentsInChildren<tutorials::TutorialOverlayComponent>(true)) {
            // Destruction takes effect at the end of the frame, so a closing overlay is still
            // found in the hierarchy until then.
            if (!overlay->GetObject().IsDestroyRequested()) {
                overlays.push_back(overlay);
            }
        }
        return overlays;
    }
    tutorials::TutorialOverlayComponent* Overlay() {
        auto overlays = Overlays();
        // Null means that no hint is showing. Tests that must rule out a second overlay check
        // Overlays().size() instead.
        return overlays.empty() ? nullptr : overlays.front();
    }
    static engine::ui::Canvas* CanvasOf(engine::scene::Component& element) {
        // Null when the element has no Canvas of its own, which is how tests see that a hint's
        // temporary Canvas was removed.
        return element.GetObject().GetComponent<engine::ui::Canvas>();
    }
    static engine::Vector3 Position(const engine::scene::RectTransform& t) {
        return t.WorldPosition();
    }

    /// Press and release on the button's face, as a player would.
    void ClickHome() {
        // Read once, so press and release hit the same point. Whether the click counts depends on
        // what lies over the button at that moment.
        const engine::Vector2 at = World(home->Transform());
        Down(at);
        Up(at);
    }
    /// Leaves the game screen: its scope ends with it at the end of the frame.
    void DestroyScreen() {
        engine.GetScene().Destroy(screen);
        // Without this frame the screen would only be marked for destruction and its scope would
        // still be alive.
        Frame();
    }
    // Background tasks that nobody awaits, such as a hint's loop. Compare with a count taken
    // earlier if the game has tasks of its own.
    std::size_t ForgottenTasks() { return engine::async::CurrentScheduler().ForgottenTasks(); }
    std::vector<std::string> Failures() {
        std::vector<std::string> failures;
        for (const auto& entry : engine.GetLog().Recent()) {
            // Only errors and exceptions count as failures. Messages are returned and not just
            // counted, so a failing test can print them.
            if (entry.type == engine::core::LogType::Exception ||
                entry.type == engine::core::LogType::Error) {
                failures.push_back(entry.message);
            }
        }
        return failures;
    }

    // The scene owns the button and the scope owns the services; these pointers stay null until
    // AssembleTutorials has run.
    engine::ui::Button* home = nullptr;
    int homeClicks = 0;
    int introShows = 0;
    int holderShows = 0;
    tutorials::IntroductionTutorialService* introduction = nullptr;
    tutorials::ShapeHolderTutorial* holderTutorial = nullptr;
    gameplay::GameStatusConditionNotifier* notifier = nullptr;
};

}  // namespace gridlet::fixtures
