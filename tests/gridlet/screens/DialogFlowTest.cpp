/*
 * Plays the assembled application by pressing its named buttons and letting simulated time pass,
 * then checks the traces the dialogs leave behind: events on the hub, calls recorded by the native
 * bridge, stored preferences and the objects under the Canvas. The recording bridge goes in before
 * the application starts, and a stored game has to be written before that start as well. Listening
 * to the hub begins after the stored game is running, so the journal holds only what the dialogs
 * cause. The last part replays a confirmed restart and destroys the application after a growing
 * number of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/native/Bridge.h"
#include "engine/native/RecordingBackend.h"
#include "gridlet/AppAssembly.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/interaction/ShapeComponent.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/platform/PluginClasses.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/RestartConfirmationDialog.h"
#include "gridlet/screens/SettingsDialog.h"
#include "gridlet/screens/UniversalGameScreen.h"

using namespace gridlet;
using common::InGameScreen;

namespace {

using Journal = std::vector<std::string>;

/// The dialogs in the whole application, reached through the buttons a player presses.
class DialogFlow : public fixtures::AppAssembly {
  protected:
    // Installed in the constructor, before a test can call Start(), so the calls made during
    // startup are recorded too.
    DialogFlow() { native = InstallRecordingBridge(); }
    /// The analytics events handed to the native logger, in order, of those named.
    Journal Analytics(const Journal& names) const {
        // Names outside the given list are dropped, so a test proves that an event was absent only
        // by listing it and then not finding it in the result.
        Journal seen;
        for (const auto& call : native->Calls()) {
            if (call.method == "LogEvent" && !call.arguments.empty()) {
                // std::get throws if the first argument is not a string, so LogEvent has to be
                // called with the event name first.
                const auto& name = std::get<std::string>(call.arguments[0]);
                if (std::find(names.begin(), names.end(), name) != names.end()) {
                    seen.push_back(name);
                }
            }
        }
        return seen;
    }
    /// "method(arguments)" of every call to the native interactor and the consent plugin.
    Journal NativeRequests() const {
        Journal seen;
        for (const auto& call : native->Calls()) {
            if (call.className != platform::REDIST_INTERACTOR_CLASS &&
                call.className != platform::CONSENT_PLUGIN_CLASS) {
                // Calls to other classes, whatever they are, are left out, so an expected list
                // names requests to these two only.
                continue;
            }
            std::string text = call.method + "(";
            for (const auto& argument : call.arguments) {
                text += std::visit(
                    [](const auto& v) {
                        // Every branch has to yield std::string, because std::visit needs one
                        // return type for all alternatives. The string case comes first as
                        // std::to_string does not take one, and bool has its own case since
                        // to_string would print 1 or 0.
                        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                            return v;
                        } else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>) {
                            return std::string(v ? "true" : "false");
                        } else {
                            return std::to_string(v);
                        }
                    },
                    argument);
                // The comma follows each argument, the last one included: true and "Settings" give
                // "OpenRatingDialog(true,Settings,)", while a call without arguments stays
                // "showConsent()".
                text += ",";
            }
            seen.push_back(text + ")");
        }
        return seen;
    }
    // Resolves from the container of the open game screen's own scope, looked up afresh on each
    // call. The game screen must be open, since the result of Open is dereferenced unchecked.
    gameplay::IScoreController& Score() {
        return Open<screens::UniversalGameScreen>()
            ->GetObject()
            .GetComponent<engine::di::LifetimeScope>()
            ->GetContainer()
            ->Resolve<gameplay::IScoreController>();
    }
    // Call it once the stored game is running; earlier, the start of that game would be in the
    // journal too. Screens are written as their enum numbers, so finishing on the screen with
    // value 5 becomes "finish 5".
    void Listen() {
        Events().GameSessionStart_Event.Subscribe(common::Callback<InGameScreen, bool>::Lambda(
            this, [this](InGameScreen where, bool isNew) {
                hub.push_back("start " + std::to_string(static_cast<int>(where)) +
                              (isNew ? " new" : " old"));
            }));
        Events().GameSessionFinish_Event.Subscribe(
            common::Callback<InGameScreen>::Lambda(this, [this](InGameScreen where) {
                hub.push_back("finish " + std::to_string(static_cast<int>(where)));
            }));
        Events().GameScreen_Show_Event.Subscribe(common::Callback<InGameScreen, bool>::Lambda(
            this, [this](InGameScreen where, bool isNew) {
                hub.push_back("show " + std::to_string(static_cast<int>(where)) +
                              (isNew ? " new" : " old"));
            }));
    }
    // Brings the application to a running game with score 42 and best score 50, the state the
    // pause tests begin from.
    void PlayAStoredGame() {
        // Stored before Start() so that the application finds it when Play is pressed. The 42 is
        // read back below as the score, and the 50 comes back as the best score in the restart
        // test.
        Store().SetString("GAME_SESSION_DATA_PREF", Record({"##......."}, {1, 2, 7}, -1, 42, 50));
        Start();
        Click("PlayButton");
        Seconds(1.5f);
        ASSERT_NE(Open<screens::UniversalGameScreen>(), nullptr);
        ASSERT_EQ(Score().Score().Value(), 42);
    }
    // Hub events as text in the order they were raised; empty until Listen() is called.
    Journal hub;
    // Points at the recording bridge set in the constructor; the fixture does not delete it.
    engine::native::RecordingBackend* native = nullptr;
};

TEST_F(DialogFlow, PauseRestartConfirmDealsAFreshGameAndForgetsTheStoredOne) {
    PlayAStoredGame();
    Listen();
    Click("PauseButton");
    // The slide-in has to finish first, so that the button rests where the next press looks for
    // it.
    Seconds(1.1f);
    ClickIn(Open<screens::PauseDialog>(), "RestartButton");
    Seconds(1.1f);
    ClickIn(Open<screens::RestartConfirmationDialog>(), "RestartButton");
    // The order matters: the old session is finished before the screen is announced as new, and
    // the new session starts last.
    EXPECT_EQ(hub, (Journal{"finish 5", "show 4 new", "start 5 new"}));
    // The cancel event is in the filter but not in the expected list, which shows that confirming
    // does not log a cancel as well.
    EXPECT_EQ(Analytics({"PauseDialogRestartClick", "PauseDialogRestartConfirm",
                         "PauseDialogRestartCancel"}),
              (Journal{"PauseDialogRestartClick", "PauseDialogRestartConfirm"}));
    // A restart clears the running score from 42 to 0 but keeps the best score of 50.
    EXPECT_EQ(Score().Score().Value(), 0);
    EXPECT_EQ(Score().BestScore().Value(), 50);
    EXPECT_EQ(Store().GetString("GAME_SESSION_DATA_PREF", "absent"), "");
    Seconds(1.5f);
    EXPECT_EQ(Open<screens::PauseDialog>(), nullptr);
    EXPECT_EQ(Open<screens::RestartConfirmationDialog>(), nullptr);
    // Open stops reporting a dialog as soon as it begins to close, so this search of the hierarchy
    // is what shows that the object is really gone.
    EXPECT_EQ(engine.GetScene().FindRoot("Canvas")->GetComponentInChildren<screens::PauseDialog>(),
              nullptr);
    // Shapes left over from the old panel would raise the count above three, and an unfinished
    // refill would leave it below.
    EXPECT_EQ(engine.GetScene()
                  .FindRoot("Canvas")
                  ->GetComponentsInChildren<interaction::ShapeComponent>()
                  .size(),
              3u)
        << "a full new panel";
}

TEST_F(DialogFlow, NoDragStartsUnderThePauseDialogAndNoSecondOneOpens) {
    PlayAStoredGame();
    Click("PauseButton");
    Click("PauseButton");  // lands on the first dialog's veil
    Seconds(1.1f);
    // Counted in the hierarchy, because Open returns a single pointer and could not reveal a
    // second dialog.
    EXPECT_EQ(engine.GetScene()
                  .FindRoot("Canvas")
                  ->GetComponentsInChildren<screens::PauseDialog>()
                  .size(),
              1u);
    auto* shape =
        engine.GetScene().FindRoot("Canvas")->GetComponentInChildren<interaction::ShapeComponent>();
    ASSERT_NE(shape, nullptr);
    // Copied before the press; the shape must be exactly here both during the attempted drag and
    // after the release.
    const engine::Vector3 start = shape->RectTransform().WorldPosition();
    auto& camera = engine.System<engine::ui::Camera>();
    auto& pointer = engine.System<engine::ui::EventSystem>();
    pointer.PointerDown(camera.WorldToScreen({start.x, start.y}));
    Frame();
    // Moves one unit up from the shape and then to (0, 1), with a frame after each so the move is
    // processed before the position is checked.
    for (engine::Vector2 p : {engine::Vector2{start.x, start.y + 1}, engine::Vector2{0, 1}}) {
        pointer.PointerMove(camera.WorldToScreen(p));
        Frame();
    }
    EXPECT_EQ(shape->RectTransform().WorldPosition(), start);
    pointer.PointerUp(camera.WorldToScreen({0, 1}));
    // Leaves time for any movement set off by the release to show itself.
    Seconds(0.5f);
    EXPECT_EQ(shape->RectTransform().WorldPosition(), start);
}

TEST_F(DialogFlow, PauseDuringTheGamesSlideOutOpensNothingOverTheMainScreen) {
    PlayAStoredGame();
    // Fetched before Home is pressed, because the test needs the leaving screen afterwards.
    auto* game = Open<screens::UniversalGameScreen>();
    Click("HomeButton");
    auto* bar = game->GetObject().GetComponentInChildren<screens::UniversalActionBarComponent>();
    ASSERT_NE(bar, nullptr);
    // Calls the handler directly, so neither a veil nor the button's position can stop the press;
    // the refusal has to come from the code behind the handler.
    bar->ButtonsObserver()->OnPause();  // as if pressed during the slide-out
    EXPECT_EQ(Open<screens::PauseDialog>(), nullptr);
    Seconds(1.5f);
    EXPECT_NE(Open<screens::MainScreen>(), nullptr);
}

TEST_F(DialogFlow, SettingsOverTheMainScreenKeepsPlayAwayAndStoresItsSwitches) {
    Start();
    Seconds(2.f);
    int shown = 0;
    Events().SettingsScreen_Show_Event.Subscribe(
        common::Callback<>::Lambda(this, [&shown] { ++shown; }));
    auto* main = Open<screens::MainScreen>();
    // Remembers the point, not the button, so the later presses go to whatever lies on top there.
    const engine::Vector2 play =
        main->GetObject().FindDeep("PlayButton")->Transform().WorldRect().center();
    Click("SettingsButton");
    EXPECT_EQ(shown, 1);
    Seconds(1.1f);
    auto* dialog = Open<screens::SettingsDialog>();
    ASSERT_NE(dialog, nullptr);
    ClickAt(play);  // under the dialog
    Seconds(0.5f);
    EXPECT_EQ(Open<screens::UniversalGameScreen>(), nullptr);

    auto& settings = Resolve<persistence::ISettingsData>();
    const bool wasOn = settings.SoundOnVariable().Value();
    ClickIn(dialog, "SoundEffectButton");
    EXPECT_EQ(settings.SoundOnVariable().Value(), !wasOn);
    // A second preferences object over the same store reads the value afresh, which shows that the
    // switch was written and not only changed in memory.
    EXPECT_EQ(persistence::SettingDataPreferences(Store()).SoundOnVariable().Value(), !wasOn);
    ClickIn(dialog, "CloseButton");
    Seconds(1.1f);
    EXPECT_EQ(Open<screens::SettingsDialog>(), nullptr);
    // The same point now opens the game, so the earlier press failed because of the dialog and not
    // because it missed the button.
    ClickAt(play);
    Seconds(0.2f);
    EXPECT_NE(Open<screens::UniversalGameScreen>(), nullptr);
}

TEST_F(DialogFlow, SettingsRowsReachTheNativeSideAndTheConsentRowFollowsThePlatform) {
    for (const bool consentOnUi : {true, false}) {
        SCOPED_TRACE(consentOnUi);
        // Set before the first start and changed for the second pass while the application runs,
        // so the dialog has to ask again each time it opens.
        native->SetBooleanResult(platform::CONSENT_PLUGIN_CLASS, "shouldShowOnUi", consentOnUi);
        // Only the first pass starts the application; the second goes on with the same one.
        if (scope == nullptr) {
            Start();
            Seconds(2.f);
        }
        // Drops the calls of the startup and of the previous pass, so the list below begins with
        // the question asked when the dialog opens.
        native->ClearCalls();
        Click("SettingsButton");
        Seconds(1.1f);
        auto* dialog = Open<screens::SettingsDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetObject().FindDeep("ConsentItem")->ActiveInHierarchy(), consentOnUi);
        ClickIn(dialog, "RateUsButton");
        ClickIn(dialog, "FeedbackButton");
        ClickIn(dialog, "ConsentButton");  // hidden: the press lands on the veil
        EXPECT_EQ(NativeRequests(),
                  (consentOnUi ? Journal{"shouldShowOnUi()", "OpenRatingDialog(true,Settings,)",
                                         "OpenFeedback()", "showConsent()"}
                               : Journal{"shouldShowOnUi()", "OpenRatingDialog(true,Settings,)",
                                         "OpenFeedback()"}));
        ClickIn(dialog, "CloseButton");
        Seconds(1.1f);
    }
}

}  // namespace

namespace {

// The whole application left (torn down, as a quit does) at one frame of a confirmed
// restart: the confirmation sliding out, the panel's refill on its way.
struct QuitDuringRestart : DialogFlow {
    // TestBody is pure virtual in the test base class; this empty one lets the fixture be created
    // as a plain object inside another test.
    void TestBody() override {}
    void Run(int frame) {
        PlayAStoredGame();
        Click("PauseButton");
        Seconds(1.1f);
        ClickIn(Open<screens::PauseDialog>(), "RestartButton");
        Seconds(1.1f);
        ClickIn(Open<screens::RestartConfirmationDialog>(), "RestartButton");
        // With frame 0 the run ends straight after the confirming press; the teardown follows when
        // the caller's object goes out of scope.
        for (int f = 0; f < frame; ++f) {
            Frame();
        }
    }
};

}  // namespace

// Runs 22 times, at frames 0, 3 and so on up to 63, each with a new application destroyed at the
// end of its pass. Nothing is asserted about the result: the point is that the teardown completes.
TEST(DialogFlowWorstMoment, QuitAtEveryThirdFrameOfAConfirmedRestart) {
    for (int frame = 0; frame < 66; frame += 3) {
        QuitDuringRestart scenario;
        scenario.Run(frame);
        // A failed ASSERT only leaves the function it stands in, so the loop has to look for one
        // and stop by itself.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}
