/*
 * Checks the container's rules through its public calls: which types a registration answers to,
 * how nested scopes share or rebuild objects, how constructor arguments are found and which
 * exceptions report a failure. Small structs in an unnamed namespace act as services and
 * consumers, and the fixture turns a configuring lambda into a built container. Where a test has
 * two scopes, the child is declared after its parent and so is destroyed first, unless the test
 * resets the parent itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/di/ContainerBuilder.h"

using namespace engine;
using namespace engine::di;

namespace {

struct IName {
    virtual ~IName() = default;
    virtual std::string Name() const = 0;
};
struct ICount {
    virtual ~ICount() = default;
    virtual int Count() const = 0;
};

// The two bases sit at different addresses inside one object, so a test that compares addresses
// must first cast to the same base.
struct Named : IName, ICount {
    // The default value lets the container build the class without arguments; such an object shows
    // up as "named" in the lists below.
    explicit Named(std::string value = "named") : name(std::move(value)) {}
    std::string Name() const override { return name; }
    int Count() const override { return 1; }
    std::string name;
};

struct Unregistered {};

// A scoped class whose collaborator comes from the scope that builds it.
struct Greeter {
    explicit Greeter(IName& named) : name(named) {}
    // Kept as a reference so that a test can tell by address and name which scope supplied it.
    IName& name;
};

// Takes one parameter of each supported form: a reference, a pointer, a list, the resolver itself
// and a plain value.
struct Consumer {
    Consumer(IName& named, ICount* counted, std::vector<IName*> every, Resolver& resolving,
             std::function<int(int)> doubling)
        : name(named),
          count(counted),
          all(std::move(every)),
          resolver(resolving),
          twice(std::move(doubling)) {}
    IName& name;
    ICount* count;
    std::vector<IName*> all;
    Resolver& resolver;
    std::function<int(int)> twice;
};

// CycleA's constructor mentions CycleB before that class is defined, so the name must be declared
// first.
struct CycleB;
struct CycleA {
    explicit CycleA(CycleB&) {}
};
struct CycleB {
    explicit CycleB(CycleA&) {}
};

// The engine is a fixture member, so it outlives the containers that test bodies hold in local
// variables.
class ContainerFixture : public ::testing::Test {
  protected:
    core::Engine engine;

    // The builder lives only for this call, so the container must stand without it. Exceptions
    // from configuring or building pass on to the caller, which the null-instance check relies on.
    std::unique_ptr<Container> Build(const std::function<void(ContainerBuilder&)>& configure,
                                     Container* parent = nullptr) {
        ContainerBuilder builder;
        configure(builder);
        return builder.Build(engine, parent);
    }
};

std::vector<std::string> Names(const std::vector<IName*>& list) {
    std::vector<std::string> names;
    for (IName* n : list) {
        names.push_back(n->Name());
    }
    return names;
}

}  // namespace

TEST_F(ContainerFixture, ExposureDecidesUnderWhichTypesARegistrationResolves) {
    // Separate local classes give each registration its own type, and their names can be searched
    // for in error messages.
    struct OnlyInterfaces : Named {};
    struct AllAndSelf : Named {};
    struct ByDefault : Named {};
    auto c = Build([](ContainerBuilder& b) {
        // Naming an interface replaces the default exposure as the class itself, so asking for
        // OnlyInterfaces fails below.
        b.Register<OnlyInterfaces>(Lifetime::Singleton).As<IName>();
        b.Register<AllAndSelf>(Lifetime::Singleton)
            .AsImplementedInterfaces<IName, ICount>()
            .AsSelf();
        b.Register<ByDefault>(Lifetime::Singleton);
    });

    EXPECT_EQ(c->TryResolve<OnlyInterfaces>(), nullptr);
    // Caught by hand because the text matters too: it must name the type and point to the AsSelf()
    // call that would help.
    try {
        c->Resolve<OnlyInterfaces>();
        FAIL() << "a class registered only under interfaces resolved as itself";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("OnlyInterfaces"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("AsSelf()"), std::string::npos) << e.what();
    }

    auto& all = c->Resolve<AllAndSelf>();
    // One singleton answers for the class and its interfaces; the cast moves the pointer to the
    // ICount base before comparing.
    EXPECT_EQ(&c->Resolve<ICount>(), static_cast<ICount*>(&all));
    EXPECT_EQ(c->ResolveAll<IName>().size(), 2u);  // the by-default one is not an IName

    EXPECT_NE(c->TryResolve<ByDefault>(), nullptr);
}

TEST_F(ContainerFixture, UnregisteredTypeThrowsNamingTheType) {
    auto c = Build([](ContainerBuilder&) {});
    try {
        c->Resolve<Unregistered>();
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Unregistered"), std::string::npos) << e.what();
    }
    // A list request with no match gives an empty list, where a single resolution throws.
    EXPECT_TRUE(c->ResolveAll<IName>().empty());
}

TEST_F(ContainerFixture, ListsHoldEveryRegistrationParentsFirstInRegistrationOrder) {
    auto parent = Build([](ContainerBuilder& b) {
        b.RegisterInstance(std::make_unique<Named>("parent")).As<IName>();
    });
    auto child = Build(
        [](ContainerBuilder& b) {
            // Factory, class and instance are mixed, with different lifetimes, so that only the
            // order of registration can explain the order of the list.
            b.RegisterFactory<Named>([](Resolver&) { return Named("factory"); }, Lifetime::Scoped)
                .As<IName>();
            b.Register<Named>(Lifetime::Singleton).As<IName>();
            b.RegisterInstance(std::make_unique<Named>("last")).As<IName>();
        },
        parent.get());

    EXPECT_EQ(Names(child->ResolveAll<IName>()),
              (std::vector<std::string>{"parent", "factory", "named", "last"}));
    // The child's three registrations leave the parent's list at its single entry.
    EXPECT_EQ(Names(parent->ResolveAll<IName>()), (std::vector<std::string>{"parent"}));
    // A single resolution takes the nearest scope's last registration.
    EXPECT_EQ(child->Resolve<IName>().Name(), "last");
    EXPECT_EQ(parent->Resolve<IName>().Name(), "parent");
}

TEST_F(ContainerFixture, SingletonsAreSharedScopedAreMadePerScopeFromThatScope) {
    // Empty on purpose: only its address is compared.
    struct Shared {};
    auto parent = Build([](ContainerBuilder& b) {
        b.Register<Shared>(Lifetime::Singleton);
        // Registered ahead of the IName it needs. Arguments are looked up on resolution, so the
        // order of these two lines doesn't matter.
        b.Register<Greeter, IName&>(Lifetime::Scoped);
        b.RegisterInstance(std::make_unique<Named>("parent")).As<IName>();
    });
    auto childA = Build(
        [](ContainerBuilder& b) {
            b.RegisterInstance(std::make_unique<Named>("child")).As<IName>();
        },
        parent.get());
    // Registers nothing, so whatever it resolves must come through the parent.
    auto childB = Build([](ContainerBuilder&) {}, parent.get());

    EXPECT_EQ(&childA->Resolve<Shared>(), &parent->Resolve<Shared>());
    EXPECT_EQ(&childB->Resolve<Shared>(), &parent->Resolve<Shared>());

    Greeter& inParent = parent->Resolve<Greeter>();
    Greeter& inA = childA->Resolve<Greeter>();
    Greeter& inB = childB->Resolve<Greeter>();
    // Scoped means one object per scope: a second request in the same scope returns the first
    // object.
    EXPECT_EQ(&childA->Resolve<Greeter>(), &inA);
    EXPECT_NE(&inA, &inParent);
    EXPECT_NE(&inA, &inB);
    EXPECT_EQ(inParent.name.Name(), "parent");
    // The Greeter registration belongs to the parent, yet its argument is looked up from the
    // asking scope. childA finds its own "child", while childB has no IName and falls back to
    // "parent".
    EXPECT_EQ(inA.name.Name(), "child");
    EXPECT_EQ(inB.name.Name(), "parent");

    // The parent never sees its children's registrations.
    EXPECT_EQ(&childA->Resolve<IName>(), &childA->Resolve<Greeter>().name);
    EXPECT_EQ(parent->ResolveAll<IName>().size(), 1u);
}

TEST_F(ContainerFixture, ConstructorArgumentsAreResolvedByDeclaredType) {
    auto c = Build([](ContainerBuilder& b) {
        b.Register<Named>(Lifetime::Singleton).AsImplementedInterfaces<IName, ICount>();
        // As the later IName it wins the single lookup, while ICount still comes from the first
        // registration.
        b.RegisterInstance(std::make_unique<Named>("second")).As<IName>();
        // The type is spelled out because the factory returns a bare lambda, and Consumer asks for
        // exactly this std::function type.
        b.RegisterFactory<std::function<int(int)>>(
            [](Resolver&) { return [](int x) { return 2 * x; }; }, Lifetime::Singleton);
        // The types after the class repeat its constructor's parameters in order, since C++ offers
        // no way to read them from the constructor.
        b.Register<Consumer, IName&, ICount*, std::vector<IName*>, Resolver&,
                   std::function<int(int)>>(Lifetime::Singleton);
    });

    Consumer& consumer = c->Resolve<Consumer>();
    EXPECT_EQ(consumer.name.Name(), "second");
    EXPECT_EQ(consumer.count, &c->Resolve<ICount>());
    EXPECT_EQ(Names(consumer.all), (std::vector<std::string>{"named", "second"}));
    EXPECT_EQ(&consumer.resolver, static_cast<Resolver*>(c.get()));
    EXPECT_EQ(consumer.twice(21), 42);
}

TEST_F(ContainerFixture, InstancesAreKeptOrBorrowedAndFactoriesRunOncePerLifetime) {
    // Writes to a flag outside the object, so its destruction can be seen after it is gone.
    struct Tracked {
        explicit Tracked(bool* flag) : alive(flag) { *alive = true; }
        ~Tracked() { *alive = false; }
        bool* alive;
    };
    // These locals are declared before the containers because the factories and Tracked keep
    // references or pointers to them.
    bool ownedAlive = false;
    Named borrowed("borrowed");
    int singletonCalls = 0;
    int scopedCalls = 0;
    auto parent = Build([&](ContainerBuilder& b) {
        b.RegisterInstance(std::make_unique<Tracked>(&ownedAlive));
        // A raw pointer is only borrowed: the container must not delete this stack object, whereas
        // the unique_ptr above hands over ownership.
        b.RegisterInstance(&borrowed).As<IName>();
        b.RegisterFactory<ICount>(
            [&](Resolver&) {
                ++singletonCalls;
                return std::make_unique<Named>();
            },
            Lifetime::Singleton);
        // The returned number tells which call made the value: the parent's stays 1 when asked
        // twice, and the child's own is 2.
        b.RegisterFactory<int>([&](Resolver&) { return ++scopedCalls; }, Lifetime::Scoped);
    });
    auto child = Build([](ContainerBuilder&) {}, parent.get());

    EXPECT_EQ(&parent->Resolve<IName>(), &borrowed);
    parent->Resolve<ICount>();
    child->Resolve<ICount>();
    EXPECT_EQ(singletonCalls, 1);
    EXPECT_EQ(parent->Resolve<int>(), 1);
    EXPECT_EQ(parent->Resolve<int>(), 1);
    EXPECT_EQ(child->Resolve<int>(), 2);

    EXPECT_TRUE(ownedAlive);
    // The child variable still owns its container object, so it can be queried after the parent
    // ends, but resolving from it throws.
    parent.reset();
    EXPECT_FALSE(ownedAlive);
    EXPECT_TRUE(child->IsDisposed());  // the parent took its child down with it
    EXPECT_THROW(child->Resolve<ICount>(), std::logic_error);

    // A factory's null is noticed only when it runs, at resolution. A null instance is refused
    // before Build returns; the cast gives the bare nullptr a type to register.
    auto nullFactory = Build([](ContainerBuilder& b) {
        b.RegisterFactory<Named>([](Resolver&) { return std::unique_ptr<Named>(); },
                                 Lifetime::Singleton);
    });
    EXPECT_THROW(nullFactory->Resolve<Named>(), std::runtime_error);
    EXPECT_THROW(
        Build([](ContainerBuilder& b) { b.RegisterInstance(static_cast<Named*>(nullptr)); }),
        std::invalid_argument);
}

TEST_F(ContainerFixture, CircularDependencyIsReportedWithItsChain) {
    auto c = Build([](ContainerBuilder& b) {
        // Each class needs the other finished first. Building the container still succeeds,
        // because neither is constructed until it is asked for.
        b.Register<CycleA, CycleB&>(Lifetime::Singleton);
        b.Register<CycleB, CycleA&>(Lifetime::Singleton);
    });
    try {
        c->Resolve<CycleA>();
        FAIL();
    } catch (const std::logic_error& e) {
        const std::string message = e.what();
        // The arrow after each name shows that both classes appear as links leading on to another
        // one.
        EXPECT_NE(message.find("CycleA -> "), std::string::npos) << message;
        EXPECT_NE(message.find("CycleB -> "), std::string::npos) << message;
    }
    // Nothing half-built is left behind: the same failure again, not a crash.
    EXPECT_THROW(c->Resolve<CycleB>(), std::logic_error);
}
