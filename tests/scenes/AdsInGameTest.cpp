#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Button.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/UiDriver.h"
#include "engine/UiSystem.h"
#include "game/analytics/FirebaseRemoteConfigManager.h"
#include "game/core/GameSaveFile.h"
#include "game/core/GameSaveFileExtend.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/dialogs/ConsentDialog.h"
#include "game/gameplay/MergeChamp.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"
#include "scenes/Services.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdScreen.h"

namespace {

// A level of the battle scene with the advertising as the game ships it, over a house network
// that answers quickly and plays its videos for three seconds; the consent question was
// answered at an earlier start.
struct AdLevel : scenes_testing::Game {
    explicit AdLevel(int level) {
        const std::filesystem::path folder = world.PersistentDataPath();
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "ads.json")
            << R"({"startSeconds": 0.1, "rewarded": {"latencySeconds": 0.1, "lengthSeconds": 3},
                   "interstitial": {"latencySeconds": 0.1}})";
        world.Settings().SetInt(Orvane::ConsentDialog::ACCEPT_CONSENT, 1);
        FinishTutorial();
        Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
        save.curGameLevel = level;
        save.SetGold(0);
        scenes::StartAdvertising(world, true);
        world.LoadScene(scenes::kMainScene);
        headless.Step();
        auto& network = world.GetService<sdk::AdNetwork>();
        while (!(network.IsRewardedVideoAvailable() && network.IsInterstitialReady()) &&
               world.GetTime().RealTime() < 30)
            headless.Step();
    }

    UIBuyUnit& FreeButton() { return *UIManager::Instance()->buyUnitBtn[0]; }
    MergeChamp& Board() {
        return *world.ActiveScene().FindRoot("Player Board")->GetComponent<MergeChamp>();
    }
    sdk::AdScreen& Screen() { return world.GetService<sdk::AdScreen>(); }

    engine::UiDriver driver{world.GetService<engine::UiSystem>()};
};

// The shop's "FREE" button is a rewarded video: two champions for one watched to the end,
// none for one closed early; the game runs again after either.
TEST(AdsInGame, TheFreeButtonGrantsOnlyAVideoWatchedToTheEnd) {
    AdLevel level(3);
    for (const bool watch : {true, false}) {
        SCOPED_TRACE(watch);
        ASSERT_EQ(level.FreeButton().currBuyMode, UIBuyUnit::BuyMode::ByAds);
        const int empty = level.Board().GetEmptySlotCount();
        ASSERT_TRUE(level.driver.Click(*level.FreeButton().btn));
        level.headless.Step();
        ASSERT_NE(level.Screen().Showing(), nullptr);
        EXPECT_EQ(level.world.GetTime().TimeScale(), 0.f);
        if (!watch) {
            level.headless.StepSeconds(1);
            ASSERT_TRUE(level.Screen().Close());
        }
        level.headless.StepSeconds(4);
        EXPECT_EQ(level.Screen().Showing(), nullptr);
        EXPECT_EQ(level.Board().GetEmptySlotCount(), empty - (watch ? 2 : 0));
        EXPECT_EQ(level.world.GetTime().TimeScale(), 1.f);
        level.headless.StepSeconds(10);  // the next video loads
    }
}

// Closing the game while a rewarded video plays grants nothing and saves what was there
// before it.
TEST(AdsInGame, QuittingDuringAVideoKeepsTheSaveAsItWasBeforeIt) {
    AdLevel level(3);
    const std::string board = PlayerSave::GetPlayerBoard();
    const std::int64_t gold = Kelm::SaveLoad::SaveFile().Gold();
    ASSERT_TRUE(level.driver.Click(*level.FreeButton().btn));
    level.headless.StepSeconds(1.5);
    ASSERT_NE(level.Screen().Showing(), nullptr);
    level.world.Quit();

    Kelm::GameSaveFile saved;
    ASSERT_TRUE(Kelm::GameSaveFileExtend::Load(saved, "gamesave.gd"));
    EXPECT_EQ(saved.player_board, board);
    EXPECT_EQ(saved.Gold(), gold);
    EXPECT_EQ(saved.curGameLevel, 3);
}

}  // namespace

namespace {

// The plain payout asks for an interstitial from the remote start level on (0-based; the
// third level until the remote values arrive).
TEST(AdsInGame, InterstitialsFollowThePlainPayoutFromTheRemoteStartLevel) {
    struct Case {
        int startLevel;
        int level;
        bool shown;
    };
    for (const Case c :
         {Case{2, 1, false}, Case{2, 2, true}, Case{5, 4, false}, Case{5, 5, true}}) {
        SCOPED_TRACE(c.startLevel * 100 + c.level);
        Orvane::FirebaseRemoteConfigManager::interstitialStartLevel = c.startLevel;
        AdLevel level(c.level);
        UIResult& panel = *UIManager::Instance()->winResult;
        panel.GetSceneObject().SetActive(true);
        panel.Get();
        level.headless.StepSeconds(0.7);
        EXPECT_EQ(level.Screen().Showing() != nullptr, c.shown);
    }
    Orvane::FirebaseRemoteConfigManager::interstitialStartLevel = 2;
}

}  // namespace
