/*
 * Checks the router that carries typed messages to handlers, first as a plain local object and
 * then through GameUtils and the process-wide registry. A raise picks the handlers by the
 * message's run-time class and calls them in the order they were added. Removals made during a
 * raise are queued, and a handler that fails ends that delivery with one logged error. The
 * handlers write into journals or counters owned by the test, so a router that outlives a test
 * must be emptied.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/ApplicationStart.h"
#include "game/core/GameMessages.h"
#include "game/core/GameUtils.h"
#include "game/core/MessageRouter.h"
#include "game/core/ServiceFactory.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;
using Orvane::MessageRouter;
using Orvane::GameMessages::AppOpenAdMessage;
using Orvane::GameMessages::InternetMessage;
using testing_support::HeadlessWorld;

// A handler object that writes what it saw into a shared journal.
struct Listener {
    std::string name;
    std::vector<std::string>* journal;

    void OnAd(const AppOpenAdMessage&) { journal->push_back(name); }
    void OnOtherAd(const AppOpenAdMessage&) { journal->push_back(name + "-other"); }
};

struct BaseMessage {
    // The virtual destructor makes the class polymorphic. Without a virtual function, a reference
    // to the base would reveal only its static type, and the raise through asBase below could not
    // find the derived handlers.
    virtual ~BaseMessage() = default;
};
struct DerivedMessage : BaseMessage {
    int value = 7;
};

TEST(MessageRouter, DeliversInOrderToTheExactRunTimeClassOnly) {
    engine::LogCapture log;
    std::vector<std::string> journal;
    MessageRouter router;
    router.AddHandler<BaseMessage>([&](const BaseMessage&) { journal.push_back("base"); });
    router.AddHandler<DerivedMessage>([&](const DerivedMessage& msg) {
        journal.push_back("first " + std::to_string(msg.value));
    });
    router.AddHandler<DerivedMessage>([&](const DerivedMessage&) { journal.push_back("second"); });

    DerivedMessage derived;
    derived.value = 9;
    const BaseMessage& asBase = derived;
    router.RaiseMessage(asBase);
    EXPECT_EQ(journal, (std::vector<std::string>{"first 9", "second"}))
        << "a subclass message reaches neither the base handlers nor depends on the static type";

    journal.clear();
    router.RaiseMessage(InternetMessage{});
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Lines().empty()) << "a class without handlers is not an error";
}

TEST(MessageRouter, HandlerIdentityIsTargetAndMethod) {
    std::vector<std::string> journal;
    Listener a{"a", &journal};
    Listener b{"b", &journal};
    MessageRouter router;
    router.AddHandler<AppOpenAdMessage>(&a, &Listener::OnAd);
    router.AddHandler<AppOpenAdMessage>(&a, &Listener::OnAd);
    router.AddHandler<AppOpenAdMessage>(&a, &Listener::OnOtherAd);
    router.AddHandler<AppOpenAdMessage>(&b, &Listener::OnAd);
    router.RaiseMessage(AppOpenAdMessage{});
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a-other", "b"}))
        << "the second add is ignored";

    journal.clear();
    router.RemoveHandler<AppOpenAdMessage>(&a, &Listener::OnAd);
    // b's handler was added for AppOpenAdMessage, so asking for its removal from InternetMessage
    // changes nothing and b is still called below.
    router.RemoveHandler<InternetMessage>(&b, &Listener::OnAd);
    router.RaiseMessage(AppOpenAdMessage{});
    EXPECT_EQ(journal, (std::vector<std::string>{"a-other", "b"}))
        << "removal takes exactly that pair, and only from the class it is asked for";
}

TEST(MessageRouter, CallableHandlersAreRemovedByTheirToken) {
    int first = 0;
    int second = 0;
    MessageRouter router;
    const Orvane::HandlerToken token =
        router.AddHandler<InternetMessage>([&](const InternetMessage&) { ++first; });
    router.AddHandler<InternetMessage>([&](const InternetMessage&) { ++second; });
    router.RemoveHandler<InternetMessage>(token);
    router.RaiseMessage(InternetMessage{});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(MessageRouter, RemovalsDuringARaiseWaitUntilItEnds) {
    std::vector<std::string> journal;
    MessageRouter router;
    // Both tokens are declared ahead of the handlers because the lambda captures them by
    // reference. They are assigned as the handlers are added and read only when the message is
    // raised, when both are filled in.
    Orvane::HandlerToken self;
    Orvane::HandlerToken later;
    router.AddHandler<InternetMessage>(
        [&](const InternetMessage&) { journal.push_back("before"); });
    self = router.AddHandler<InternetMessage>([&](const InternetMessage&) {
        journal.push_back("self");
        EXPECT_TRUE(router.IsRaisingMessage());
        router.RemoveHandler<InternetMessage>(self);
        router.RemoveHandler<InternetMessage>(later);
    });
    later = router.AddHandler<InternetMessage>(
        [&](const InternetMessage&) { journal.push_back("later"); });

    router.RaiseMessage(InternetMessage{});
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "self", "later"}))
        << "every handler present when the raise began is called";
    EXPECT_FALSE(router.IsRaisingMessage());

    // The removals queued during the first raise have been carried out by now, so the second one
    // finds a single handler.
    journal.clear();
    router.RaiseMessage(InternetMessage{});
    EXPECT_EQ(journal, (std::vector<std::string>{"before"}));
}

// One way a handler can fail, and the failure text the log line must end with.
struct FailureCase {
    // Becomes the last part of the generated test's name, so it must be unique in the list and
    // hold only letters, digits or underscores.
    const char* name;
    std::function<void(MessageRouter&)> fail;
    const char* text;
};

class FailingHandler : public testing::TestWithParam<FailureCase> {};

TEST_P(FailingHandler, StopsThatDeliveryLogsOnceAndTheNextRaiseWorks) {
    engine::LogCapture log;
    std::vector<std::string> journal;
    MessageRouter router;
    bool failNow = true;
    router.AddHandler<AppOpenAdMessage>(
        [&](const AppOpenAdMessage&) { journal.push_back("first"); });
    router.AddHandler<AppOpenAdMessage>([&](const AppOpenAdMessage&) {
        journal.push_back("failing");
        // exchange returns true once and clears the flag before the failure happens, so even a
        // throw leaves it cleared. The second raise then runs all three handlers, which shows that
        // the first failure left no lasting mark.
        if (std::exchange(failNow, false))
            GetParam().fail(router);
    });
    router.AddHandler<AppOpenAdMessage>(
        [&](const AppOpenAdMessage&) { journal.push_back("after"); });

    router.RaiseMessage(AppOpenAdMessage{});
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "failing"}));
    EXPECT_FALSE(router.IsRaisingMessage());
    // The line names the message class in full and ends with the failure's own text. Comparing the
    // whole list also proves that one failure gives one line.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  std::string(
                      "Exception while raising message Orvane::GameMessages::AppOpenAdMessage: ") +
                  GetParam().text}));

    journal.clear();
    router.RaiseMessage(AppOpenAdMessage{});
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "failing", "after"}));
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
}

// The three rows are a standard exception, whose what() text is logged, a thrown int, which has no
// text and becomes unknown error, and a handler that adds another to the list in use. The added
// handler does nothing, so although it stays, the second raise's journal is the same in every row.
INSTANTIATE_TEST_SUITE_P(
    MessageRouter, FailingHandler,
    testing::Values(
        FailureCase{"Throws", [](MessageRouter&) { throw std::runtime_error("no fill"); },
                    "no fill"},
        FailureCase{"ThrowsANonException", [](MessageRouter&) { throw 42; }, "unknown error"},
        FailureCase{"AddsToTheListBeingWalked",
                    [](MessageRouter& router) {
                        // Added for good, but it breaks the walk it was added during.
                        router.AddHandler<AppOpenAdMessage>([](const AppOpenAdMessage&) {});
                    },
                    "the handler list was changed while the message was being raised"}),
    [](const testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

TEST(MessageRouter, RemovalsLeftByAFailedRaiseApplyAtTheNextRaiseThatFindsHandlers) {
    engine::LogCapture log;
    int removedCalls = 0;
    MessageRouter router;
    Orvane::HandlerToken removed;
    router.AddHandler<AppOpenAdMessage>([&](const AppOpenAdMessage& msg) {
        // Only the CLOSED message queues the removal and throws. The last raise uses the default
        // state and returns here, so the error count stays at one.
        if (msg.AppOpenAdState != Orvane::AppOpenAdState::CLOSED)
            return;
        router.RemoveHandler<AppOpenAdMessage>(removed);
        throw std::runtime_error("closed badly");
    });
    removed = router.AddHandler<AppOpenAdMessage>([&](const AppOpenAdMessage&) { ++removedCalls; });
    // Queued removals are carried out by a raise that finds handlers, so the InternetMessage raise
    // needs this one even though it does nothing. The first raise fails before reaching the
    // counter, the second clears it away, and the third no longer finds it.
    router.AddHandler<InternetMessage>([](const InternetMessage&) {});

    router.RaiseMessage(AppOpenAdMessage{Orvane::AppOpenAdState::CLOSED});
    router.RaiseMessage(InternetMessage{});
    router.RaiseMessage(AppOpenAdMessage{});
    EXPECT_EQ(removedCalls, 0) << "the other class's raise carried out the queued removal";
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
}

TEST(MessageRouter, ResetForgetsEveryHandlerEvenFromInsideARaise) {
    std::vector<std::string> journal;
    MessageRouter router;
    router.AddHandler<InternetMessage>([&](const InternetMessage&) {
        journal.push_back("resetting");
        // Resetting from inside a handler does not cut the walk short: second is still called. The
        // next raises reach nobody, for this class or the other.
        router.Reset();
    });
    router.AddHandler<InternetMessage>(
        [&](const InternetMessage&) { journal.push_back("second"); });
    router.AddHandler<AppOpenAdMessage>([&](const AppOpenAdMessage&) { journal.push_back("ad"); });

    router.RaiseMessage(InternetMessage{});
    EXPECT_EQ(journal, (std::vector<std::string>{"resetting", "second"}))
        << "the raise in progress finishes over the handlers it started with";
    journal.clear();
    router.RaiseMessage(InternetMessage{});
    router.RaiseMessage(AppOpenAdMessage{});
    EXPECT_TRUE(journal.empty());
}

// Unlike Listener, this handler object belongs to the engine and can be deleted while the router
// still lists it. calls must be set before a message arrives, since OnAd dereferences it.
class AdWatcher : public engine::Behaviour {
public:
    int* calls = nullptr;
    void OnAd(const AppOpenAdMessage&) { ++*calls; }
};

TEST(MessageRouter, HandlersOfDeletedBehavioursAreSkippedAndDoNotBlockANewOne) {
    int oldCalls = 0;
    int newCalls = 0;
    HeadlessWorld headless;
    MessageRouter router;
    engine::SceneObject& oldObject = headless.World().CreateObject("old");
    AdWatcher& old = oldObject.AddComponent<AdWatcher>();
    old.calls = &oldCalls;
    router.AddHandler<AppOpenAdMessage>(&old, &AdWatcher::OnAd);
    oldObject.Destroy();
    // Destroy is followed by a step so that the behaviour is gone when the message is raised. Its
    // handler is never removed by hand.
    headless.Step();

    router.RaiseMessage(AppOpenAdMessage{});
    EXPECT_EQ(oldCalls, 0);

    AdWatcher& fresh = headless.World().CreateObject("new").AddComponent<AdWatcher>();
    fresh.calls = &newCalls;
    // Handlers are told apart by target and method, so a new behaviour at the old address would
    // look like a repeated add and be ignored if the dead entry still counted.
    router.AddHandler<AppOpenAdMessage>(&fresh, &AdWatcher::OnAd);
    router.RaiseMessage(AppOpenAdMessage{});
    EXPECT_EQ(newCalls, 1) << "even if the new behaviour took the old one's address";
}

// The game reaches the router through GameUtils and the process-wide registry; the start hook
// wires the reset on scene unload. Every test here starts from a registered, empty router.
class RoutedThroughTheRegistry : public testing::Test {
protected:
    // Clears what earlier tests left in the process-wide registry before the hook wires this
    // test's world. Resolve can give null here, so the router is emptied only if there is one.
    // Scene one is loaded so that a test can unload it by loading two; both scenes are empty.
    void SetUp() override {
        Orvane::ServiceFactory& registry = Orvane::ServiceFactory::Instance();
        registry.Reset();
        if (const auto router = registry.Resolve<MessageRouter>(true))
            router->Reset();
        Orvane::ApplicationStart::OnStartBeforeSceneLoad(headless.World());
        headless.World().RegisterScene("one", [](engine::Scene&) {});
        headless.World().RegisterScene("two", [](engine::Scene&) {});
        headless.World().LoadScene("one");
    }
    // The router outlives the test; its handlers capture the test's locals.
    void TearDown() override {
        if (const auto router = Orvane::ServiceFactory::Instance().Resolve<MessageRouter>(true))
            router->Reset();
    }

    HeadlessWorld headless;
};

TEST_F(RoutedThroughTheRegistry, GameUtilsReachesTheOneRouter) {
    std::vector<bool> seen;
    const Orvane::HandlerToken token = Orvane::GameUtils::AddHandler<InternetMessage>(
        [&](const InternetMessage& msg) { seen.push_back(msg.isConnected); });
    Orvane::GameUtils::RaiseMessage(InternetMessage{false});
    Orvane::GameUtils::RemoveHandler<InternetMessage>(token);
    Orvane::GameUtils::RaiseMessage(InternetMessage{});
    // Only the message raised between adding and removing the handler is seen. The later
    // InternetMessage{} would add a second entry if the token had not removed it.
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    EXPECT_NE(Orvane::ServiceFactory::Instance().Resolve<MessageRouter>(true), nullptr);
}

TEST_F(RoutedThroughTheRegistry, AfterASceneUnloadAMessageReachesNobody) {
    int calls = 0;
    Orvane::GameUtils::AddHandler<AppOpenAdMessage>([&](const AppOpenAdMessage&) { ++calls; });
    const auto before = Orvane::ServiceFactory::Instance().Resolve<MessageRouter>();

    // Loading the second scene unloads the first, and that unload empties the router. The router
    // held in before is then compared with a fresh Resolve, to show it was emptied and not
    // replaced.
    headless.World().LoadScene("two");
    Orvane::GameUtils::RaiseMessage(AppOpenAdMessage{Orvane::AppOpenAdState::CLOSED});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Orvane::ServiceFactory::Instance().Resolve<MessageRouter>(), before)
        << "the router itself survives the unload";

    Orvane::GameUtils::AddHandler<AppOpenAdMessage>([&](const AppOpenAdMessage&) { ++calls; });
    Orvane::GameUtils::RaiseMessage(AppOpenAdMessage{});
    EXPECT_EQ(calls, 1) << "handlers added by the next scene work again";
}

TEST_F(RoutedThroughTheRegistry, AsObservableAddsOnSubscribeAndRemovesOnDispose) {
    std::vector<bool> seen;
    // Making the stream adds no handler, so the message raised before Subscribe is lost and is not
    // replayed. Of the three values false, true, false only the middle one falls between Subscribe
    // and Dispose.
    auto stream = Orvane::GameUtils::AsObservable<InternetMessage>();
    Orvane::GameUtils::RaiseMessage(InternetMessage{false});
    engine::Subscription subscription =
        stream.Subscribe([&](const InternetMessage& msg) { seen.push_back(msg.isConnected); });
    Orvane::GameUtils::RaiseMessage(InternetMessage{true});
    subscription.Dispose();
    Orvane::GameUtils::RaiseMessage(InternetMessage{false});
    EXPECT_EQ(seen, std::vector<bool>{true});
}

}  // namespace
