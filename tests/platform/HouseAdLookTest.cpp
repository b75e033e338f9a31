// The house ads as the window draws them: a full-screen interstitial and rewarded video over
// the board, and the banner strip at the bottom of the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/World.h"
#include "platform/VirtualDisplay.h"
#include "platform/WindowedGame.h"
#include "scenes/HouseAds.h"
#include "scenes/SceneList.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdScreen.h"

namespace {

// Prepares the battle scene with house ads for each picture test. A skip or failed assertion in
// SetUp keeps the test body from running, so the tests can use `network` without checking it.
class HouseAdLook : public testing::Test {
protected:
    void SetUp() override {
        if (window_testing::VirtualDisplay::Missing())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        std::string why;
        ASSERT_TRUE(game.Ready(why)) << why;
        engine::World& world = game.World();
        std::filesystem::create_directories(world.PersistentDataPath());
        // With all delays at zero the ads are ready after a few steps, which keeps the step counts
        // in the tests meaningful. The file is written before the ads are added and the network is
        // initialised.
        std::ofstream(world.PersistentDataPath() / "ads.json")
            << R"({"startSeconds": 0, "interstitial": {"latencySeconds": 0},
                   "rewarded": {"latencySeconds": 0}, "banner": {"latencySeconds": 0}})";
        world.LoadScene(scenes::kMainScene);
        scenes::AddHouseAds(world);
        network = &world.GetService<sdk::AdNetwork>();
        network->Init("look-test");
        game.Step(3);
        ASSERT_TRUE(network->IsRewardedVideoAvailable());
    }

    window_testing::WindowedGame game{540, 960};
    // Belongs to the world inside `game`; it is only borrowed here.
    sdk::AdNetwork* network = nullptr;
};

TEST_F(HouseAdLook, TheBannerSitsAtTheBottomOfTheBoard) {
    network->LoadBanner(sdk::BannerPosition::Bottom);
    game.Step(3);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "house_banner"));
}

TEST_F(HouseAdLook, AnInterstitialCoversTheGameWithItsCountdownThenItsCloseButton) {
    network->LoadInterstitial();
    game.Step(2);
    network->ShowInterstitial();
    game.Step(90);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "house_ad_interstitial"));
    // This makes 330 steps since the ad was shown, against 90 for the countdown picture.
    game.Step(240);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "house_ad_closable"));
}

TEST_F(HouseAdLook, ARewardedVideoCanBeClosedAtAnyTime) {
    // Needs no load call, because SetUp has already asserted that a rewarded video is available.
    network->ShowRewardedVideo();
    game.Step(130);
    EXPECT_TRUE(window_testing::MatchesReference(game.Picture(), "house_ad_rewarded"));
}

}  // namespace
