/*
 * Checks how the registry makes, hands out and forgets services, and how the start hook ties it to
 * scene unloads. The tests resolve types by key, compare pointers and construction counts, then
 * call Reset and see what is left: multi-scene singletons that exist. Most of the plain tests use
 * a factory of their own, with a HeadlessWorld where a service sits on a scene object. The
 * StartHook tests share ServiceFactory::Instance(), so their fixture resets it before and after
 * each one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/core/ApplicationStart.h"
#include "game/core/IMultiSceneSingleton.h"
#include "game/core/MessageRouter.h"
#include "game/core/ServiceFactory.h"
#include "support/HeadlessWorld.h"

// Named, so the made scene objects have predictable names.
namespace registry_test {

// Each Tag gives a separate type with a counter of its own. The counters are static and not set
// back, so a test compares with a count it took beforehand.
template <int Tag>
struct Counted {
    Counted() { ++made; }
    virtual ~Counted() = default;
    inline static int made = 0;
};
using Shared = Counted<0>;
using Fresh = Counted<1>;
using Both = Counted<2>;
using Unregistered = Counted<3>;

struct IShop {
    virtual ~IShop() = default;
};
struct Shop : IShop {};

// Not a Behaviour itself: that the service needs a scene object shows only in the implementation
// registered for it.
struct IPanel {
    virtual ~IPanel() = default;
};
class Panel : public engine::Behaviour, public IPanel {};

// A scene-bound service that survives registry resets.
class Keeper : public engine::Behaviour, public Orvane::IMultiSceneSingleton {
public:
    // steps tells how far the routine got: 1 once it reaches the wait, 2 after a later frame has
    // resumed it.
    engine::Routine HandleNewSceneLoaded() override {
        ++steps;
        co_await engine::NextFrame{};
        ++steps;
    }
    int steps = 0;
};

}  // namespace registry_test

namespace {

using namespace registry_test;
using Orvane::MessageRouter;
using Orvane::ServiceFactory;
using testing_support::HeadlessWorld;

TEST(ServiceFactory, SingletonsAreMadeOnceOnDemandAndTransientsEveryTime) {
    ServiceFactory factory;
    factory.RegisterSingleton<Shared>();
    factory.RegisterTransient<Fresh, Fresh>();
    factory.RegisterSingleton<Both>();
    factory.RegisterTransient<Both, Both>();
    const int sharedBefore = Shared::made;

    // The argument true asks for an existing instance only.
    EXPECT_EQ(factory.Resolve<Shared>(true), nullptr);
    EXPECT_EQ(Shared::made, sharedBefore) << "only-existing makes nothing";
    const auto shared = factory.Resolve<Shared>();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(factory.Resolve<Shared>(), shared);
    EXPECT_EQ(factory.Resolve<Shared>(true), shared);
    EXPECT_EQ(Shared::made, sharedBefore + 1);

    const auto fresh = factory.Resolve<Fresh>();
    ASSERT_NE(fresh, nullptr);
    // fresh is still held here, so the second instance cannot reuse its address and pass for the
    // same one.
    EXPECT_NE(factory.Resolve<Fresh>(), fresh);
    EXPECT_NE(factory.Resolve<Fresh>(true), nullptr)
        << "only-existing concerns singletons; a transient is always made";

    // Both temporaries live until the comparison is done, so two transients would have different
    // addresses; equal pointers prove one shared instance.
    EXPECT_EQ(factory.Resolve<Both>(), factory.Resolve<Both>()) << "the singleton entry wins";
    EXPECT_EQ(factory.Resolve<Unregistered>(), nullptr);
}

TEST(ServiceFactory, KeysAreTheRequestedTypesExactly) {
    ServiceFactory factory;
    factory.RegisterSingleton<IShop, Shop>();
    const auto shop = factory.Resolve<IShop>();
    EXPECT_NE(dynamic_cast<Shop*>(shop.get()), nullptr);
    EXPECT_EQ(factory.Resolve<Shop>(), nullptr) << "the concrete type is not a key of its own";
}

TEST(ServiceFactory, ResetKeepsOnlyMultiSceneSingletonsThatWereMade) {
    ServiceFactory factory;
    factory.RegisterSingleton<MessageRouter>();
    factory.RegisterTransient<Fresh, Fresh>();
    // Neither service was made. Reset drops the registrations themselves, so the router cannot be
    // resolved until it is registered again.
    factory.Reset();
    EXPECT_TRUE(factory.IsEmpty()) << "a registered router that was never made is forgotten";
    EXPECT_EQ(factory.Resolve<MessageRouter>(), nullptr);

    factory.RegisterSingleton<MessageRouter>();
    factory.RegisterSingleton<Shared>();
    const auto router = factory.Resolve<MessageRouter>();
    ASSERT_NE(factory.Resolve<Shared>(), nullptr);
    factory.Reset();
    EXPECT_FALSE(factory.IsEmpty());
    EXPECT_EQ(factory.Resolve<MessageRouter>(), router);
    // Made, but not multi-scene: its instance and its registration are both gone.
    EXPECT_EQ(factory.Resolve<Shared>(), nullptr);

    // A kept entry has to stay marked as multi-scene, or it would be lost at the second unload.
    factory.Reset();
    EXPECT_EQ(factory.Resolve<MessageRouter>(), router) << "and again on every later reset";
}

TEST(ServiceFactory, AGivenInstanceIsTheSingletonAndSurvivesResetWhenMultiScene) {
    ServiceFactory factory;
    const auto router = std::make_shared<MessageRouter>();
    const auto shop = std::make_shared<Shop>();
    // The key follows from the pointer's type, here MessageRouter and, on the next line, Shop.
    factory.RegisterSingleton(router);
    factory.RegisterSingleton(shop);
    // Passing true still finds it: a given instance counts as made from the moment it is
    // registered.
    EXPECT_EQ(factory.Resolve<MessageRouter>(true), router);
    EXPECT_EQ(factory.Resolve<Shop>(), shop);
    factory.Reset();
    EXPECT_EQ(factory.Resolve<MessageRouter>(), router);
    EXPECT_EQ(factory.Resolve<Shop>(), nullptr);
}

TEST(ServiceFactory, ABehaviourSingletonSitsOnANewObjectOfTheActiveSceneAndGoesWithIt) {
    HeadlessWorld headless;
    headless.LoadScene("one", [](engine::Scene&) {});
    headless.World().RegisterScene("two", [](engine::Scene&) {});
    ServiceFactory factory;
    factory.RegisterSingleton<IPanel, Panel>();

    const auto panel = factory.Resolve<IPanel>();
    auto* behaviour = dynamic_cast<Panel*>(panel.get());
    ASSERT_NE(behaviour, nullptr);
    // The object is named after the requested key, IPanel, and not after Panel. The name includes
    // the namespace, which is why these types are in a named one.
    EXPECT_EQ(behaviour->GetSceneObject().GetName(), "registry_test::IPanel (singleton)");
    EXPECT_EQ(behaviour->GetSceneObject().GetScene().GetName(), "one");
    EXPECT_EQ(factory.Resolve<IPanel>(), panel);

    // The test still holds panel, so the null result below comes from the behaviour being
    // destroyed with scene "one", not from a released last pointer.
    headless.World().LoadScene("two");
    EXPECT_EQ(headless.World().FindObjectOfType<Panel>(), nullptr);
    EXPECT_EQ(factory.Resolve<IPanel>(), nullptr) << "a destroyed instance counts as none";
}

TEST(ServiceFactory, HandleNewSceneLoadedRunsOnLiveMultiSceneBehavioursOnly) {
    HeadlessWorld headless;
    ServiceFactory factory;
    factory.RegisterSingleton<Keeper>();
    // Kept by the reset like the keeper, but no behaviour, so HandleNewSceneLoaded has to pass
    // over it.
    factory.RegisterSingleton<MessageRouter>();
    const auto keeper = factory.Resolve<Keeper>();
    ASSERT_NE(factory.Resolve<MessageRouter>(), nullptr);
    factory.Reset();
    ASSERT_EQ(factory.Resolve<Keeper>(true), keeper) << "a made multi-scene behaviour is kept";

    factory.HandleNewSceneLoaded();
    EXPECT_EQ(keeper->steps, 1) << "the routine runs up to its first wait at once";
    headless.Step();
    EXPECT_EQ(keeper->steps, 2);

    keeper->GetSceneObject().Destroy();
    // Lets the destruction take effect; keeper and the factory may still hold the pointer, so the
    // call below has to notice that the behaviour is gone.
    headless.Step();
    factory.HandleNewSceneLoaded();
    EXPECT_TRUE(headless.LogLines().Lines().empty()) << "the gone behaviour is skipped quietly";
}

// The start hook works on the process-wide registry, which the router outlives tests in.
class StartHook : public testing::Test {
protected:
    void SetUp() override { ServiceFactory::Instance().Reset(); }
    void TearDown() override {
        // The reset keeps a router that was made, so the router's own state is cleared separately.
        // Passing true avoids making one just to clean it.
        ServiceFactory::Instance().Reset();
        if (const auto router = ServiceFactory::Instance().Resolve<MessageRouter>(true))
            router->Reset();
    }
};

// The start hook, then a scene unload before any message: prints whether the router existed
// before, after the hook and after the unload, and whether the registry kept it.
void ReportAFirstUnload() {
    ServiceFactory& registry = ServiceFactory::Instance();
    // Each look at the router passes true; a plain Resolve could make the very instance whose
    // absence is being reported.
    const bool before = registry.Resolve<MessageRouter>(true) != nullptr;
    bool afterTheHook = false;
    bool afterTheUnload = false;
    {
        // The inner block ends the world before the report, so "kept" describes the registry after
        // the world is gone.
        HeadlessWorld headless;
        Orvane::ApplicationStart::OnStartBeforeSceneLoad(headless.World());
        afterTheHook = registry.Resolve<MessageRouter>(true) != nullptr;
        // Replaces the scene the world started with, and that unload is the event under test.
        headless.LoadScene("one", [](engine::Scene&) {});
        afterTheUnload = registry.Resolve<MessageRouter>(true) != nullptr;
    }
    // Goes to stderr because EXPECT_EXIT matches its pattern against the child's stderr.
    std::fprintf(stderr, "router before %d, after the hook %d, after the unload %d, kept %d\n",
                 before, afterTheHook, afterTheUnload, !registry.IsEmpty());
}

// Only a process that has not made the router yet shows the unload making it, and earlier
// tests in this process may have made it: the case runs in a process of its own (the test
// binary started again for this test alone).
TEST_F(StartHook, ASceneUnloadBeforeAnyMessageStillEndsWithAMadeRouter) {
    // This style starts the binary again for the child; the "fast" style forks the running process
    // and would inherit a router made earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The explicit exit is needed: a death test fails when its statement simply returns.
    EXPECT_EXIT((ReportAFirstUnload(), std::exit(0)), testing::ExitedWithCode(0),
                "router before 0, after the hook 0, after the unload 1, kept 1");
}

TEST_F(StartHook, EveryWorldGetsOneUnloadListenerThatResetsTheRegistry) {
    // The second round shows that a new world gets its own listener although the registry is the
    // one from the first.
    for (int world = 0; world < 2; ++world) {
        HeadlessWorld headless;
        Orvane::ApplicationStart::OnStartBeforeSceneLoad(headless.World());
        // OnStartBeforeSceneLoad has already added the listener; adding it again for the same
        // world must leave the count at 1, or an unload would reset twice.
        Orvane::ApplicationStart::RegisterSceneEvent(headless.World());
        EXPECT_EQ(headless.World().SceneUnloaded.ListenerCount(), 1u);

        ServiceFactory::Instance().RegisterSingleton<Shared>();
        ASSERT_NE(ServiceFactory::Instance().Resolve<Shared>(), nullptr);
        headless.LoadScene("one", [](engine::Scene&) {});
        EXPECT_EQ(ServiceFactory::Instance().Resolve<Shared>(), nullptr) << "world " << world;
        // This test never registers the router, so finding it here shows that the hook's side did.
        EXPECT_NE(ServiceFactory::Instance().Resolve<MessageRouter>(), nullptr)
            << "world " << world;
    }
}

}  // namespace
