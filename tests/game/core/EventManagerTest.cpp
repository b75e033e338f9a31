/*
 * Checks the game's event bus, reached through static calls that find the one EventManager
 * component placed in the current world. Named events call their listeners inside TriggerEvent,
 * while queued actions wait for the bus's step. Without a bus the calls have no effect, so a bus
 * must be placed before anything subscribes or queues.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/EventManager.h"
#include "support/HeadlessWorld.h"

namespace {

using Orvane::EventManager;
using testing_support::HeadlessWorld;

// A target for the overloads that take an object and a member function; that same pair, not a
// token, later identifies the listener for removal.
struct Counter {
    int calls = 0;
    void Bump() { ++calls; }
};

TEST(EventManager, WithoutABusEveryCallDoesNothing) {
    int calls = 0;
    HeadlessWorld headless;
    ASSERT_EQ(EventManager::Instance(), nullptr);
    // The returned token tests as false when there is no bus, so a caller can see that its
    // listener was not registered. The other calls give no sign, and no log line appears.
    EXPECT_FALSE(EventManager::StartListening("show_rewarded_ads", [&] { ++calls; }));
    EventManager::AddEventNextFrame([&] { ++calls; });
    EventManager::TriggerEvent("show_rewarded_ads");
    EventManager::StopListening("show_rewarded_ads", engine::ListenerToken{});

    headless.World().CreateObject("bus").AddComponent<EventManager>();
    EventManager::TriggerEvent("show_rewarded_ads");
    headless.Step();
    EXPECT_EQ(calls, 0) << "nothing was kept for a bus that came later";
    EXPECT_TRUE(headless.LogLines().Lines().empty());
}

TEST(EventManager, NamedEventsCallTheirOwnListenersAtOnce) {
    Counter member;
    std::vector<std::string> journal;
    HeadlessWorld headless;
    headless.World().CreateObject("bus").AddComponent<EventManager>();
    EventManager::StartListening("show_interstitial_ads", &member, &Counter::Bump);
    const engine::ListenerToken token =
        EventManager::StartListening("show_interstitial_ads", [&] { journal.push_back("inter"); });
    EventManager::StartListening("show_rewarded_ads", [&] { journal.push_back("rewarded"); });

    EventManager::TriggerEvent("show_interstitial_ads");
    EventManager::TriggerEvent("nobody_listens");
    EXPECT_EQ(member.calls, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"inter"}));

    // The member listener is removed by its object and method, the lambda by its token. Names
    // without listeners are accepted by both triggering and stopping.
    EventManager::StopListening("show_interstitial_ads", &member, &Counter::Bump);
    EventManager::StopListening("show_interstitial_ads", token);
    EventManager::StopListening("nobody_listens", token);
    EventManager::TriggerEvent("show_interstitial_ads");
    EventManager::TriggerEvent("show_rewarded_ads");
    EXPECT_EQ(member.calls, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"inter", "rewarded"}));
}

TEST(EventManager, QueuedActionsRunInOrderOnTheNextStepAndLateOnesInTheSameDrain) {
    Counter member;
    std::vector<std::string> journal;
    HeadlessWorld headless;
    headless.World().CreateObject("bus").AddComponent<EventManager>();
    EventManager::AddEventNextFrame([&] {
        journal.push_back("first");
        // This action joins the queue while it is being drained, behind the bump that was already
        // waiting. One step therefore runs first, the bump, then this one.
        EventManager::AddEventNextFrame([&] {
            journal.push_back("queued by first");
            EXPECT_EQ(member.calls, 1) << "runs after everything queued before it";
        });
    });
    EventManager::AddEventNextFrame(&member, &Counter::Bump);
    EXPECT_TRUE(journal.empty()) << "nothing runs before the bus's step";

    headless.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "queued by first"}));
    EXPECT_EQ(member.calls, 1);

    headless.Step();
    EXPECT_EQ(member.calls, 1) << "each action runs once";
    EXPECT_EQ(journal.size(), 2u);
}

TEST(EventManager, TheFirstBusSurvivesSceneLoadsAndALaterOneRemovesItself) {
    int calls = 0;
    HeadlessWorld headless;
    headless.LoadScene("one", [](engine::Scene&) {
        engine::World::Current().CreateObject("bus").AddComponent<EventManager>();
    });
    EventManager* first = EventManager::Instance();
    ASSERT_NE(first, nullptr);
    EventManager::StartListening("show_rewarded_ads", [&] { ++calls; });

    headless.LoadScene("two", [](engine::Scene&) {
        engine::World::Current().CreateObject("second bus").AddComponent<EventManager>();
    });
    // The step gives the second bus time to remove itself before the objects are counted.
    headless.Step();
    EXPECT_EQ(EventManager::Instance(), first);
    EXPECT_EQ(headless.World().FindObjectsOfType<EventManager>().size(), 1u);
    EventManager::TriggerEvent("show_rewarded_ads");
    EXPECT_EQ(calls, 1) << "subscriptions made in the first scene still count";
}

}  // namespace
