/*
 * Raises the new-best event on a small headless engine and checks the banner that answers it,
 * first by its values and then by its drawn pixels. The event goes from the score controller to
 * the observer, which has the screen service make a banner; the banner then animates and removes
 * itself as the engine is stepped. Time moves only through Step(), in fixed frames, so the moments
 * checked are exact. The drawing fixture adds an offscreen view to the same set-up and compares a
 * picture taken before the trigger with one at full display.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "fixtures/OffscreenView.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/render/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/di/ApplicationScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Weak.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "gridlet/content/Art.h"
#include "gridlet/content/BannerTemplates.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/screens/InGameBestScore.h"
#include "gridlet/screens/ScreenService.h"

using namespace gridlet;
using engine::scene::Weak;
using screens::InGameBestScoreScreen;

namespace {

/// A headless engine whose application scope holds the screen service, a score controller and
/// the banner's observer, with the banner template installed.
class InGameBestScoreTest : public ::testing::Test {
  protected:
    // The order matters: the services are resolved, the container exists and the template is
    // installed before the one step that starts the observer. Without that step the first event
    // would find nobody listening.
    InGameBestScoreTest() {
        engine.GetLog().SetEchoToStderr(false);
        app = std::make_unique<engine::di::ApplicationScope>(
            engine, [](engine::di::ContainerBuilder& b) {
                b.Register<screens::ScreenService, engine::di::Resolver&>(
                    engine::di::Lifetime::Singleton);
                // A singleton behind the interface, so the controller on which the tests raise the
                // event is the one resolved for others in this scope.
                b.Register<gameplay::ScoreController>(engine::di::Lifetime::Singleton)
                    .As<gameplay::IScoreController>();
                screens::BuildInGameBestScore(b);
            });
        screenService = &app->GetContainer().Resolve<screens::ScreenService>();
        score = &app->GetContainer().Resolve<gameplay::IScoreController>();
        canvas = engine.GetScene().CreateObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        container = content::build::Fill(*canvas, "Screens");
        screenService->Install({{content::InGameBestScoreTemplate()}}, container);
        Step();  // the observer's start step
    }

    /// The banner made by the latest trigger.
    InGameBestScoreScreen* Trigger() {
        // The event is handled within Invoke(), so the new banner is already current on the next
        // line. The result is null if the current screen is not a banner. Tests that step time
        // keep it in a Weak, because the banner destroys itself.
        score->NewBesEvent().Invoke();
        return dynamic_cast<InGameBestScoreScreen*>(screenService->CurrentScreen().Value());
    }
    void Step() { engine.Step(kFrame); }
    void Seconds(float seconds) {
        // Adding a half rounds to the nearest whole frame: 0.5 s gives 10 steps, even if the float
        // division lands slightly below 10.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            Step();
        }
    }
    /// The three band values, then the content's scale.
    static std::vector<float> Look(const InGameBestScoreScreen& banner) {
        const auto& material = *banner.BackgroundMaterial();
        return {material.GetFloat("_VerticalShadow"), material.GetFloat("_MinShaderAlpha"),
                material.GetFloat("_InterpolationSize"), Part(banner, "Content")->LocalScale().x};
    }
    static engine::scene::RectTransform* Part(const InGameBestScoreScreen& banner,
                                              const std::string& name) {
        return &banner.GetObject().FindDeep(name)->Transform();
    }

    static constexpr float kFrame = 0.05f;
    // Declared before the scope that is built on it, so the scope is destroyed first, while the
    // engine still exists.
    engine::core::Engine engine;
    std::unique_ptr<engine::di::ApplicationScope> app;
    screens::ScreenService* screenService = nullptr;
    gameplay::IScoreController* score = nullptr;
    engine::scene::SceneObject* canvas = nullptr;
    engine::scene::SceneObject* container = nullptr;
};

void ExpectLook(const std::vector<float>& actual, const std::vector<float>& expected,
                const char* when) {
    // Stops before the loop when the sizes differ, since the loop indexes both vectors by the
    // length of the first.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << when << ", value " << i;
    }
}

}  // namespace

TEST_F(InGameBestScoreTest, BannerRisesHoldsAndIsGoneAboutTwoAndAHalfSecondsAfterTheTrigger) {
    Weak<InGameBestScoreScreen> banner = Trigger();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->GetObject().Parent(), container);
    // Missing from the opened list does not mean gone: the banner is still the container's child
    // and plays on to its end.
    EXPECT_EQ(screenService->GetScreenFromOpened<InGameBestScoreScreen>(), nullptr)
        << "handed back for removal at once";
    ExpectLook(Look(*banner), {0, 0, 0, 0}, "at the start");
    auto* background =
        banner->GetObject().FindDeep("Background")->GetComponent<engine::ui::Image>();
    EXPECT_EQ(background->GetMaterial(), banner->BackgroundMaterial());

    Seconds(1.0f);
    ExpectLook(Look(*banner), {0.91f, 0.36f, 1.0f, 1.2f}, "at full display");
    EXPECT_NE(Part(*banner, "SunImage")->LocalRotation(), engine::Quaternion::Identity())
        << "the sun turns";

    // Comes to 21 steps after the 20 above, so the look is taken at 2.05 s, one frame into the
    // shrinking.
    Seconds(2.1f - 1.05f);
    EXPECT_LT(Look(*banner)[3], 1.2f) << "the content shrinks from two seconds";
    Seconds(0.3f);
    ASSERT_TRUE(banner) << "the band is still fading out at 2.4 s";
    // The scale must be exactly 0 here while the band value below is still positive, which shows
    // that content and band end at different times.
    EXPECT_EQ(Look(*banner)[3], 0) << "the content is gone by 2.2 s";
    EXPECT_GT(Look(*banner)[0], 0);
    Seconds(0.2f);
    // The Weak turns false by itself once the banner is destroyed; 51 steps have passed since the
    // trigger.
    EXPECT_FALSE(banner) << "destroyed by 2.6 s without any input";
    EXPECT_EQ(container->ChildCount(), 0);
}

TEST_F(InGameBestScoreTest, EveryBannerCopiesTheMaterialAndTwoTriggersMakeTwoBanners) {
    Weak<InGameBestScoreScreen> first = Trigger();
    Seconds(0.5f);
    Weak<InGameBestScoreScreen> second = Trigger();
    ASSERT_TRUE(first && second && first.Get() != second.Get());
    EXPECT_EQ(container->ChildCount(), 2);
    EXPECT_NE(first->BackgroundMaterial(), second->BackgroundMaterial());
    Step();
    // A new banner starts with all its values at 0. If the two shared one material, the first
    // would have fallen back to nearly 0 as well.
    EXPECT_GT(Look(*first)[0], 0.5f) << "the second banner's zero did not reach the first";

    // By now the first banner has had 10 + 1 + 42 = 53 steps and the second 43, so only the first
    // has run its course. The half second further down brings the second to 53 too.
    Seconds(2.1f);  // 2.6 s after the first trigger
    EXPECT_FALSE(first);
    ASSERT_TRUE(second) << "each with its own timing";
    Seconds(0.5f);
    EXPECT_FALSE(second);
}

TEST_F(InGameBestScoreTest, ObserverStopsShowingBannersOnceDisposed) {
    // A controller of its own keeps the fixture's observer out of this: that one listens to
    // another controller, so each event here can make one banner at most.
    gameplay::ScoreController scoreController;
    screens::InGameBestScoreObserver observer(scoreController, *screenService);
    observer.Start();
    scoreController.NewBesEvent().Invoke();
    EXPECT_EQ(container->ChildCount(), 1);

    observer.Dispose();
    scoreController.NewBesEvent().Invoke();
    // No step runs in this test, so the first banner cannot have left and hidden a second one; the
    // count of 1 is still that first banner.
    EXPECT_EQ(container->ChildCount(), 1);
}

TEST_F(InGameBestScoreTest, TemplateWithoutItsPartsIsRejected) {
    auto* object = canvas->CreateChild("Bare");
    // The exception has to come out of AddComponent itself, so a template with parts missing fails
    // while it is being built and not at some later trigger.
    EXPECT_THROW(object->AddComponent<InGameBestScoreScreen>(InGameBestScoreScreen::Parts{}),
                 std::invalid_argument);
}

namespace {

/// The banner drawn by the real renderer over a stand-in for the game screen. With
/// GRIDLET_LOOK_PNG=/some/look.png the shot at full display is written to that path.
class InGameBestScoreLook : public InGameBestScoreTest {
  protected:
    static constexpr int kWidth = 540;  // half a pixel per layout unit
    static constexpr int kHeight = 960;

    static void SetUpTestSuite() { fixtures::OffscreenView::StartVideo(); }
    static void TearDownTestSuite() { fixtures::OffscreenView::StopVideo(); }

    void SetUp() override {
        view = std::make_unique<fixtures::OffscreenView>(engine, kWidth, kHeight);
        fixtures::AddGameStandIn(*canvas);
        Step();
    }
    void TearDown() override { view.reset(); }
    engine::backend::Screenshot Shot() { return view->Draw(); }
    static int Brightness(const engine::backend::Screenshot& shot, engine::Vector2 layout) {
        const auto p = shot.At(Px(layout.x), Py(layout.y));
        // The sum of the three channels and not their mean, so a drop of 200 is about 67 per
        // channel.
        return p.r + p.g + p.b;
    }

    /// Warm yellow pixels in a rectangle given in layout units from the centre.
    static int GoldPixels(const engine::backend::Screenshot& shot, engine::Rect layout) {
        int gold = 0;
        // Rows of the picture run downwards while layout y runs upwards, so the loop starts at
        // yMax. The title's rectangle, y from -220 to -60 and x from -400 to 400, becomes rows 510
        // to 590 and columns 70 to 470.
        for (int y = Py(layout.yMax()); y < Py(layout.yMin); ++y) {
            for (int x = Px(layout.xMin); x < Px(layout.xMax()); ++x) {
                const auto p = shot.At(x, y);
                // The limit on blue keeps white and pale grey from being counted as gold.
                gold += p.r > 200 && p.g > 140 && p.b < 150 ? 1 : 0;
            }
        }
        return gold;
    }
    // Layout positions count from the centre at half a pixel per unit: x = 480 becomes 270 + 240 =
    // 510.
    static int Px(float x) { return static_cast<int>(kWidth / 2 + x / 2); }
    static int Py(float y) { return static_cast<int>(kHeight / 2 - y / 2); }
    std::unique_ptr<fixtures::OffscreenView> view;
};

}  // namespace

TEST_F(InGameBestScoreLook, BandShadesTheMiddleMoreThanTheEdges) {
    // Taken before the trigger, as the baseline for the two drops and for the gold count.
    const auto game = Shot();
    Trigger();
    Seconds(1.0f);
    const auto shot = Shot();
    if (const char* path = std::getenv("GRIDLET_LOOK_PNG")) {
        shot.SavePng(path);
    }
    const engine::Vector2 middle{480, 0};  // beside the content
    // Lands on row 480 - 465 = 15, close to the top of the picture and in the same column as the
    // middle point.
    const engine::Vector2 edge{480, 930};
    const int middleDrop = Brightness(game, middle) - Brightness(shot, middle);
    const int edgeDrop = Brightness(game, edge) - Brightness(shot, edge);
    EXPECT_GT(middleDrop, 200);
    EXPECT_GT(edgeDrop, 30);
    // Separates a band from an even veil: darkening both points by 250 would pass the two checks
    // above but fail here.
    EXPECT_GT(middleDrop, edgeDrop + 150);
    EXPECT_GT(GoldPixels(shot, {-400, -220, 800, 160}), 2000) << "the title";
    // The bare game has no such pixels in this place, so the gold counted above comes from the
    // banner.
    EXPECT_EQ(GoldPixels(game, {-400, -220, 800, 160}), 0);
}
