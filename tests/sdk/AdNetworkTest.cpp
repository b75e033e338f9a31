/*
 * Drives the house ad networks frame by frame from a written ads.json and compares the events they
 * raise, as text and in order. A test writes the settings, fetches the network, attaches listeners
 * and starts it; calls such as Load and Show then return before their events, which arrive in a
 * later frame. That is why tests clear the event list just after a call and step once before
 * comparing. AdScreen stands for the player's side: it tells what is showing and takes the closes
 * and clicks. Interstitial, rewarded and banner ads share one fixture, app-open ads have another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Browser.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/OpenAdNetwork.h"
#include "support/HeadlessWorld.h"

namespace {

using sdk::AdErrorCode;
using sdk::AdNetwork;
using sdk::AdScreen;

// A headless world whose data folder holds the given ads.json.
class HouseAdsTest : public ::testing::Test {
protected:
    // Called before a service is fetched, so the file is there when the settings are read. The
    // temporary stream closes at the end of its statement, which puts the text on disk before the
    // next step runs.
    void WriteSettings(const std::string& adsJson) {
        std::filesystem::create_directories(world.World().PersistentDataPath());
        std::ofstream(world.World().PersistentDataPath() / "ads.json") << adsJson;
    }
    // Steps frames (up to a minute of real time) until the condition holds.
    bool StepUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 3600; ++frame) {
            if (condition())
                return true;
            world.Step();
        }
        return condition();
    }
    AdScreen& Screen() { return world.World().GetService<AdScreen>(); }

    testing_support::HeadlessWorld world;
};

// The mediation network started on an ads.json, its events written down in order as "Name"
// or "Name:code".
class AdNetworkTest : public HouseAdsTest {
protected:
    // The listeners are attached before Init so that nothing is missed, and events from starting
    // up are then dropped, which lets a test begin with an empty list. An empty adsJson writes no
    // file at all.
    void Start(const std::string& adsJson = "", const std::string& appKey = "app-key") {
        if (!adsJson.empty())
            WriteSettings(adsJson);
        network = &world.World().GetService<AdNetwork>();
        Record();
        network->Init(appKey);
        ASSERT_TRUE(StepUntil([&] { return network->IsInitialized(); }));
        events.clear();
    }
    // Needs network to be set, and is called once in a test, since a second call would add every
    // listener again and double the entries. The listeners keep the name as a bare pointer, which
    // is sound because string literals live as long as the program.
    void Record() {
        AdNetwork& n = *network;
        const auto plain = [this](engine::Event<>& event, const char* name) {
            event.AddListener([this, name] { events.push_back(name); });
        };
        const auto failed = [this](engine::Event<sdk::AdError>& event, const char* name) {
            event.AddListener([this, name](const sdk::AdError& error) {
                events.push_back(std::string(name) + ":" + std::to_string(error.code));
            });
        };
        plain(n.InterstitialReady, "InterstitialReady");
        failed(n.InterstitialLoadFailed, "InterstitialLoadFailed");
        plain(n.InterstitialShowSucceeded, "InterstitialShowSucceeded");
        failed(n.InterstitialShowFailed, "InterstitialShowFailed");
        plain(n.InterstitialClicked, "InterstitialClicked");
        plain(n.InterstitialClosed, "InterstitialClosed");
        plain(n.RewardedReady, "RewardedReady");
        failed(n.RewardedShowFailed, "RewardedShowFailed");
        plain(n.RewardedClosed, "RewardedClosed");
        n.Rewarded.AddListener([this](const sdk::Reward&) { events.push_back("Rewarded"); });
        n.RewardedClicked.AddListener(
            [this](const sdk::Reward&) { events.push_back("RewardedClicked"); });
        plain(n.BannerLoaded, "BannerLoaded");
        failed(n.BannerLoadFailed, "BannerLoadFailed");
        plain(n.BannerClicked, "BannerClicked");
        n.ImpressionPaid.AddListener(
            [this](const sdk::ImpressionReport&) { events.push_back("ImpressionPaid"); });
    }
    // Borrowed from the world's services, not owned here.
    AdNetwork* network = nullptr;
    std::vector<std::string> events;
};

TEST_F(AdNetworkTest, AnswersOnlyInALaterFrameAfterTheLatency) {
    Start(R"({"interstitial": {"latencySeconds": 0.5}})");
    const double asked = world.World().GetTime().RealTime();
    network->LoadInterstitial();
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"InterstitialReady"});
    // Half a second is 30 frames at 60 a second. The answer can only fall on a frame, so it may be
    // off by one frame, about 0.0167 s; the 1e-6 takes up rounding.
    EXPECT_NEAR(world.World().GetTime().RealTime() - asked, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(network->IsInterstitialReady());

    // Even an answer that needs no time waits for the next frame.
    events.clear();
    network->ShowInterstitial("menu");
    EXPECT_TRUE(events.empty());
    // The ad is on the screen as soon as the call returns; what waits for the next frame is the
    // reporting of it.
    ASSERT_NE(Screen().Showing(), nullptr);
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"InterstitialShowSucceeded", "ImpressionPaid"}));
}

TEST_F(AdNetworkTest, RewardedVideoRewardsOnlyWhenPlayedToTheEnd) {
    Start(R"({"rewarded": {"latencySeconds": 0.1, "lengthSeconds": 3}})");
    ASSERT_TRUE(StepUntil([&] { return network->IsRewardedVideoAvailable(); }));
    // Drops the RewardedReady of the video that was just waited for. The network loads rewarded
    // videos by itself, so no Load call appears here.
    events.clear();
    network->ShowRewardedVideo("BuyUnit");
    ASSERT_TRUE(StepUntil([&] { return Screen().Showing() == nullptr; }));
    // The screen is empty one frame before the closing events come, hence the extra step. The next
    // video needs 0.1 s, or 6 frames, so its RewardedReady cannot slip into the list.
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"ImpressionPaid", "Rewarded", "RewardedClosed"}));

    // Closed early with its close button: no reward.
    ASSERT_TRUE(StepUntil([&] { return network->IsRewardedVideoAvailable(); }));
    events.clear();
    network->ShowRewardedVideo("BuyUnit");
    // 60 frames are one second of the three, so the video is closed with two seconds left. Unlike
    // an interstitial, it may be closed without a countdown.
    world.Step(60);
    EXPECT_TRUE(Screen().Close());
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"ImpressionPaid", "RewardedClosed"}));
}

TEST_F(AdNetworkTest, InterstitialClosesOnlyAfterItsCountdown) {
    Start(
        R"({"interstitial": {"latencySeconds": 0, "lengthSeconds": 6, "closableAfterSeconds": 2}})");
    network->LoadInterstitial();
    ASSERT_TRUE(StepUntil([&] { return network->IsInterstitialReady(); }));
    network->ShowInterstitial();
    // One second into a countdown of two: closing is refused and one second remains.
    world.Step(60);
    EXPECT_FALSE(Screen().Close());
    EXPECT_EQ(Screen().Showing()->SecondsUntilClosable(), 1);
    // Together with the 60 before, this makes 121 frames, one more than the 120 of two seconds, so
    // rounding at the exact end of the countdown does not matter.
    world.Step(61);
    EXPECT_TRUE(Screen().Close());
    // Cleared after Close and before the step, which removes the events of the showing and leaves
    // just the one that Close causes.
    events.clear();
    world.Step();
    EXPECT_EQ(events, std::vector<std::string>{"InterstitialClosed"});
}

TEST(AdNetworkSeedTest, FillFollowsTheSeed) {
    // The fills of 24 interstitial loads at 50 %, as a string of + and -.
    const auto fills = [](const std::string& seed) {
        // A new world for each call, so the random sequence starts from the seed again and nothing
        // carries over from the last run.
        testing_support::HeadlessWorld fresh;
        std::filesystem::create_directories(fresh.World().PersistentDataPath());
        std::ofstream(fresh.World().PersistentDataPath() / "ads.json")
            << R"({"startSeconds": 0, "seed": )" + seed +
                   R"(, "interstitial": {"latencySeconds": 0, "fillPercent": 50}})";
        AdNetwork& n = fresh.World().GetService<AdNetwork>();
        std::string outcome;
        n.InterstitialReady.AddListener([&] { outcome += '+'; });
        n.InterstitialLoadFailed.AddListener([&](const sdk::AdError& error) {
            EXPECT_EQ(error.code, static_cast<int>(AdErrorCode::NoFill));
            outcome += '-';
        });
        n.Init("app-key");
        // With startSeconds at 0 two frames are enough to start, and with no latency a load is
        // answered in the single step after it.
        fresh.Step(2);
        for (int load = 0; load < 24; ++load) {
            n.LoadInterstitial();
            fresh.Step();
            if (n.IsInterstitialReady()) {
                // A filled ad is shown and given 9 s to play out before the next load is asked
                // for.
                n.ShowInterstitial();
                fresh.World().GetService<AdScreen>().Click();
                fresh.StepSeconds(9);
            }
        }
        return outcome;
    };
    const std::string seven = fills("7");
    // 24 loads and 24 signs: no load went unanswered or was answered twice.
    EXPECT_EQ(seven.size(), 24u);
    EXPECT_NE(seven.find('+'), std::string::npos);
    EXPECT_NE(seven.find('-'), std::string::npos);
    EXPECT_EQ(fills("7"), seven);
    // Two random strings of 24 at 50 % would agree once in 2^24, about 17 million. As the seeds
    // are fixed, the outcome is the same on every run and cannot fail by chance.
    EXPECT_NE(fills("8"), seven);
}

// The codes seen in these tests fall in two groups. Loads fail with 101 for no fill, 102 for a
// timeout and 103 before the network has started; shows fail with 201 for nothing ready, 202 for a
// forced failure and 203 while another ad is playing.
TEST_F(AdNetworkTest, FailuresCarryTheNetworksCodes) {
    Start(R"({"loadTimeoutSeconds": 5,
              "interstitial": {"latencySeconds": 0.2, "loadError": "no_fill", "loadErrorCount": 2,
                               "showError": "show_failed", "showErrorCount": 1},
              "rewarded": {"latencySeconds": 6},
              "banner": {"loadError": "timeout"}})");
    // Two forced no-fills, then the third load fills.
    for (const char* expected :
         {"InterstitialLoadFailed:101", "InterstitialLoadFailed:101", "InterstitialReady"}) {
        // Cleared on each pass so that one load is matched with one event. With loadErrorCount at
        // 2, passes one and two give 101 and the forced error is then used up.
        events.clear();
        network->LoadInterstitial();
        ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
        EXPECT_EQ(events, std::vector<std::string>{expected});
    }
    // The first show fails and uses the ad up; showing with none loaded is not_ready.
    events.clear();
    // Both shows are asked for in the same frame, and their answers come together in the order of
    // the calls.
    network->ShowInterstitial();
    network->ShowInterstitial();
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"InterstitialShowFailed:202",
                                                "InterstitialShowFailed:201"}));
    EXPECT_EQ(Screen().Showing(), nullptr);
    // Slower than the load timeout: a timeout after 5 s, and a forced timeout waits as long.
    events.clear();
    network->LoadBanner(sdk::BannerPosition::Bottom);
    // The forced timeout is due at 5 s: nothing after 4.9 s, and the failure by 5.1 s.
    world.StepSeconds(4.9);
    EXPECT_TRUE(events.empty());
    world.StepSeconds(0.2);
    EXPECT_EQ(events, std::vector<std::string>{"BannerLoadFailed:102"});
    // The rewarded video needs 6 s against a limit of 5, so it does not become ready. Record
    // listens for no rewarded load failure, so this is checked by asking the network.
    EXPECT_FALSE(network->IsRewardedVideoAvailable());
    EXPECT_EQ(Screen().Banner(), nullptr);
}

TEST_F(AdNetworkTest, OneFullScreenAdAtATime) {
    Start(R"({"interstitial": {"latencySeconds": 0}, "rewarded": {"latencySeconds": 0}})");
    network->LoadInterstitial();
    ASSERT_TRUE(StepUntil(
        [&] { return network->IsInterstitialReady() && network->IsRewardedVideoAvailable(); }));
    network->ShowRewardedVideo();
    network->ShowInterstitial();
    // Clearing here loses nothing of the two shows, since their events are raised in the next
    // frame at the earliest.
    events.clear();
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"ImpressionPaid", "InterstitialShowFailed:203"}));
    EXPECT_EQ(Screen().Showing()->format, sdk::AdFormat::Rewarded);
    // The refused interstitial is still there for later.
    EXPECT_TRUE(network->IsInterstitialReady());
}

TEST_F(AdNetworkTest, BeforeItStartsLoadsFailAsNotInitialized) {
    // Start is not used, because it would call Init; the listeners are attached to a network that
    // has not been started.
    network = &world.World().GetService<AdNetwork>();
    Record();
    network->LoadInterstitial();
    network->LoadBanner(sdk::BannerPosition::Top);
    // A show fails with 201, not 103: before the start it simply has no ad ready.
    network->ShowRewardedVideo();
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"InterstitialLoadFailed:103",
                                                "BannerLoadFailed:103", "RewardedShowFailed:201"}));
    network->Init("");
    world.StepSeconds(3);
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_TRUE(world.LogLines().Contains(
        engine::LogLevel::Warning, "House ads: Init needs an app key; the network stays off"));
}

TEST_F(AdNetworkTest, ClicksAreReportedAndOpenTheLink) {
    Start(R"({"link": "https://example.com/fuzzbolt",
              "interstitial": {"latencySeconds": 0, "ecpm": 6}, "banner": {"ecpm": null}})");
    // The shared listener notes only that an impression was paid, so a second one keeps the
    // reports themselves.
    std::vector<sdk::ImpressionReport> reports;
    network->ImpressionPaid.AddListener(
        [&](const sdk::ImpressionReport& report) { reports.push_back(report); });
    network->LoadInterstitial();
    network->LoadBanner(sdk::BannerPosition::Bottom);
    ASSERT_TRUE(
        StepUntil([&] { return network->IsInterstitialReady() && Screen().Banner() != nullptr; }));
    EXPECT_EQ(Screen().Banner()->position, sdk::BannerPosition::Bottom);
    network->ShowInterstitial("level_end");
    EXPECT_TRUE(Screen().Click());
    EXPECT_TRUE(Screen().ClickBanner());
    // The clicks have been made but not yet reported, so they still appear in the list after the
    // step.
    events.clear();
    world.Step();
    // The banner's impression comes the frame after it loaded, with the interstitial's events.
    EXPECT_EQ(events,
              (std::vector<std::string>{"ImpressionPaid", "InterstitialShowSucceeded",
                                        "ImpressionPaid", "InterstitialClicked", "BannerClicked"}));
    // Two clicks, two openings: banner and interstitial use the same link from the top of the
    // file.
    EXPECT_EQ(
        world.World().GetService<engine::Browser>().Opened(),
        (std::vector<std::string>{"https://example.com/fuzzbolt", "https://example.com/fuzzbolt"}));
    // The banner's impression carries no revenue (no eCPM); the interstitial's its share.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].adUnit, "banner");
    EXPECT_FALSE(reports[0].revenue);
    EXPECT_EQ(reports[1].adUnit, "interstitial");
    EXPECT_EQ(reports[1].placement, "level_end");
    EXPECT_EQ(reports[1].adNetwork, "house");
    // An eCPM is the price of a thousand impressions, so 6 dollars give 6 / 1000 = 0.006 for one.
    EXPECT_DOUBLE_EQ(*reports[1].revenue, 0.006);
    EXPECT_NE(reports[1].allData.find(R"("revenue":0.006)"), std::string::npos);

    network->DestroyBanner();
    // Removal takes effect within the call, with no frame in between, and a click then finds no
    // banner.
    EXPECT_EQ(Screen().Banner(), nullptr);
    EXPECT_FALSE(Screen().ClickBanner());
}

TEST_F(AdNetworkTest, PlaybackStandsStillWhilePaused) {
    Start(R"({"rewarded": {"latencySeconds": 0, "lengthSeconds": 2}})");
    ASSERT_TRUE(StepUntil([&] { return network->IsRewardedVideoAvailable(); }));
    network->ShowRewardedVideo();
    world.Step(60);
    network->OnApplicationPause(true);
    // 600 frames are 10 s, far more than the second that is left. The world keeps stepping and
    // only the network is told of the pause, so the remaining second shows that its own clock
    // stands still.
    world.Step(600);
    EXPECT_EQ(Screen().Showing()->SecondsLeft(), 1);
    network->OnApplicationPause(false);
    events.clear();
    // Waits for the first frame with events after the pause and compares all that it brought.
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
    // The next video loads at once (no latency), so it is ready in the same frame.
    EXPECT_EQ(events, (std::vector<std::string>{"Rewarded", "RewardedClosed", "RewardedReady"}));
}

// The app-open network with its ads' events written down in order.
class OpenAdNetworkTest : public HouseAdsTest {
protected:
    // Unlike the mediation fixture's Start, this one takes no key and does not clear the events.
    // Each ad that loads replaces the one held in ad.
    void Start(const std::string& adsJson) {
        WriteSettings(adsJson);
        network = &world.World().GetService<sdk::OpenAdNetwork>();
        network->AdLoaded.AddListener(
            [this](const std::string& unit, const std::shared_ptr<sdk::OpenAd>& loaded) {
                events.push_back("AdLoaded " + unit);
                ad = loaded;
            });
        network->AdFailedToLoad.AddListener(
            [this](const std::string& unit, const sdk::AdError& error) {
                events.push_back("AdFailedToLoad " + unit + ":" + std::to_string(error.code));
            });
        network->Initialize();
        ASSERT_TRUE(StepUntil([&] { return network->IsInitialized(); }));
    }
    // Attached to one ad, so it has to be called again for the next. The listeners hold the
    // fixture and not the ad, and so do not keep the ad alive.
    void Watch(sdk::OpenAd& watched) {
        watched.Presented.AddListener([this] { events.push_back("Presented"); });
        watched.ImpressionRecorded.AddListener([this] { events.push_back("ImpressionRecorded"); });
        watched.Paid.AddListener([this](const sdk::AdValue& value) {
            events.push_back("Paid " + value.currencyCode + " " +
                             std::to_string(value.valueMicros));
        });
        watched.Dismissed.AddListener([this] { events.push_back("Dismissed"); });
        watched.FailedToPresent.AddListener([this](const sdk::AdError& error) {
            events.push_back("FailedToPresent:" + std::to_string(error.code));
        });
    }

    sdk::OpenAdNetwork* network = nullptr;
    std::shared_ptr<sdk::OpenAd> ad;
    std::vector<std::string> events;
};

TEST_F(OpenAdNetworkTest, UnitsFailAsTheirEntriesSay) {
    Start(R"({"appOpen": {"latencySeconds": 0.5,
                          "units": {"tier-1": {"loadError": "no_fill"},
                                    "tier-2": {"loadError": "timeout"}}}})");
    for (const char* unit : {"tier-1", "tier-2", "tier-3"})
        network->Load(unit);
    EXPECT_TRUE(events.empty());
    // tier-1 and tier-3 are both answered after 0.5 s, in the order they were asked for. tier-3
    // has no entry and follows appOpen itself. The forced timeout of tier-2 waits for the load
    // timeout instead, so it comes last, within the 31 s.
    world.StepSeconds(31);
    EXPECT_EQ(events, (std::vector<std::string>{"AdFailedToLoad tier-1:101", "AdLoaded tier-3",
                                                "AdFailedToLoad tier-2:102"}));
}

TEST_F(OpenAdNetworkTest, AnAdPlaysOnceAndIsDismissed) {
    Start(R"({"appOpen": {"latencySeconds": 0, "lengthSeconds": 4, "closableAfterSeconds": 1,
                          "ecpm": 4}})");
    network->Load(sdk::OpenAdNetwork::kTestUnitId);
    ASSERT_TRUE(StepUntil([&] { return ad != nullptr; }));
    Watch(*ad);
    events.clear();
    ad->Show();
    ASSERT_NE(Screen().Showing(), nullptr);
    EXPECT_TRUE(Screen().Showing()->testMode);
    // The game may let go of the ad while it plays: its events still come.
    std::weak_ptr<sdk::OpenAd> shown = ad;
    // Now nothing in the test owns the ad, and the weak pointer can tell when the last owner lets
    // go. The reset also makes the later wait for a new ad meaningful, as ad would otherwise still
    // be set.
    ad.reset();
    world.Step();
    // An eCPM of 4 dollars is 0.004 for one impression, or 4000 millionths.
    EXPECT_EQ(events,
              (std::vector<std::string>{"Presented", "ImpressionRecorded", "Paid USD 4000"}));
    world.StepSeconds(1);
    ASSERT_TRUE(Screen().Close());
    world.Step();
    EXPECT_EQ(events.back(), "Dismissed");
    // The ad was kept alive while it played and is released once its dismissal has been reported.
    EXPECT_TRUE(shown.expired());

    // A second show of one ad fails.
    network->Load("tier-1");
    ASSERT_TRUE(StepUntil([&] { return ad != nullptr; }));
    Watch(*ad);
    ad->Show();
    // The ad is used up by the first show, so the second fails as not ready (201) rather than as
    // already showing (203), and the first goes on playing.
    ad->Show();
    world.Step();
    EXPECT_EQ(events.back(), "FailedToPresent:201");
    EXPECT_FALSE(Screen().Showing()->testMode);
}

TEST_F(OpenAdNetworkTest, TellsWhenTheGameLeavesAndComesBack) {
    Start("{}");
    std::vector<bool> foreground;
    network->AppStateChanged.AddListener([&](bool front) { foreground.push_back(front); });
    // The value given is whether the game is in front, the opposite of paused: pausing reports
    // false and coming back reports true.
    world.World().SetAppPaused(true);
    world.Step();
    world.World().SetAppPaused(false);
    world.Step();
    EXPECT_EQ(foreground, (std::vector<bool>{false, true}));
}

}  // namespace
