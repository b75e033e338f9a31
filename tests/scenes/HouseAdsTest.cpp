// The house ads' layer over the battle scene, driven the way a player would: presses through the
// UI and the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Browser.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/UiDriver.h"
#include "engine/UiSystem.h"
#include "game/dialogs/GameScene.h"
#include "game/dialogs/SettingsDialog.h"
#include "game/ui/UIManager.h"
#include "scenes/HouseAds.h"
#include "scenes/SceneList.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdScreen.h"

namespace {

class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.FinishTutorial();
        std::filesystem::create_directories(world.PersistentDataPath());
        std::ofstream(world.PersistentDataPath() / "ads.json")
            << R"({"startSeconds": 0, "link": "https://example.com/house",
                   "interstitial": {"latencySeconds": 0, "lengthSeconds": 6,
                                    "closableAfterSeconds": 3},
                   "rewarded": {"latencySeconds": 0, "lengthSeconds": 5},
                   "banner": {"latencySeconds": 0}})";
        world.LoadScene(scenes::kMainScene);
        layer = &scenes::AddHouseAds(world);
        network = &world.GetService<sdk::AdNetwork>();
        network->Rewarded.AddListener([this](const sdk::Reward&) { ++rewards; });
        network->RewardedClosed.AddListener([this] { ++closes; });
        network->InterstitialClicked.AddListener([this] { ++clicks; });
        network->BannerClicked.AddListener([this] { ++clicks; });
        network->Init("app-key");
        game.headless.Step(2);
        network->LoadInterstitial();
        game.headless.Step(2);
        ASSERT_TRUE(network->IsInterstitialReady() && network->IsRewardedVideoAvailable());
    }
    sdk::AdScreen& Screen() { return world.GetService<sdk::AdScreen>(); }
    // Presses and releases the back key for the next frame, and steps it.
    void PressBack() {
        auto& input = world.GetService<engine::Input>();
        input.QueueKeyPress(engine::Key::Escape);
        input.QueueKeyRelease(engine::Key::Escape);
        game.headless.Step();
    }
    // Clicks a button of the layer, as a finger would at its centre, and steps the frame.
    void Click(const std::string& path) {
        engine::SceneObject* object = layer->FindChild(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->IsActiveInHierarchy()) << path;
        ui.Click(*object->GetComponent<engine::Button>());
        game.headless.Step();
    }
    bool QuitPromptOpen() {
        auto* scene = world.FindObjectOfType<Orvane::GameScene>();
        return scene && scene->quitPrompt && scene->quitPrompt->IsActiveInHierarchy();
    }

    scenes_testing::Game game;
    engine::World& world = game.world;
    engine::SceneObject* layer = nullptr;
    sdk::AdNetwork* network = nullptr;
    engine::UiDriver ui{world.GetService<engine::UiSystem>()};
    int rewards = 0;
    int closes = 0;
    int clicks = 0;
};

TEST_F(HouseAdsTest, AFullScreenAdTakesEveryPressAndTheBackKey) {
    network->ShowInterstitial();
    game.headless.Step();
    // The settings button under the ad does not open, and the back key asks nothing.
    ui.Click(*UIManager::Instance()->settingsBtn);
    game.headless.Step();
    PressBack();
    EXPECT_EQ(world.FindObjectOfType<Orvane::SettingsDialog>(), nullptr);
    EXPECT_FALSE(QuitPromptOpen());
    EXPECT_NE(Screen().Showing(), nullptr);
    EXPECT_FALSE(layer->FindChild("House Ad/Safe Area/Close")->IsActiveSelf());

    // Once the countdown has run out, the back key closes the ad, and then works as before.
    game.headless.StepSeconds(3);
    EXPECT_TRUE(layer->FindChild("House Ad/Safe Area/Close")->IsActiveSelf());
    PressBack();
    EXPECT_EQ(Screen().Showing(), nullptr);
    EXPECT_FALSE(QuitPromptOpen());
    game.headless.Step();
    EXPECT_FALSE(layer->FindChild("House Ad")->IsActiveSelf());
    PressBack();
    EXPECT_TRUE(QuitPromptOpen());
}

TEST_F(HouseAdsTest, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    network->ShowRewardedVideo("BuyUnit");
    game.headless.Step();
    Click("House Ad/Safe Area/Close");
    game.headless.Step();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);

    game.headless.Step(2);
    network->ShowRewardedVideo("BuyUnit");
    game.headless.StepSeconds(2);
    PressBack();  // closing early with the back key earns nothing either
    game.headless.Step();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 2);

    game.headless.Step(2);
    network->ShowRewardedVideo("BuyUnit");
    game.headless.StepSeconds(5.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 3);
}

TEST_F(HouseAdsTest, LearnMoreAndTheBannerReportTheClickAndOpenTheLink) {
    network->LoadBanner(sdk::BannerPosition::Bottom);
    game.headless.Step(2);
    Click("Banner Area/House Banner");
    network->ShowInterstitial();
    game.headless.Step();
    Click("House Ad/Safe Area/Learn More");
    game.headless.Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(world.GetService<engine::Browser>().Opened(),
              (std::vector<std::string>{"https://example.com/house", "https://example.com/house"}));
}

}  // namespace
