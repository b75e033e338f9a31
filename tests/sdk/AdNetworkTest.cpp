#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdScreen.h"
#include "support/HeadlessWorld.h"

namespace {

using sdk::AdErrorCode;
using sdk::AdNetwork;
using sdk::AdScreen;

// A headless world whose data folder holds the given ads.json (none when empty), with the
// mediation network's events written down in order as "Name" or "Name:code".
class AdNetworkTest : public ::testing::Test {
protected:
    void Start(const std::string& adsJson = "", const std::string& appKey = "app-key") {
        if (!adsJson.empty()) {
            std::filesystem::create_directories(world.World().PersistentDataPath());
            std::ofstream(world.World().PersistentDataPath() / "ads.json") << adsJson;
        }
        network = &world.World().GetService<AdNetwork>();
        Record();
        network->Init(appKey);
        ASSERT_TRUE(StepUntil([&] { return network->IsInitialized(); }));
        events.clear();
    }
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
    EXPECT_NEAR(world.World().GetTime().RealTime() - asked, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(network->IsInterstitialReady());

    // Even an answer that needs no time waits for the next frame.
    events.clear();
    network->ShowInterstitial("menu");
    EXPECT_TRUE(events.empty());
    ASSERT_NE(Screen().Showing(), nullptr);
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"InterstitialShowSucceeded", "ImpressionPaid"}));
}

TEST_F(AdNetworkTest, RewardedVideoRewardsOnlyWhenPlayedToTheEnd) {
    Start(R"({"rewarded": {"latencySeconds": 0.1, "lengthSeconds": 3}})");
    ASSERT_TRUE(StepUntil([&] { return network->IsRewardedVideoAvailable(); }));
    events.clear();
    network->ShowRewardedVideo("BuyUnit");
    ASSERT_TRUE(StepUntil([&] { return Screen().Showing() == nullptr; }));
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"ImpressionPaid", "Rewarded", "RewardedClosed"}));

    // Closed early with its close button: no reward.
    ASSERT_TRUE(StepUntil([&] { return network->IsRewardedVideoAvailable(); }));
    events.clear();
    network->ShowRewardedVideo("BuyUnit");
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
    world.Step(60);
    EXPECT_FALSE(Screen().Close());
    EXPECT_EQ(Screen().Showing()->SecondsUntilClosable(), 1);
    world.Step(61);
    EXPECT_TRUE(Screen().Close());
    events.clear();
    world.Step();
    EXPECT_EQ(events, std::vector<std::string>{"InterstitialClosed"});
}

}  // namespace
