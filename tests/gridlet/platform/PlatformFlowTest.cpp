#include <gtest/gtest.h>

#include <memory>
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
#include "gridlet/platform/PluginClasses.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::platform {
namespace {

using engine::native::Arguments;
using namespace std::string_literals;

/// The whole application over a bridge that keeps every call.
class PlatformFlow : public fixtures::AppAssembly {
  protected:
    PlatformFlow() {
        auto owned = std::make_unique<engine::native::RecordingBackend>();
        native = owned.get();
        engine.SetSystem(std::make_shared<engine::native::Bridge>(std::move(owned)));
    }
    int RatingRequests() const {
        int count = 0;
        for (const auto& call : native->Calls()) {
            if (call.method == "OpenRatingDialog") {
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
    EXPECT_NO_THROW(container.Resolve<NativeBridge>());
    EXPECT_ANY_THROW(container.Resolve<analytics::LoggingService>());
    EXPECT_ANY_THROW(container.Resolve<analytics::LoggerSupport>());
    EXPECT_ANY_THROW(container.Resolve<Consent>());
}

TEST_F(PlatformFlow, EveryMainScreenAsksForTheRatingOnceAFifthOfASecondLater) {
    Start();  // the first frame creates the main screen
    for (int frame = 1; frame < 12; ++frame) {
        Frame();  // 0.18 s after the main screen appeared
    }
    EXPECT_EQ(RatingRequests(), 0);
    Frame();
    Frame();
    EXPECT_EQ(RatingRequests(), 1);
    Seconds(2);
    EXPECT_EQ(RatingRequests(), 1);

    Click("PlayButton");
    Seconds(1);
    Click("HomeButton");
    Seconds(1);
    EXPECT_EQ(RatingRequests(), 2) << "the main screen after a game asks again";
    EXPECT_EQ(native->OpenHandles(), 0);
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
    EXPECT_EQ(engine.GetLog().Recent().back().type, engine::app::LogType::Error);
}

TEST_F(PlatformFlow, AFailingInteractorDoesNotDisturbTheMainScreen) {
    native->FailClass(REDIST_INTERACTOR_CLASS, "RedistInteractor missing");
    Start();
    Seconds(1);
    Click("PlayButton");
    Seconds(1);
    EXPECT_NE(Screens().GetScreenFromOpened<screens::UniversalGameScreen>(), nullptr);
}

}  // namespace
}  // namespace gridlet::platform
