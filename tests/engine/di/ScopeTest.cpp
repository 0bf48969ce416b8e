/*
 * Runs scopes through real engine frames and checks when their entry points initialize, start,
 * tick and dispose, how scene components are injected and how scopes nest. Helper types append
 * short words to one shared log, and tests compare it with an exact sequence, often clearing it
 * between stages so that only new steps count. Building a container runs the init steps at once,
 * while start and tick wait for a frame. Dispose follows when the container, its scene object or
 * its parent ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "engine/di/ApplicationScope.h"
#include "engine/di/Injectable.h"
#include "engine/di/LifetimeScope.h"
#include "engine/scene/Template.h"

using namespace engine;
using namespace engine::di;
using scene::SceneObject;

namespace {

using Log = std::vector<std::string>;

/// An entry point with every step, writing "<step><tag>" to the log.
struct Steps : IInitializable, IStartable, ITickable, IDisposable {
    // The log is held by reference and comes from the container, where the tests register it as a
    // borrowed instance.
    Steps(Log& sink, std::string name) : log(sink), tag(std::move(name)) {}
    void Initialize() override { log.push_back("init" + tag); }
    void Start() override { log.push_back("start" + tag); }
    void Tick() override { log.push_back("tick" + tag); }
    void Dispose() override { log.push_back("dispose" + tag); }
    Log& log;
    std::string tag;
};
// Each number makes a distinct class, so several can be registered side by side; StepsN<2> writes
// "init2", "start2" and so on.
template <int N>
struct StepsN : Steps {
    explicit StepsN(Log& sink) : Steps(sink, std::to_string(N)) {}
};

/// Not an entry point: disposed because the container built it.
struct BuiltDisposable : IDisposable {
    explicit BuiltDisposable(Log& sink) : log(sink) {}
    void Dispose() override { log.push_back("dispose-built"); }
    Log& log;
};

// A plain scene component, used to show where container steps fall among component steps of the
// same frame.
struct Frames : scene::Component {
    explicit Frames(Log* sink) : log(sink) {}
    void Start() override { log->push_back("component-start"); }
    void Update() override { log->push_back("component-update"); }
    Log* log;
};

struct ISize {
    virtual ~ISize() = default;
    virtual float Size() const = 0;
};
struct FixedSize : ISize {
    // 2.5 has an exact float representation, so tests can compare it with ==.
    float Size() const override { return 2.5f; }
};
// Has no methods: it only gives Panel a second type to be registered and listed under.
struct IPanel {
    virtual ~IPanel() = default;
};

// Its injected method is Build, where Label's is Construct; the container calls either with
// resolved arguments.
struct Panel : scene::Component, IPanel, Injectable<Panel> {
    explicit Panel(Log* sink) : log(sink) {}
    // Logs first, so its place relative to "awake" is visible. The list parameter includes this
    // very panel when it is registered as IPanel, hence a count of 1 in the hierarchy test.
    void Build(ISize& source, std::vector<IPanel*> panels) {
        log->push_back("build");
        size = source.Size();
        seenPanels = panels.size();
    }
    void Awake() override { log->push_back("awake"); }
    Log* log;
    float size = 0;
    std::size_t seenPanels = 0;
};

/// Not registered anywhere: injected because its hierarchy is.
struct Label : scene::Component, Injectable<Label> {
    void Construct(ISize& source) {
        // Counted so that a second injection of the same component would show.
        ++calls;
        size = source.Size();
    }
    int calls = 0;
    float size = 0;
};

class ScopeFixture : public ::testing::Test {
  protected:
    // Some tests make steps throw on purpose; this keeps their log entries out of the test output.
    ScopeFixture() { engine.GetLog().SetEchoToStderr(false); }

    Log log;  // outlives the engine: dispose steps at teardown still write to it
    core::Engine engine;
    // Members are initialized in declaration order, so this must stay below the engine it refers
    // to.
    scene::Scene& scene = engine.GetScene();

    void Frame() { engine.Step(1.f / 60.f); }

    // Counts exception entries among the recent ones; steps that throw are caught by the engine,
    // so the log is the only trace of them.
    int LoggedExceptions() {
        int count = 0;
        for (const auto& entry : engine.GetLog().Recent()) {
            count += entry.type == core::LogType::Exception ? 1 : 0;
        }
        return count;
    }
};

}  // namespace

TEST_F(ScopeFixture, EntryPointStepsRunInTheirPhasesInRegistrationOrder) {
    // Created before the container, so the entry points run ahead of it because of their phase and
    // not their age.
    scene.CreateObject("component")->AddComponent<Frames>(&log);
    ContainerBuilder builder;
    builder.RegisterEntryPoint<StepsN<1>, Log&>();
    // Placed between the two entry points that need it: their Log& is resolved only after the
    // whole configuration has been read.
    builder.RegisterInstance(&log);
    builder.RegisterEntryPoint<StepsN<2>, Log&>();
    auto container = builder.Build(engine);

    // No frame has run yet, so the init steps must have happened inside Build.
    EXPECT_EQ(log, (Log{"init1", "init2"}));
    log.clear();
    Frame();
    // Entry-point starts come before first-frame steps; ticks before component updates.
    EXPECT_EQ(log,
              (Log{"start1", "start2", "component-start", "tick1", "tick2", "component-update"}));
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"tick1", "tick2", "component-update"}));
    log.clear();

    container.reset();
    // Disposal runs against registration order, so a later entry point can still use an earlier
    // one while it cleans up.
    EXPECT_EQ(log, (Log{"dispose2", "dispose1"}));
    Frame();
    // The component belongs to the scene and keeps updating after the container has gone.
    EXPECT_EQ(log, (Log{"dispose2", "dispose1", "component-update"}));
}

TEST_F(ScopeFixture, ScopeBuiltDuringAFrameStartsAndTicksFromTheNextFrameOn) {
    std::unique_ptr<Container> container;
    // The input phase comes before updates, so the scope already exists when this frame's ticks
    // run. The null check keeps later frames from building it again.
    const auto hook = engine.AddHook(core::Phase::Input, 0, [&] {
        if (!container) {
            ContainerBuilder builder;
            builder.RegisterInstance(&log);
            builder.RegisterEntryPoint<StepsN<1>, Log&>();
            container = builder.Build(engine);
        }
    });
    Frame();
    EXPECT_EQ(log, (Log{"init1"}));  // the update phase of this frame must not tick it yet
    Frame();
    EXPECT_EQ(log, (Log{"init1", "start1", "tick1"}));
    // The hook refers to a local variable, so it must be gone before that variable is.
    engine.RemoveHook(hook);
}

TEST_F(ScopeFixture, FailingStepsAreLoggedAndTheOthersStillRun) {
    struct Throws : IStartable, ITickable {
        void Start() override { throw std::runtime_error("start failed"); }
        void Tick() override { throw std::runtime_error("tick failed"); }
    };
    ContainerBuilder builder;
    // Registered first, so its failures come before the working steps that must still run.
    builder.RegisterEntryPoint<Throws>();
    builder.RegisterInstance(&log);
    builder.RegisterEntryPoint<StepsN<2>, Log&>();
    auto container = builder.Build(engine);
    Frame();
    EXPECT_EQ(log, (Log{"init2", "start2", "tick2"}));
    // One from Start and one from Tick, both in a single frame: a failed start does not keep the
    // object from ticking.
    EXPECT_EQ(LoggedExceptions(), 2);
}

TEST_F(ScopeFixture, ScopeObjectDestroyedAtTheEndOfTheFrameDisposesInReverseOrder) {
    SceneObject* object = scene.CreateObject("screen");
    // Adding the component builds its container straight away, which is why it can be fetched
    // right after.
    object->AddComponent<LifetimeScope>([this](ContainerBuilder& b) {
        b.RegisterInstance(&log);
        b.RegisterEntryPoint<StepsN<1>, Log&>();
        // Not an entry point, so nothing builds it until it is resolved below.
        b.Register<BuiltDisposable, Log&>(Lifetime::Scoped);
        b.RegisterEntryPoint<StepsN<2>, Log&>();
        b.RegisterEntryPoint<StepsN<3>, Log&>();
    });
    Container* container = object->GetComponent<LifetimeScope>()->GetContainer();
    ASSERT_NE(container, nullptr);
    container->Resolve<BuiltDisposable>();  // built after every entry point
    Frame();
    log.clear();

    // Only marks the object: it stays alive through the next frame and ticks once more before its
    // scope is disposed.
    scene.Destroy(object);
    EXPECT_TRUE(log.empty());
    Frame();
    // Reverse order of construction, not registration: the disposable was registered second but
    // built last, so it goes first.
    EXPECT_EQ(
        log, (Log{"tick1", "tick2", "tick3", "dispose-built", "dispose3", "dispose2", "dispose1"}));
    log.clear();
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(ScopeFixture, ParentScopeEndingDisposesItsLiveChildrenFirst) {
    // Held by pointer so the test can end it early. It becomes the parent of the scope added below
    // without being passed to it.
    auto app = std::make_unique<ApplicationScope>(engine, [this](ContainerBuilder& b) {
        b.RegisterInstance(&log);
        b.RegisterEntryPoint<StepsN<1>, Log&>();
    });
    SceneObject* object = scene.CreateObject("screen");
    object->AddComponent<LifetimeScope>([](ContainerBuilder& b) {
        b.RegisterEntryPoint<StepsN<2>, Log&>();  // Log& comes from the application scope
    });
    EXPECT_EQ(object->GetComponent<LifetimeScope>()->GetContainer()->Parent(),
              &app->GetContainer());
    log.clear();

    // The screen object is still in the scene, yet its container is disposed here, ahead of its
    // parent's own steps.
    app.reset();
    EXPECT_EQ(log, (Log{"dispose2", "dispose1"}));
    // Destroying the object whose container has already ended must not dispose it a second time.
    scene.Destroy(object);
    Frame();
    EXPECT_EQ(log, (Log{"dispose2", "dispose1"}));
}

TEST_F(ScopeFixture, AsyncStartRunsWithTheStartStepsAndItsTokenIsCancelledWhenTheScopeEnds) {
    using Tokens = std::vector<async::CancellationToken>;
    struct Counter : IAsyncStartable {
        Counter(Log& sink, Tokens& seen) : log(sink), tokens(seen) {}
        async::Task<> StartAsync(async::CancellationToken token) override {
            log.push_back("async");
            // Stored outside the object, so the test can still query the token after the scope has
            // ended.
            tokens.push_back(token);
            // The loop has no exit of its own and relies on the cancelled token to end the wait.
            for (;;) {
                co_await async::NextFrame(token);
                log.push_back("frame");
            }
        }
        Log& log;
        Tokens& tokens;
    };
    Tokens tokens;
    SceneObject* object = scene.CreateObject("screen");
    object->AddComponent<LifetimeScope>([&](ContainerBuilder& b) {
        b.RegisterInstance(&log);
        b.RegisterInstance(&tokens);
        b.RegisterEntryPoint<Counter, Log&, Tokens&>();
        b.RegisterEntryPoint<StepsN<1>, Log&>();
    });
    log.clear();
    Frame();
    // Counter was registered first, yet "start1" precedes "async": plain starts run before
    // asynchronous ones. "frame" is absent because the first wait lasts until the next frame.
    EXPECT_EQ(log, (Log{"start1", "async", "tick1"}));
    Frame();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_FALSE(tokens[0].IsCancellationRequested());

    scene.Destroy(object);
    Frame();
    EXPECT_TRUE(tokens[0].IsCancellationRequested());
    // Drops what was logged up to the cancellation; a loop still alive would add "frame" in the
    // two frames that follow.
    log.clear();
    Frame();
    Frame();
    EXPECT_TRUE(log.empty());
    // Cancellation is a normal end: no task is left running unattended and nothing is logged as an
    // exception.
    EXPECT_EQ(async::CurrentScheduler().ForgottenTasks(), 0u);
    EXPECT_EQ(LoggedExceptions(), 0);
}

TEST_F(ScopeFixture, ComponentsInTheScopeHierarchyAreInjectedBeforeTheirCreationSteps) {
    const auto screen = scene::Template::Plain("Screen", [this](SceneObject& root) {
        // Added before the children it must find, so its container may be built only once the
        // template's whole tree stands.
        root.AddComponent<LifetimeScope>([](ContainerBuilder& b) {
            b.Register<FixedSize>(Lifetime::Scoped).As<ISize>();
            // Exposed as IPanel alone, which is why asking for Panel itself gives null below.
            b.RegisterComponentInHierarchy<Panel>().As<IPanel>();
            b.AutoInjectHierarchy();
        });
        SceneObject* hidden = root.CreateChild("Hidden");
        hidden->SetActive(false);
        hidden->AddComponent<Panel>(&log);
        root.CreateChild("Label")->AddComponent<Label>();
    });
    SceneObject* root = screen.Instantiate(scene, nullptr);

    // The true argument includes inactive objects; without it the hidden panel would be missed.
    auto* panel = root->GetComponentInChildren<Panel>(true);
    auto* label = root->GetComponentInChildren<Label>();
    Container* container = root->GetComponent<LifetimeScope>()->GetContainer();
    EXPECT_EQ(log, (Log{"build", "awake"}));  // found on an inactive object, injected first
    EXPECT_EQ(panel->size, 2.5f);
    EXPECT_EQ(panel->seenPanels, 1u);
    EXPECT_EQ(&container->Resolve<IPanel>(), static_cast<IPanel*>(panel));
    EXPECT_EQ(container->TryResolve<Panel>(), nullptr);
    EXPECT_EQ(label->size, 2.5f);

    // The tree was already injected when the scope was built, so this second pass must leave Label
    // alone.
    container->Inject(*root);
    EXPECT_EQ(label->calls, 1);  // at most once

    // Destroys only the panel's object, so the container lives on with a registration whose
    // component is gone.
    scene.Destroy(&panel->GetObject());
    Frame();
    EXPECT_THROW(container->Resolve<IPanel>(), std::logic_error);  // never a dangling component
}

TEST_F(ScopeFixture, ComponentRegistrationsSearchTheScopeObjectOrElseTheWholeScene) {
    SceneObject* game = scene.CreateObject("Game");
    // Two levels down under a different root, so the search has to go through descendants and not
    // just top-level objects.
    scene.CreateObject("Start")->CreateChild("Audio")->AddComponent<Frames>(&log);

    ContainerBuilder whole;
    whole.RegisterComponentInHierarchy<Frames>();
    auto app = whole.Build(engine);
    EXPECT_NE(app->TryResolve<Frames>(), nullptr);

    ContainerBuilder scoped;
    scoped.RegisterComponentInHierarchy<Frames>();
    try {
        // The third argument limits the search to Game and its descendants. The missing component
        // is reported by Build itself, not at the first resolution.
        scoped.Build(engine, nullptr, game);
        FAIL() << "a component outside the scope's object was accepted";
    } catch (const std::out_of_range& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Frames"), std::string::npos) << message;
        EXPECT_NE(message.find("'Game'"), std::string::npos) << message;
    }
}

TEST_F(ScopeFixture, CopyThroughTheContainerInjectsItButLeavesNestedScopesTheirOwn) {
    // The value tells which scope did the injecting: 1 for the application, 9 for the nested one.
    struct Sizes : ISize {
        explicit Sizes(float value) : size(value) {}
        float Size() const override { return size; }
        float size;
    };
    ApplicationScope app(engine, [](ContainerBuilder& b) {
        b.RegisterInstance(std::make_unique<Sizes>(1.f)).As<ISize>();
    });
    const auto dialog = scene::Template::Plain("Dialog", [this](SceneObject& root) {
        root.AddComponent<Panel>(&log);
        SceneObject* game = root.CreateChild("Game");
        game->AddComponent<LifetimeScope>([](ContainerBuilder& b) {
            b.RegisterInstance(std::make_unique<Sizes>(9.f)).As<ISize>();
            b.AutoInjectHierarchy();
        });
        game->CreateChild("Label")->AddComponent<Label>();
    });

    // Injects the copy from the application scope but stops at Game, whose own scope handles
    // everything below it.
    SceneObject* root = app.GetContainer().Instantiate(dialog, nullptr);

    EXPECT_EQ(log, (Log{"build", "awake"}));
    EXPECT_EQ(root->GetComponent<Panel>()->size, 1.f);
    auto* label = root->GetComponentInChildren<Label>();
    // A count of 1 with size 9 rules out an earlier injection from the application scope that was
    // merely overwritten.
    EXPECT_EQ(label->calls, 1);
    EXPECT_EQ(label->size, 9.f);
    EXPECT_EQ(root->Find("Game")->GetComponent<LifetimeScope>()->GetContainer()->Parent(),
              &app.GetContainer());
    // Removes the copy while app still exists, so the nested scope ends before its parent.
    scene.DestroyImmediate(root);
}

TEST_F(ScopeFixture, PiecesCopiedBeforeTheBuildAreInjectedBeforeTheirCreationSteps) {
    // Like a game screen: its scope copies its pieces from templates, then wires them.
    struct SpawningScope : LifetimeScope {
        explicit SpawningScope(Log* sink) : log(sink) {}
        // Runs before the hierarchy is searched for registered components. Were the piece copied
        // later, looking for Panel would fail the build.
        void BeforeBuild() override {
            const auto piece = scene::Template::Plain(
                "Piece", [this](SceneObject& root) { root.AddComponent<Panel>(log); });
            // The scope's own object is the parent, which puts the copy inside the hierarchy being
            // searched.
            piece.Instantiate(GetScene(), &GetObject());
        }
        void Configure(ContainerBuilder& b) override {
            b.Register<FixedSize>(Lifetime::Scoped).As<ISize>();
            b.RegisterComponentInHierarchy<Panel>();
        }
        Log* log;
    };
    SceneObject* screen = scene.CreateObject("Screen");
    screen->AddComponent<SpawningScope>(&log);
    // No frame has been stepped: adding the component alone copies the piece, builds the
    // container, injects and awakens.
    EXPECT_EQ(log, (Log{"build", "awake"}));
    // A copy takes its template's name with "(Clone)" appended.
    EXPECT_EQ(screen->Find("Piece(Clone)")->GetComponent<Panel>()->size, 2.5f);
}
