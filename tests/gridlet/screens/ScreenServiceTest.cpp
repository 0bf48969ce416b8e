/*
 * Tests how the screen service creates, announces, closes and destroys screens, using small
 * screens whose components write to a shared log. Creation copies a template under a container
 * object, injects it, plays its open animations and then makes it the current screen. Removal
 * takes the screen off the open list at once but destroys it only after its close animations, so
 * many checks look once before and once after a frame. Weak pointers show when the object is
 * really gone, and the order of log entries shows the order of steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "engine/di/ApplicationScope.h"
#include "engine/di/Injectable.h"
#include "engine/di/LifetimeScope.h"
#include "engine/scene/Template.h"
#include "gridlet/screens/ScreenAnimation.h"
#include "gridlet/screens/ScreenService.h"

using namespace gridlet::screens;
using engine::di::ContainerBuilder;
using engine::scene::Component;
using engine::scene::SceneObject;
using engine::scene::Template;
using engine::scene::Weak;

namespace {

using Log = std::vector<std::string>;

// The injected text tells which container served a component: "app" for the application's scope,
// "scoped" for a screen's own.
struct Greeting {
    std::string text;
};

// These screens are empty because the service finds its templates and open screens by class. The
// type alone tells them apart.
struct PlainScreen : ScreenView {};
struct OtherScreen : ScreenView {};
struct AnimatedScreen : ScreenView {};
struct FailingScreen : ScreenView {};
// Has no entry in Templates, so that creating it must fail.
struct MissingScreen : ScreenView {};

struct OpenProbe : Component, IOpenAnimation {
    OpenProbe(Log* sink, std::string label) : log(sink), name(std::move(label)) {}
    void PerformOpenAnimation() override { log->push_back("open " + name); }
    Log* log;
    std::string name;
};

/// A close animation that lasts `seconds` of game time, then writes "closed <name>".
struct CloseAfter : Component, ICloseAnimation {
    CloseAfter(Log* sink, std::string label, double lasting)
        : log(sink), name(std::move(label)), seconds(lasting) {}
    engine::async::Task<> PerformCloseAnimation() override {
        // Copied into the frame: the component may be gone when the wait ends.
        Log* out = log;
        // The text is built before the wait, while the name can still be read.
        const std::string done = "closed " + name;
        co_await engine::async::Delay(seconds);
        out->push_back(done);
    }
    Log* log;
    std::string name;
    double seconds;
};

struct FailingClose : Component, ICloseAnimation {
    engine::async::Task<> PerformCloseAnimation() override {
        // The wait comes first, so the error arises in a later frame, when RemoveScreen has long
        // returned to its caller.
        co_await engine::async::NextFrame();
        throw std::runtime_error("close animation failed");
    }
};

/// Writes its injection and its creation step, to show their order.
template <class Base, int Tag = 0>
struct Injected : Base, engine::di::Injectable<Injected<Base, Tag>> {
    // Tag does nothing but make a separate type: ScopedScreen and InjectedScreen share this code
    // yet need a template each.
    Injected(Log* sink, std::string label) : log(sink), name(std::move(label)) {}
    // Logs the text of the greeting received, so an entry such as "construct part scoped" names
    // the component and its container at once.
    void Construct(Greeting& greeting) {
        log->push_back("construct " + name + " " + greeting.text);
    }
    void Awake() override { log->push_back("awake " + name); }
    Log* log;
    std::string name;
};
using InjectedScreen = Injected<ScreenView>;
using InjectedPart = Injected<Component>;
using ScopedScreen = Injected<ScreenView, 1>;

// A screen of a single object with no animations, which lets it be destroyed in the frame that
// asks for its removal.
template <class T>
ScreenTemplate Simple(std::string name) {
    return {Template::Make<T>(std::move(name), [](SceneObject& r) { r.AddComponent<T>(); })};
}

class ScreenServiceTest : public ::testing::Test {
  protected:
    // The order matters: the scope must exist before the service can be resolved from it, and
    // Install needs the container that will be the parent of all screens.
    ScreenServiceTest() {
        engine.GetLog().SetEchoToStderr(false);
        app = std::make_unique<engine::di::ApplicationScope>(engine, [](ContainerBuilder& b) {
            b.RegisterInstance(std::make_unique<Greeting>(Greeting{"app"}));
            b.Register<ScreenService, engine::di::Resolver&>(engine::di::Lifetime::Singleton);
        });
        service = &app->GetContainer().Resolve<ScreenService>();
        container = engine.GetScene().CreateObject("Screens");
        service->Install(Templates(), container);
    }

    std::vector<ScreenTemplate> Templates() {
        // The builders run long after this function has returned, so they capture a copy of this
        // pointer. A reference to the local variable would dangle.
        Log* out = &log;
        return {
            Simple<PlainScreen>("PlainScreen"),
            Simple<OtherScreen>("OtherScreen"),
            {Template::Make<AnimatedScreen>("AnimatedScreen",
                                            [out](SceneObject& r) {
                                                r.AddComponent<AnimatedScreen>();
                                                r.AddComponent<OpenProbe>(out, "root");
                                                // The two close animations differ in length, 0.25
                                                // and 0.5 seconds, to show that the service waits
                                                // for the longer one.
                                                SceneObject* fast = r.CreateChild("Fast");
                                                fast->AddComponent<OpenProbe>(out, "fast");
                                                fast->AddComponent<CloseAfter>(out, "fast", 0.25);
                                                r.CreateChild("Slow")->AddComponent<CloseAfter>(
                                                    out, "slow", 0.5);
                                                SceneObject* hidden = r.CreateChild("Hidden");
                                                // Its probes must stay silent. If the inactive
                                                // object took part, its close animation of 9 seconds
                                                // would keep the screen alive far beyond the test.
                                                hidden->SetActive(false);
                                                hidden->AddComponent<OpenProbe>(out, "hidden");
                                                hidden->AddComponent<CloseAfter>(out, "hidden", 9);
                                            })},
            {Template::Make<FailingScreen>("FailingScreen",
                                           [](SceneObject& r) {
                                               r.AddComponent<FailingScreen>();
                                               r.AddComponent<FailingClose>();
                                           })},
            {Template::Make<InjectedScreen>("InjectedScreen",
                                            [out](SceneObject& r) {
                                                r.AddComponent<InjectedScreen>(out, "root");
                                                r.CreateChild("Part")->AddComponent<InjectedPart>(
                                                    out, "part");
                                            })},
            // Like the game screen, but with its scope below the root.
            {Template::Make<ScopedScreen>(
                 "ScopedScreen",
                 [out](SceneObject& r) {
                     r.AddComponent<ScopedScreen>(out, "root");
                     // The scope sits on the child, so its hierarchy injection covers the part
                     // beside it but not the screen component on the root.
                     SceneObject* game = r.CreateChild("Game");
                     game->AddComponent<engine::di::LifetimeScope>([](ContainerBuilder& b) {
                         b.RegisterInstance(std::make_unique<Greeting>(Greeting{"scoped"}));
                         b.AutoInjectHierarchy();
                     });
                     game->AddComponent<InjectedPart>(out, "part");
                 }),
             true},
        };
    }

    // A quarter of a second is exact in binary, so game time adds up without rounding: one step
    // covers the fast close animation and two the slow one.
    void Frame() { engine.Step(0.25f); }

    Log log;  // outlives the engine, whose teardown destroys the screens
    engine::core::Engine engine;
    // Declared after the engine and so destroyed before it, since the scope was built on that
    // engine. The two raw pointers below own nothing.
    std::unique_ptr<engine::di::ApplicationScope> app;
    ScreenService* service = nullptr;
    SceneObject* container = nullptr;
};

}  // namespace

TEST_F(ScreenServiceTest, EveryCreationNotifiesAndRemovalNeverRestoresTheCurrentScreen) {
    std::vector<ScreenView*> notified;
    // Subscribing does not report the current value, so the list begins with the first screen
    // created.
    service->CurrentScreen().Subscribe(gridlet::common::Callback<ScreenView*>::Lambda(
        this, [&](ScreenView* screen) { notified.push_back(screen); }));
    EXPECT_EQ(service->CurrentScreen().Value(), nullptr);

    auto* first = service->CreateScreen<PlainScreen>(true);
    auto* second = service->CreateScreen<PlainScreen>(true);  // same class: notifies again
    auto* other = service->CreateScreen<OtherScreen>(true);
    EXPECT_EQ(notified, (std::vector<ScreenView*>{first, second, other}));
    EXPECT_EQ(other->GetObject().Parent(), container);
    EXPECT_EQ(other->GetObject().Name(), "OtherScreen(Clone)");

    ASSERT_TRUE(service->RemoveScreen<OtherScreen>());
    EXPECT_EQ(service->CurrentScreen().Value(), other) << "still current while it closes";
    // The removed screen had no close animation, so one frame is enough to destroy it. The current
    // value then reads null, though the second screen is still open.
    Frame();
    EXPECT_EQ(service->CurrentScreen().Value(), nullptr) << "destroyed, not set back to second";
    // The change to null was not announced: there are still just the three notifications from the
    // creations.
    EXPECT_EQ(notified.size(), 3u);
}

TEST_F(ScreenServiceTest, RemovesTheOldestOpenScreenOfAClassFirst) {
    Weak<PlainScreen> first = service->CreateScreen<PlainScreen>(true);
    Weak<OtherScreen> other = service->CreateScreen<OtherScreen>(true);
    Weak<PlainScreen> second = service->CreateScreen<PlainScreen>(true);
    // The lookup accepts derived classes, so asking for the base returns the oldest open screen
    // whatever its class.
    EXPECT_EQ(service->GetScreenFromOpened<ScreenView>(), first.Get()) << "any class counts";

    EXPECT_TRUE(service->RemoveScreen<PlainScreen>());
    // Checked before the frame runs: the first screen still exists, but the lookup already passes
    // over it.
    EXPECT_EQ(service->GetScreenFromOpened<PlainScreen>(), second.Get());
    Frame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);

    EXPECT_TRUE(service->RemoveScreen<PlainScreen>());
    // Both plain screens have been taken off the list, so a third request finds none and reports
    // false, although the second object has not been destroyed yet.
    EXPECT_FALSE(service->RemoveScreen<PlainScreen>());
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(service->GetScreenFromOpened<ScreenView>(), other.Get());
}

TEST_F(ScreenServiceTest, ScreenWithoutCloseAnimationIsDestroyedAtTheEndOfTheRequestingFrame) {
    Weak<PlainScreen> screen = service->CreateScreen<PlainScreen>(true);
    bool aliveAfterRequest = false;
    // The request is made from a hook in the middle of a frame. Made between frames, it could not
    // show that the screen survives the rest of the one it was asked in.
    const auto hook = engine.AddHook(engine::core::Phase::Update, 100, [&] {
        if (service->RemoveScreen<PlainScreen>()) {
            // Set only if the removal was accepted, so a refused request leaves the flag false and
            // fails the test.
            aliveAfterRequest = screen && screen->GetObject().IsDestroyRequested();
        }
    });
    Frame();
    // The hook captures local variables and has to go before they do.
    engine.RemoveHook(hook);
    EXPECT_TRUE(aliveAfterRequest) << "lookups still find it until the frame ends";
    EXPECT_FALSE(screen);
}

TEST_F(ScreenServiceTest, ScreenIsDestroyedRightAfterItsSlowestCloseAnimationEnded) {
    Weak<AnimatedScreen> screen = service->CreateScreen<AnimatedScreen>(true);
    ASSERT_TRUE(service->RemoveScreen<AnimatedScreen>());
    EXPECT_FALSE(service->RemoveScreen<AnimatedScreen>()) << "left the open list at once";
    // Drops the entries of the open animations, so the final comparison sees the close animations
    // alone.
    log.clear();

    // Ten frames are 2.5 seconds, ample for the 0.5 second animation. The limit keeps a screen
    // that does not close from looping for ever.
    for (int frame = 0; frame < 10 && screen; ++frame) {
        Frame();
        const bool slowDone = std::count(log.begin(), log.end(), "closed slow") == 1;
        // Screen and log entry are compared after each frame: the screen must exist until "closed
        // slow" is written and be gone in that same frame, neither sooner nor later.
        EXPECT_EQ(static_cast<bool>(screen), !slowDone) << "frame " << frame;
    }
    EXPECT_EQ(log, (Log{"closed fast", "closed slow"})) << "the inactive one never ran";
}

TEST_F(ScreenServiceTest, OpenAnimationsOfActiveObjectsPlayInHierarchyOrderBeforeTheNotification) {
    // The subscriber writes to the same log as the probes, which puts the notification and the
    // animations into one comparable order.
    service->CurrentScreen().Subscribe(gridlet::common::Callback<ScreenView*>::Lambda(
        this, [&](ScreenView*) { log.push_back("current"); }));

    service->CreateScreen<AnimatedScreen>(true);

    EXPECT_EQ(log, (Log{"open root", "open fast", "current"}));
}

TEST_F(ScreenServiceTest, ScreenOutsideTheBackStackIsShownButNeverRemovable) {
    // With false the screen becomes current and plays its animations but does not join the open
    // list. Lookup and removal both search that list, so neither finds it.
    Weak<AnimatedScreen> screen = service->CreateScreen<AnimatedScreen>(false);

    EXPECT_EQ(log, (Log{"open root", "open fast"}));
    EXPECT_EQ(service->CurrentScreen().Value(), screen.Get());
    EXPECT_EQ(service->GetScreenFromOpened<AnimatedScreen>(), nullptr);
    EXPECT_FALSE(service->RemoveScreen<AnimatedScreen>());
    Frame();
    EXPECT_TRUE(screen);
}

TEST_F(ScreenServiceTest, CopyThroughTheResolverInjectsEveryComponentBeforeAnyCreationStep) {
    service->CreateScreen<InjectedScreen>(true);

    // Both injections come before both awakes. Injecting object by object would give root's awake
    // before part's construct, and a creation step could then meet a part without its
    // dependencies.
    EXPECT_EQ(log, (Log{"construct root app", "construct part app", "awake root", "awake part"}));
}

TEST_F(ScreenServiceTest, ScreenCarryingItsOwnScopeIsCopiedPlainlyAndServedByThatScope) {
    auto* screen = service->CreateScreen<ScopedScreen>(true);

    // The root is nobody's to inject: the application's resolver did not touch the copy.
    EXPECT_EQ(log, (Log{"awake root", "construct part scoped", "awake part"}));
    auto* scope = screen->GetObject().Find("Game")->GetComponent<engine::di::LifetimeScope>();
    // The screen's scope hangs below the application's container although the copy was made
    // without the resolver, so what it lacks itself can still be looked up there.
    EXPECT_EQ(scope->GetContainer()->Parent(), &app->GetContainer());
}

TEST_F(ScreenServiceTest, MissingTemplateFailsAfterTheRequestWasAnnounced) {
    std::vector<std::type_index> requests;
    service->OnShowScreenRequest().Subscribe(gridlet::common::Callback<std::type_index>::Lambda(
        this, [&](std::type_index type) { requests.push_back(type); }));

    // Caught by hand instead of with EXPECT_THROW so that the message can be compared too.
    try {
        service->CreateScreen<MissingScreen>(true);
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Screen MissingScreen doesn't exist");
    }
    EXPECT_EQ(requests, (std::vector<std::type_index>{typeid(MissingScreen)}));
    // The failure leaves no half-made object under the container.
    EXPECT_EQ(container->ChildCount(), 0);
    EXPECT_EQ(service->CurrentScreen().Value(), nullptr);
}

TEST_F(ScreenServiceTest, FailedCloseAnimationKeepsTheScreenAndIsReportedNotThrown) {
    Weak<FailingScreen> screen = service->CreateScreen<FailingScreen>(true);

    EXPECT_TRUE(service->RemoveScreen<FailingScreen>());
    Frame();
    // The second frame gives a wrongly delayed destruction time to happen before the screen is
    // checked.
    Frame();

    EXPECT_TRUE(screen);
    // The screen had left the open list when removal was asked for and does not return to it after
    // the failure. It exists but can no longer be found there.
    EXPECT_EQ(service->GetScreenFromOpened<FailingScreen>(), nullptr);
    const auto& recent = engine.GetLog().Recent();
    EXPECT_TRUE(std::any_of(recent.begin(), recent.end(), [](const auto& entry) {
        return entry.type == engine::core::LogType::Exception &&
               entry.message.find("close animation failed") != std::string::npos;
    }));
}

TEST_F(ScreenServiceTest, InstallRejectsWhatCannotServeAsScreens) {
    // The fixture's service already has its templates, and a second Install is an error of its
    // own, so these cases need a new one.
    ScreenService fresh(app->GetContainer());
    const auto notAScreen = Template::Make<OpenProbe>("Probe", [](SceneObject&) {});

    EXPECT_THROW(fresh.Install({}, nullptr), std::invalid_argument);
    EXPECT_THROW(fresh.Install({{notAScreen}}, container), std::invalid_argument);
    // A plain template names no component class, so there is no screen type to file it under.
    EXPECT_THROW(fresh.Install({{Template::Plain("Bare", [](SceneObject&) {})}}, container),
                 std::invalid_argument);
    // Succeeds after three refusals, so a rejected call does not count as installed. The next call
    // fails with logic_error because this one went through.
    fresh.Install(Templates(), container);
    EXPECT_THROW(fresh.Install(Templates(), container), std::logic_error);
}
