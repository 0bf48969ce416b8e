/*
 * Plays through the assembled application and checks what reaches the platform layer: service
 * resolution, rating requests, error reports and banner calls. Most tests put a recording bridge
 * in place before the application starts, then move it along by frames, seconds and button clicks
 * and read the calls made so far. One fixture keeps the desktop plugins and reads the analytics
 * log from disk instead. Time is simulated, so delays are tested by stopping just short of them
 * and then stepping past.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/FramePacing.h"
#include "engine/app/Input.h"
#include "engine/native/Bridge.h"
#include "engine/native/RecordingBackend.h"
#include "gridlet/AppAssembly.h"
#include "gridlet/analytics/ILoggingService.h"
#include "gridlet/analytics/Logger.h"
#include "gridlet/analytics/LoggingService.h"
#include "gridlet/platform/Consent.h"
#include "gridlet/platform/IConsent.h"
#include "gridlet/platform/NativeBridge.h"
#include "gridlet/platform/PlatformConfig.h"
#include "gridlet/platform/PluginClasses.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::platform {
namespace {

using engine::native::Arguments;
using namespace std::string_literals;

/// The whole application over a bridge that keeps every call.
class PlatformFlow : public fixtures::AppAssembly {
  protected:
    // Installed before `Start()` runs, so that calls made while the application loads are recorded
    // as well.
    PlatformFlow() { native = InstallRecordingBridge(); }
    int RatingRequests() const {
        int count = 0;
        for (const auto& call : native->Calls()) {
            if (call.method == "OpenRatingDialog") {
                // The arguments are checked on every count, so a request with a wrong flag or
                // placement fails the test even when the number is right.
                EXPECT_EQ(call.arguments, (Arguments{false, "MainScreen"s}));
                ++count;
            }
        }
        return count;
    }
    engine::native::RecordingBackend* native = nullptr;
};

TEST_F(PlatformFlow, ThePlatformServicesResolveOnlyUnderTheirInterfaces) {
    Start();
    engine::di::Container& container = *scope->GetContainer();
    EXPECT_NO_THROW(container.Resolve<analytics::ILoggingService>());
    EXPECT_NO_THROW(container.Resolve<analytics::ILoggerSupport>());
    EXPECT_NO_THROW(container.Resolve<IConsent>());
    // `NativeBridge` is resolved as its own class, while the three concrete types below must
    // throw: code that asks for them would bypass the interface registration.
    EXPECT_NO_THROW(container.Resolve<NativeBridge>());
    EXPECT_ANY_THROW(container.Resolve<analytics::LoggingService>());
    EXPECT_ANY_THROW(container.Resolve<analytics::LoggerSupport>());
    EXPECT_ANY_THROW(container.Resolve<Consent>());
}

TEST_F(PlatformFlow, EveryMainScreenAsksForTheRatingOnceAFifthOfASecondLater) {
    Start();  // the first frame creates the main screen
    // The loop runs 11 frames, 11 / 60 = 0.183 s, just short of the 0.2 s delay. The two frames
    // after it bring the time to 13 / 60 = 0.217 s, just past it.
    for (int frame = 1; frame < 12; ++frame) {
        Frame();  // 0.18 s after the main screen appeared
    }
    EXPECT_EQ(RatingRequests(), 0);
    Frame();
    Frame();
    EXPECT_EQ(RatingRequests(), 1);
    // Two idle seconds show that the request is made once for a screen and does not repeat.
    Seconds(2);
    EXPECT_EQ(RatingRequests(), 1);

    Click("PlayButton");
    Seconds(1);
    Click("HomeButton");
    Seconds(1);
    EXPECT_EQ(RatingRequests(), 2) << "the main screen after a game asks again";
    EXPECT_EQ(native->OpenHandles(), 0);
}

TEST_F(PlatformFlow, TheRatingRequestIsMadeAlsoWhenTheMainScreenIsGoneBeforeIt) {
    Start();
    auto* main = Screens().GetScreenFromOpened<screens::MainScreen>();
    ASSERT_NE(main, nullptr);
    // The screen goes long before its 0.2 s are over, so the pending request must not depend on
    // the screen object being alive.
    engine.GetScene().Destroy(&main->GetObject());
    Frame();  // destroyed at the end of this frame, 0.03 s after it appeared
    Seconds(0.5f);
    EXPECT_EQ(RatingRequests(), 1);
}

TEST_F(PlatformFlow, AComponentThatThrowsIsReportedAndEchoedAsAnError) {
    class Faulty final : public engine::scene::Component {
      protected:
        void Update() override { throw std::runtime_error("Faulty broke"); }
    };
    Start();
    EXPECT_EQ(engine.System<engine::app::FramePacing>().TargetFrameRate(), 60);
    EXPECT_FALSE(engine.System<engine::app::Input>().MultiTouchEnabled());
    engine.GetScene().CreateObject("Faulty")->AddComponent<Faulty>();
    // The component throws in each update, so exactly one frame is run to get exactly one report.
    Frame();
    int reports = 0;
    for (const auto& call : native->Calls()) {
        if (call.method == "LogError") {
            ++reports;
            EXPECT_NE(std::get<std::string>(call.arguments[0]).find("Faulty broke"),
                      std::string::npos);
        }
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(engine.GetLog().Recent().back().type, engine::core::LogType::Error);
}

TEST_F(PlatformFlow, AFailingInteractorDoesNotDisturbTheMainScreen) {
    // Set before the start, so that the rating request of the first main screen already fails. The
    // game must still open after a click on Play.
    native->FailClass(REDIST_INTERACTOR_CLASS, "RedistInteractor missing");
    Start();
    Seconds(1);
    Click("PlayButton");
    Seconds(1);
    EXPECT_NE(Screens().GetScreenFromOpened<screens::UniversalGameScreen>(), nullptr);
}

}  // namespace
}  // namespace gridlet::platform

namespace gridlet::platform {
namespace {

/// The application as the game binary builds it, desktop plugins included.
class DesktopFlow : public fixtures::AppAssembly {};

TEST_F(DesktopFlow, AnUpdateThatThrowsLeavesItsReportInTheAnalyticsLog) {
    class ThrowsOnce final : public engine::scene::Component {
      protected:
        void Update() override {
            // Throwing once keeps the error count at 1 however many frames follow, and more than a
            // second of them is needed before the log is flushed.
            if (!_thrown) {
                _thrown = true;
                throw std::logic_error("Component {0} not specified.");
            }
        }

      private:
        bool _thrown = false;
    };
    Start();
    engine.GetScene().CreateObject("Faulty")->AddComponent<ThrowsOnce>();
    Seconds(1.2f);
    std::ifstream in(data.Path() / "analytics.jsonl");
    std::vector<nlohmann::json> errors;
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::json::parse(line);
        if (json.contains("error")) {
            errors.push_back(json);
        }
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["error"].get<std::string>().find("Component {0} not specified."),
              std::string::npos);
    // A thrown exception brings no stack text of its own, so the logged field says so.
    EXPECT_NE(errors[0]["stack"].get<std::string>().find("no stack"), std::string::npos);
}

class BannerFlow : public PlatformFlow {
  protected:
    /// "show" and "hide" calls so far, in order.
    std::string BannerCalls() const {
        std::string calls;
        for (const auto& call : native->Calls()) {
            if (call.className == AD_BANNER_PLUGIN_CLASS) {
                EXPECT_TRUE(call.onObject && call.isStatic);
                // The space after each name is part of the expected strings: a show followed by a
                // hide reads "show hide ".
                calls += call.method + " ";
            }
        }
        return calls;
    }
    void Home() { Click("HomeButton"); }
    void Play() { Click("PlayButton"); }
};

TEST_F(BannerFlow, AGameShowsTheBannerTwoSecondsLaterWithItsUnitAndOffset) {
    Start();
    Seconds(1);
    EXPECT_EQ(BannerCalls(), "") << "the first main screen is not seen";
    Play();  // two frames: the game screen is created in the first
    // The two frames of the click and 1.8 s make about 1.83 s, short of the two seconds. The next
    // 0.2 s bring it to about 2.03 s, so the show falls between the two checks.
    Seconds(1.8f);
    EXPECT_EQ(BannerCalls(), "");
    Seconds(0.2f);
    EXPECT_EQ(BannerCalls(), "show ");
    const auto& show = native->Calls().back();
    EXPECT_EQ(show.descriptor, "(Ljava/lang/String;I)V");
    EXPECT_EQ(show.arguments, (Arguments{std::string(GRIDLET_AD_UNIT_ID_TEXT), 20}));
    EXPECT_EQ(std::string(GRIDLET_AD_UNIT_ID_TEXT).size(), 16u);

    Home();
    // Time for the hide, which follows the return to the main screen after a fifth of a second and
    // not at once.
    Seconds(0.2f);
    EXPECT_EQ(BannerCalls(), "show hide ");
    EXPECT_EQ(native->OpenHandles(), 0);
}

TEST_F(BannerFlow, LeavingWithinTwoSecondsNeverShowsIt) {
    Start();
    Seconds(1);
    Play();
    Seconds(1);
    Home();
    Seconds(3);
    // Leaving after about one second cancels the pending show. The hide is sent all the same,
    // although no banner was up.
    EXPECT_EQ(BannerCalls(), "hide ");
}

TEST_F(BannerFlow, PlayingAgainWithinAFifthOfASecondCancelsTheHide) {
    Start();
    Seconds(1);
    Play();
    Seconds(3);
    Home();  // the main screen appears in the first of these two frames
    Play();  // two frames later: well within 0.2 s
    Seconds(1);
    // Still the show of the first game: no hide came in between, and the second game is only about
    // one second old.
    EXPECT_EQ(BannerCalls(), "show ");
    Seconds(1.1f);
    // The second game passes its own two seconds and shows again, without a hide before it.
    EXPECT_EQ(BannerCalls(), "show show ");
}

TEST_F(BannerFlow, GoingHomeAtAnyMomentOfTheDelayShowsAtMostOnceAndAlwaysHides) {
    Start();
    Seconds(1);
    std::string expected;
    // The values lie on both sides of the two-second delay: 110 frames are 1.83 s and 130 are 2.17
    // s. The few frames spent in the clicks do not move either across the limit.
    for (int frames : {0, 1, 2, 30, 110, 130, 200}) {
        SCOPED_TRACE(frames);
        Play();
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
        Home();
        // Longer than the hide delay, so the hide of this round is recorded before the next Play
        // could cancel it.
        Seconds(0.5f);
        // Calls are never cleared, so the expected text grows with each round: after 0, 1, 2, 30
        // and 110 frames it is five times "hide ", and 130 then adds "show hide ".
        expected += frames >= 130 ? "show hide " : "hide ";
        EXPECT_EQ(BannerCalls(), expected);
    }
}

}  // namespace
}  // namespace gridlet::platform
