/*
 * Runs the analytics, remote configuration, consent and attribution services against real files in
 * a temporary folder and reads back what they stored. An Install keeps the folder while worlds
 * come and go, so calling Start twice plays two launches of the game on one device. Services are
 * given their settings, then initialized, and where needed stepped until a condition holds,
 * because readiness and fetches finish during later steps. Checks compare stored events, captured
 * log lines and the static remote configuration values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Files.h"
#include "engine/Network.h"
#include "engine/StoredSettings.h"
#include "engine/World.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppTrackingTransparency.h"
#include "game/analytics/AppsFlyerManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/FirebaseRemoteConfigManager.h"
#include "game/core/ApplicationStart.h"
#include "game/core/EventManager.h"
#include "game/core/GameMessages.h"
#include "game/core/GameUtils.h"
#include "sdk/analytics/EventReader.h"
#include "sdk/store/Database.h"
#include "support/TempDir.h"

namespace {

using Orvane::AnalyticsManager;
using Orvane::FirebaseManager;
using Orvane::FirebaseRemoteConfigManager;
using sdk::EventParameter;
using testing_support::TempDir;

// One install: its data and config folders outlive each start of the game.
class Install {
public:
    // A new start of the game on this install, with the start hook in place.
    std::unique_ptr<engine::World> Start() {
        engine::WorldConfig config;
        config.dataDir = DataFolder();
        config.settingsFile = folder_ / "config" / "settings.json";
        auto world = std::make_unique<engine::World>(std::move(config));
        // The start hook has run by the time the caller gets the world, so the game's own start-up
        // work comes before any object or service the test adds.
        Orvane::ApplicationStart::OnStartBeforeSceneLoad(*world);
        return world;
    }
    std::filesystem::path DataFolder() const { return folder_ / "data"; }
    // The events stored so far, in order.
    std::vector<sdk::StoredEvent> Events() const {
        // The reader opens the same database file the running game writes. A failed read gives an
        // empty list, which looks the same as a store with no events, so the tests check exact
        // contents or sizes.
        sdk::EventReader reader(DataFolder() / sdk::Database::kFileName);
        return reader.Events().value_or(std::vector<sdk::StoredEvent>{});
    }
    // The attribution events stored so far: name and values text.
    std::vector<std::pair<std::string, std::string>> AttributionEvents() const {
        auto opened = sdk::Database::Open(DataFolder() / sdk::Database::kFileName,
                                          sdk::Database::Access::ReadOnly);
        std::vector<std::pair<std::string, std::string>> events;
        if (!opened.db)
            return events;
        sdk::Statement select =
            opened.db->Prepare("SELECT name, event_values FROM attribution_events ORDER BY id");
        while (select.Next() == sdk::Statement::Step::Row)
            events.emplace_back(select.Text(0), select.Text(1));
        return events;
    }
    // A file of the install's folder.
    std::filesystem::path File(const std::string& name) const { return folder_ / name; }

private:
    // Tests declare the Install before their worlds, so the worlds are destroyed first and the
    // folder is still there while they shut down.
    TempDir folder_;
};

// Steps the world until the condition holds (ten seconds of wall time at most).
bool StepUntil(engine::World& world, const std::function<bool()>& condition) {
    // The limit is sixty seconds from the call, on the steady clock, which changes to the system
    // time do not move. The condition is tested first, so one that already holds costs no step.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The analytics service on an object of its own, as the loading scene has it, not started.
FirebaseManager& PlaceAnalytics(engine::World& world, const std::string& source = "") {
    engine::SceneObject& object = world.CreateObject("Services");
    object.MarkSurviveSceneLoads();
    FirebaseManager& analytics = object.AddComponent<FirebaseManager>();
    // The settings are in place before anyone calls Initialize. Remote configuration is on only
    // when a source is given, so tests that pass none become ready without a fetch.
    analytics.remoteConfigSource = source;
    analytics.enableRemoteConfig = !source.empty();
    return analytics;
}

// Starts the analytics service and steps until it takes events.
FirebaseManager& StartAnalytics(engine::World& world, const std::string& source = "") {
    FirebaseManager& analytics = PlaceAnalytics(world, source);
    analytics.Initialize();
    // An EXPECT, because the ASSERT macros return no value and cannot stand in a function that
    // returns a reference. After a timeout the caller goes on with an unready service.
    EXPECT_TRUE(StepUntil(world, [&] { return analytics.IsFirebaseReady(); }));
    return analytics;
}

// The settings must be filled in before Initialize. Callers use the service straight away without
// stepping the world. The key is a recognizable text so that a test can search the log for it.
Orvane::AppsFlyerManager& StartAttribution(engine::World& world, bool conversions = false) {
    auto& attribution = world.CreateObject("Attribution").AddComponent<Orvane::AppsFlyerManager>();
    attribution.devKey = "dev-key-not-for-logs";
    attribution.appID = "fuzzbolt.test";
    attribution.isDebug = true;
    attribution.getConversionData = conversions;
    attribution.Initialize();
    return attribution;
}

TEST(FirebaseManager, DropsEventsUntilReadyAndLogsOnlyTheDroppedOnesWithParameters) {
    Install install;
    auto world = install.Start();
    engine::LogCapture log;
    FirebaseManager& analytics = PlaceAnalytics(*world);
    AnalyticsManager::LogEventLevelStart(1);
    AnalyticsManager::LogEventClickBannerAds();
    analytics.LogAnalyticsEvent("tick", "seconds", 0.5);
    // Three events are dropped but one line is logged. It belongs to LogEventLevelStart, as the
    // failed-fetch test shows by sending only that event; the banner click and the direct call
    // with a number are dropped without a line.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "LogAnalyticsEvent IsFirebaseReady() = false"), 1);

    analytics.Initialize();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Initialize Orvane::FirebaseManager"));
    ASSERT_TRUE(StepUntil(*world, [&] { return analytics.IsFirebaseReady(); }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Firebase dependencyStatus: Available"));
    AnalyticsManager::LogEventLevelStart(2);
    analytics.LogAnalyticsEvent("tick", "seconds", 0.5);
    world->Step();
    const auto events = install.Events();
    ASSERT_EQ(events.size(), 2u) << "nothing from before readiness was kept";
    // An event kept from before readiness would stand first in this list with level 1. The level
    // is expected as a 64-bit integer although the helper is called with a plain int.
    EXPECT_EQ(events[0].parameters, (std::vector<EventParameter>{{"Level", std::int64_t{2}}}));
    EXPECT_EQ(events[1].parameters, (std::vector<EventParameter>{{"seconds", 0.5}}));
}

TEST(AnalyticsManager, EachHelperSendsItsEventWithItsParametersInOrder) {
    struct Case {
        std::function<void()> call;
        std::string name;
        std::vector<EventParameter> parameters;
    };
    using Text = std::string;
    // Each row pairs a call with the exact event it must store. The second argument of
    // LogEventLevelEngage picks the result: 0 gives Lose and 2 gives Win. For the show events a
    // first argument of 0 turns has_ads to No.
    const std::vector<Case> cases = {
        {[] { AnalyticsManager::LogEventLevelStart(3); },
         "level_start",
         {{"Level", std::int64_t{3}}}},
        {[] { AnalyticsManager::LogEventLevelPassed(3); },
         "level_passed",
         {{"Level", std::int64_t{3}}}},
        {[] { AnalyticsManager::LogEventLevelFailed(3); },
         "level_failed",
         {{"Level", std::int64_t{3}}}},
        {[] { AnalyticsManager::LogEventLevelEngage(7, 0); },
         "level_engage",
         {{"Level", std::int64_t{7}}, {"Result", Text("Lose")}}},
        {[] { AnalyticsManager::LogEventLevelEngage(7, 2); },
         "level_engage",
         {{"Level", std::int64_t{7}}, {"Result", Text("Win")}}},
        {[] { AnalyticsManager::LogEventLevelEngagePassed(5); },
         "level_engage_passed",
         {{"EngageWithLevel", std::int64_t{5}}}},
        {[] { AnalyticsManager::LogEventShowInterstitial(); },
         "show_interstitial_ads",
         {{"has_ads", Text("Yes")}, {"internet_available", Text("Yes")}, {"placement", Text("")}}},
        {[] { AnalyticsManager::LogEventShowInterstitial(0, "result"); },
         "show_interstitial_ads",
         {{"has_ads", Text("No")},
          {"internet_available", Text("Yes")},
          {"placement", Text("result")}}},
        {[] { AnalyticsManager::LogEventShowReward(); },
         "show_rewarded_ads",
         {{"has_ads", Text("Yes")}, {"internet_available", Text("Yes")}, {"placement", Text("")}}},
        {[] { AnalyticsManager::LogEventShowReward(0, "wheel"); },
         "show_rewarded_ads",
         {{"has_ads", Text("No")},
          {"internet_available", Text("Yes")},
          {"placement", Text("wheel")}}},
        {[] { AnalyticsManager::LogEventClickInterAds(); }, "ad_click_interstitial", {}},
        {[] { AnalyticsManager::LogEventClickRewardedVideoAds(); }, "ad_click_reward", {}},
        {[] { AnalyticsManager::LogEventClickBannerAds(); }, "ad_click_banner", {}},
        {[] { AnalyticsManager::LogEventClickAOAAds(); }, "ad_click_aoa", {}},
    };
    Install install;
    auto world = install.Start();
    StartAnalytics(*world);
    for (const Case& c : cases)
        c.call();
    world->Step();
    const auto events = install.Events();
    // An ASSERT, since the loop below indexes events by the positions in cases and would read past
    // the end if an event were lost. Matching positions also prove that events of one frame are
    // stored in call order.
    ASSERT_EQ(events.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(events[i].name, cases[i].name) << i;
        EXPECT_EQ(events[i].parameters, cases[i].parameters) << cases[i].name;
    }
}

TEST(AnalyticsManager, ImpressionCountersLastAcrossStartsAndAlsoTellAttribution) {
    Install install;
    {
        auto world = install.Start();
        StartAttribution(*world);
        StartAnalytics(*world);
        AnalyticsManager::LogEventImpdauInterPassed();
        AnalyticsManager::LogEventImpdauInterPassed();
        AnalyticsManager::LogEventImpdauRewardPassed();
        // Quit and the end of this block finish the first start before the second opens the same
        // folder. Its two interstitial counts and one rewarded count have to survive in the
        // settings.
        world->Quit();
    }
    auto world = install.Start();
    StartAttribution(*world);
    // With no analytics service ready the count still goes on and attribution still hears it.
    AnalyticsManager::LogEventImpdauInterPassed();
    // Two from the first start plus one now make 3. The third is absent from the analytics list
    // below, which ends with the rewarded count, but attribution receives it.
    EXPECT_EQ(world->Settings().GetInt("impdau_inter_passed"), 3);
    EXPECT_EQ(world->Settings().GetInt("impdau_reward_passed"), 1);

    std::vector<std::pair<std::string, std::vector<EventParameter>>> analytics;
    for (const auto& event : install.Events())
        analytics.emplace_back(event.name, event.parameters);
    EXPECT_EQ(analytics,
              (decltype(analytics){{"impdau_inter_passed", {{"ImpdauPassed", std::int64_t{1}}}},
                                   {"impdau_inter_passed", {{"ImpdauPassed", std::int64_t{2}}}},
                                   {"impdau_reward_passed", {{"ImpdauPassed", std::int64_t{1}}}}}));
    // The install row is compared with itself because its values are not fixed here; its name is
    // checked afterwards. The list still demands exactly five rows, so a second install record
    // would fail it. Attribution stores the counts as text.
    EXPECT_EQ(install.AttributionEvents(),
              (std::vector<std::pair<std::string, std::string>>{
                  install.AttributionEvents().front(),
                  {"impdau_inter_passed", R"({"ImpdauPassed":"1"})"},
                  {"impdau_inter_passed", R"({"ImpdauPassed":"2"})"},
                  {"impdau_reward_passed", R"({"ImpdauPassed":"1"})"},
                  {"impdau_inter_passed", R"({"ImpdauPassed":"3"})"}}));
    EXPECT_EQ(install.AttributionEvents().front().first, "install") << "recorded once";
}

TEST(AnalyticsManager, HearsTheBusShowEventsCounterFirstOnceABusIsPlaced) {
    Install install;
    auto world = install.Start();
    StartAnalytics(*world);
    engine::SceneObject& bus = world->CreateObject("EventManager");
    bus.AddComponent<Orvane::EventManager>();
    // The bus has to exist before the component that listens on it, so EventManager is added
    // first. One trigger then yields two events: the impression counter and, after it, the show
    // event itself.
    bus.AddComponent<AnalyticsManager>();
    Orvane::EventManager::TriggerEvent("show_rewarded_ads");
    world->Step();
    std::vector<std::string> names;
    for (const auto& event : install.Events())
        names.push_back(event.name);
    EXPECT_EQ(names, (std::vector<std::string>{"impdau_reward_passed", "show_rewarded_ads"}));
}

TEST(FirebaseManager, AFolderThatCannotBeWrittenLeavesTheGameGoingWithoutEvents) {
    TempDir folder;
    engine::Files::WriteAtomic(folder / "file", "in the way");
    engine::WorldConfig config;
    // The data folder would have to lie inside a regular file, so it cannot be created whatever
    // rights the test runs with, while the settings file can still be written.
    config.dataDir = folder / "file" / "data";
    config.settingsFile = folder / "settings.json";
    engine::World world(std::move(config));
    engine::LogCapture log;
    FirebaseManager& analytics = PlaceAnalytics(world);
    analytics.Initialize();
    // Readiness never comes in this test, so the wait is for the dependency status to leave its
    // starting value Unavailable instead.
    ASSERT_TRUE(StepUntil(
        world, [&] { return analytics.dependencyStatus != sdk::DependencyStatus::Unavailable; }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Could not resolve all Firebase dependencies: FolderNotWritable"));
    int analyticsWarnings = 0;
    for (const std::string& line : log.Messages(engine::LogLevel::Warning))
        analyticsWarnings += line.starts_with("Analytics events are dropped") ? 1 : 0;
    EXPECT_EQ(analyticsWarnings, 1);
    AnalyticsManager::LogEventLevelStart(0);
    world.Step(3);
    EXPECT_FALSE(analytics.IsFirebaseReady());
}

// Remote configuration.

TEST(RemoteConfiguration, AFetchReadiesTheServiceRaisesItsMessageThenSetsTheTuningValues) {
    Install install;
    engine::Files::WriteAtomic(
        install.File("remote.json"),
        R"({"ad_capping_time": 30, "inters_start_level": 4, "popup_rate_us_level": "3,6"})");
    auto world = install.Start();
    engine::LogCapture log;
    int messages = 0;
    Orvane::GameUtils::AddHandler<Orvane::GameMessages::FirebaseMessage>(
        [&](const Orvane::GameMessages::FirebaseMessage& message) {
            messages += message.FirebaseMessageAction == Orvane::FirebaseAction::Initialized;
        });
    FirebaseManager& analytics =
        PlaceAnalytics(*world, "file://" + install.File("remote.json").string());
    analytics.Initialize();
    // The tuning values are static members shared by every start in this process. Zero here shows
    // that nothing is left of an earlier start and that Initialize itself does not wait for the
    // fetch.
    EXPECT_EQ(FirebaseRemoteConfigManager::interstitialCappingTime, 0);
    ASSERT_TRUE(StepUntil(*world, [&] { return analytics.IsFirebaseReady(); }));
    EXPECT_EQ(messages, 1);
    ASSERT_TRUE(StepUntil(
        *world, [] { return FirebaseRemoteConfigManager::interstitialCappingTime == 30; }));
    EXPECT_EQ(FirebaseRemoteConfigManager::interstitialStartLevel, 4);
    EXPECT_EQ(FirebaseRemoteConfigManager::levelRateGamePopUp, (std::vector<int>{3, 6}));
    EXPECT_EQ(FirebaseManager::GetConfigValue("ad_capping_time").LongValue(), 30);

    std::vector<std::string> lines;
    // Other messages are passed over, and a kept line is cut at a space followed by an opening
    // parenthesis. Without one, find gives npos and the line stays whole.
    for (const std::string& line : log.Messages(engine::LogLevel::Info))
        if (line.starts_with("Fetch") || line.starts_with("Remote"))
            lines.push_back(line.substr(0, line.find(" (")));
    EXPECT_EQ(lines, (std::vector<std::string>{"Fetch completed successfully!",
                                               "Remote data loaded and ready", "Fetch Success"}));
}

TEST(RemoteConfiguration, AFailedOrThrottledFetchKeepsTheInAppValuesAndTheServiceUnready) {
    struct Case {
        std::string document;  // none: no file at all
        bool fetchedBefore;    // a start before this one fetched
        std::vector<std::string> lines;
    };
    // First a good document with an earlier start that already fetched, so the new fetch is
    // throttled. Then no document at all, and last one whose number is written as text, which is
    // refused with no second line.
    const std::vector<Case> cases = {
        {R"({"ad_capping_time": 30})",
         true,
         {"Fetch encountered an error.", "Fetch throttled until "}},
        {"", false, {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {R"({"ad_capping_time": "30"})", false, {"Fetch encountered an error."}},
    };
    for (const Case& c : cases) {
        Install install;
        const std::string source = "file://" + install.File("remote.json").string();
        if (!c.document.empty())
            engine::Files::WriteAtomic(install.File("remote.json"), c.document);
        if (c.fetchedBefore)
            StartAnalytics(*install.Start(), source);
        auto world = install.Start();
        engine::LogCapture log;
        FirebaseManager& analytics = PlaceAnalytics(*world, source);
        analytics.Initialize();
        // The service must stay unready, so the error line is what the test waits for. Two more
        // steps then give late lines a chance to appear.
        ASSERT_TRUE(StepUntil(*world, [&] {
            return log.Contains(engine::LogLevel::Info, "Fetch encountered an error.");
        })) << c.document;
        world->Step(2);
        std::vector<std::string> lines;
        for (const std::string& line : log.Messages(engine::LogLevel::Info))
            if (line.starts_with("Fetch"))
                lines.push_back(
                    line.starts_with("Fetch throttled until ") ? "Fetch throttled until " : line);
        EXPECT_EQ(lines, c.lines) << c.document;
        EXPECT_FALSE(analytics.IsFirebaseReady());
        EXPECT_EQ(FirebaseRemoteConfigManager::interstitialCappingTime, 0);
        EXPECT_TRUE(FirebaseRemoteConfigManager::levelRateGamePopUp.empty());
        AnalyticsManager::LogEventLevelStart(0);
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Info, "LogAnalyticsEvent IsFirebaseReady() = false"));
    }
}

TEST(RemoteConfiguration, TheRatingLevelsStopAtTheFirstPieceThatIsNoNumber) {
    // Spaces around a number are allowed. An empty piece stops the reading, so 5,,10 gives only 5;
    // so does a number too large for int, such as 99999999999, and one with a fraction, since 4.5
    // is not taken as 4. What was read before the stop is kept.
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"5,10,x,20", {5, 10}},
        {"3,6", {3, 6}},
        {"5,10,15,20,25,30,35,40,45,50,55,60,65",
         {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65}},
        {" 5, 10 ", {5, 10}},
        {"", {}},
        {"5,,10", {5}},
        {"7,99999999999,8", {7}},
        {"-3,4.5", {-3}},
    };
    for (const auto& [text, levels] : cases)
        EXPECT_EQ(FirebaseRemoteConfigManager::ParseLevels(text), levels) << text;
}

// Attribution and tracking consent.

TEST(AppTrackingTransparency, IsReadyOneFrameAfterItStarts) {
    Install install;
    auto world = install.Start();
    auto& consent =
        world->CreateObject("Consent").AddComponent<Orvane::ATT::AppTrackingTransparency>();
    consent.Initialize();
    EXPECT_FALSE(consent.initialized);
    world->Step();
    EXPECT_TRUE(consent.initialized);
}

TEST(AppsFlyerManager, RecordsTheInstallOnceAndHearsConversionsOnlyWhenAskedWithoutLoggingItsKey) {
    Install install;
    // Both starts share one install, the first with conversions off and the second with them on.
    // The later check for a single stored event covers both, so the second start must not record
    // the install again.
    for (const bool conversions : {false, true}) {
        auto world = install.Start();
        engine::LogCapture log;
        auto& attribution = StartAttribution(*world, conversions);
        EXPECT_TRUE(attribution.initialized);
        bool heard = false;
        for (const engine::LogLine& line : log.Lines()) {
            heard |= line.message.find("didReceiveConversionData") != std::string::npos;
            EXPECT_EQ(line.message.find("dev-key-not-for-logs"), std::string::npos);
        }
        EXPECT_EQ(heard, conversions);
    }
    const auto events = install.AttributionEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "install");
}

}  // namespace
