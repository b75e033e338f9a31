#include "scenes/Hud.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "engine/UiDriver.h"
#include "engine/UiSystem.h"
#include "game/ads/Advertisements.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/GameFormula.h"
#include "game/gameplay/MergeChamp.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

using BuyMode = UIBuyUnit::BuyMode;

constexpr const char* kFullBoard = "001001001001001001001001001001001001001001001";

// The battle scene at a level, with a save record as given, on the frame after the level start.
// The ad facade is made the way the loading scene makes it: once, surviving every scene load.
struct Battle : scenes_testing::Game {
    explicit Battle(int level = 0, std::int64_t gold = 0,
                    std::string board = std::string(PlayerSave::init_board)) {
        engine::SceneObject& ads = world.CreateObject("Advertisements");
        ads.AddComponent<Orvane::Ads::Advertisements>();
        ads.MarkSurviveSceneLoads();
        Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
        save.curGameLevel = level;
        save.SetGold(gold);
        save.player_board = std::move(board);
        world.LoadScene(scenes::kMainScene);
        headless.Step();
    }

    UIManager& Hud() { return *UIManager::Instance(); }
    UIBuyUnit& Buy(int i) { return *Hud().buyUnitBtn[static_cast<std::size_t>(i)]; }
    MergeChamp& Board() {
        return *world.ActiveScene().FindRoot("Player Board")->GetComponent<MergeChamp>();
    }
    Kelm::GameSaveFile& Save() { return Kelm::SaveLoad::SaveFile(); }
    // Presses and releases on a widget, as a finger would.
    bool Click(const engine::Behaviour& widget) { return driver.Click(widget); }

    engine::UiDriver driver{world.GetService<engine::UiSystem>()};
};

TEST(Shop, GoldEqualToThePriceBuysAndTheNewPriceFlipsBothButtonsToAdvertisements) {
    const std::int64_t price = GameFormula::GetUnitPrice(1, 0);
    Battle battle(0, price);
    ASSERT_EQ(battle.Buy(1).price, price) << "both lines start at one bought unit";
    EXPECT_EQ(battle.Buy(0).currBuyMode, BuyMode::ByGold) << "gold equal to the price pays";
    EXPECT_EQ(battle.Buy(1).currBuyMode, BuyMode::ByGold);
    EXPECT_EQ(battle.Buy(0).priceTxt->Text(), UIManager::AbbreviationLongString(price));

    ASSERT_TRUE(battle.Click(*battle.Buy(0).btn));

    EXPECT_EQ(battle.Save().Gold(), 0);
    EXPECT_EQ(battle.Save().boughtFuzzle, 2);
    EXPECT_EQ(battle.Save().boughtTinbolt, 1);
    EXPECT_EQ(battle.Buy(0).price, GameFormula::GetUnitPrice(2, 0));
    EXPECT_EQ(battle.Board().SerializePositioning(),
              "000000001000000000000000000000000000001000000")
        << "a level-1 Fuzzle in the back row's first free slot";
    EXPECT_EQ(PlayerSave::GetPlayerBoard(), battle.Board().SerializePositioning());
    EXPECT_EQ(battle.Buy(0).currBuyMode, BuyMode::ByAds);
    EXPECT_EQ(battle.Buy(1).currBuyMode, BuyMode::ByAds) << "the other button hears the gold too";
    EXPECT_FALSE(battle.Buy(0).goldGrp->IsActiveSelf());
    EXPECT_TRUE(battle.Buy(0).adsGrp->IsActiveSelf());
    EXPECT_EQ(battle.Hud().goldTxt->Text(), "0");
}

TEST(Shop, TheTinboltButtonPlacesATinboltInTheFrontRow) {
    Battle battle(3, 1'000'000);
    ASSERT_TRUE(battle.Click(*battle.Buy(1).btn));
    EXPECT_EQ(battle.Board().SerializePositioning(),
              "000101001000000000000000000000000000000000000");
    EXPECT_EQ(battle.Save().boughtTinbolt, 2);
    EXPECT_EQ(battle.Save().Gold(), 1'000'000 - GameFormula::GetUnitPrice(1, 3));
    EXPECT_EQ(battle.Buy(1).price, GameFormula::GetUnitPrice(2, 3));
}

TEST(Shop, ARewardedAdvertisementGrantsUpToTwoUnitsAsFarAsTheBoardHasRoom) {
    struct Case {
        const char* board;
        int granted;
    };
    for (const Case& c :
         {Case{kFullBoard, 0}, Case{"000001001001001001001001001001001001001001001", 1},
          Case{"000000001001001001001001001001001001001001001", 2},
          Case{PlayerSave::init_board.data(), 2}}) {
        SCOPED_TRACE(c.board);
        Battle battle(0, 0, c.board);
        UIBuyUnit& buy = battle.Buy(0);
        ASSERT_EQ(buy.currBuyMode, BuyMode::ByAds);
        const int empty = battle.Board().GetEmptySlotCount();
        int raised = 0;
        buy.onBuySuccess.AddListener([&raised] { ++raised; });

        buy.OnClickBuyBtn();

        EXPECT_EQ(raised, c.granted);
        EXPECT_EQ(battle.Board().GetEmptySlotCount(), empty - c.granted);
        EXPECT_EQ(battle.Save().boughtFuzzle, 1 + c.granted);
        EXPECT_EQ(buy.price, GameFormula::GetUnitPrice(1 + c.granted, 0));
        EXPECT_EQ(battle.Save().Gold(), 0) << "no gold is taken";
        EXPECT_EQ(buy.currBuyMode, BuyMode::ByAds);
    }
}

TEST(Shop, TheBuyButtonsShowExactlyWhileTheBoardHasAnEmptySlot) {
    Battle battle(0, 1'000'000, "000001001001001001001001001001001001001001001");
    EXPECT_TRUE(battle.Hud().buyUnitBtnGroup->IsActiveSelf());
    ASSERT_TRUE(battle.Click(*battle.Buy(0).btn));
    EXPECT_EQ(battle.Board().GetEmptySlotCount(), 0);
    EXPECT_FALSE(battle.Hud().buyUnitBtnGroup->IsActiveSelf());
}

TEST(Shop, AGoldModeLeftOverFromAnAdvertisementNeverTakesMoreGoldThanThereIs) {
    Battle battle(0, GameFormula::GetUnitPrice(2, 0));
    UIBuyUnit& buy = battle.Buy(0);
    buy.UpdatePrice(5, 0);  // as after advertisement purchases: the price rose, the gold did not
    ASSERT_EQ(buy.currBuyMode, BuyMode::ByGold);
    const std::string board = battle.Board().SerializePositioning();

    ASSERT_TRUE(battle.Click(*buy.btn));

    EXPECT_EQ(battle.Save().Gold(), GameFormula::GetUnitPrice(2, 0));
    EXPECT_EQ(battle.Board().SerializePositioning(), board);
    EXPECT_EQ(battle.Save().boughtFuzzle, 1);
    EXPECT_EQ(buy.currBuyMode, BuyMode::ByAds) << "the button now offers what the player can take";
}

}  // namespace

namespace {

// Opens a result panel with a base amount, as the battle mode does at the end of a fight.
UIResult& OpenResult(Battle& battle, const engine::Ref<UIResult>& panel, std::int64_t dealt,
                     std::int64_t required) {
    panel->UpdateResult(dealt, required, false, battle.Save().curGameLevel);
    panel->GetSceneObject().SetActive(true);
    battle.headless.Step();
    return *panel;
}

TEST(ResultPanel, GetPaysTheBaseOnceAndGoesOnAfterTwoRealSecondsEvenAtTimeScaleZero) {
    Battle battle(4, 100);
    UIResult& win = OpenResult(battle, battle.Hud().winResult, 1, 1);
    const std::int64_t base = GameFormula::Earning(4, false);
    ASSERT_EQ(win.earnBase, base);
    int continued = 0;
    win.onContinueAction.AddListener([&continued] { ++continued; });
    battle.world.GetTime().SetTimeScale(0.f);  // an interstitial holds the game still

    ASSERT_TRUE(battle.Click(*win.getBtn));
    EXPECT_FALSE(win.spinning);
    EXPECT_TRUE(win.isEarned);
    EXPECT_EQ(battle.Save().Gold(), 100 + base);
    EXPECT_EQ(battle.Hud().goldTxt->Text(), UIManager::AbbreviationLongString(100 + base));
    battle.Click(*win.getBtn);
    battle.Click(*win.claimBtn);
    EXPECT_EQ(battle.Save().Gold(), 100 + base) << "a second press changes nothing";

    battle.headless.StepSeconds(1.9);
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(win.anim->IsInState("Earned"));
    battle.headless.StepSeconds(0.2);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(battle.Save().curGameLevel, 5) << "a win goes on to the next level";
    battle.headless.Step();
    EXPECT_EQ(battle.Hud().levelTitleTxt->Text(), "Level 6") << "in a fresh battle scene";
}

TEST(ResultPanel, ALossReplaysTheSameLevelWithTheShareOfTheEarning) {
    Battle battle(30);
    UIResult& lose = OpenResult(battle, battle.Hud().loseResult, 999, 1000);
    const std::int64_t share = GameFormula::Earning(30, false) * 999 / 1000;
    ASSERT_EQ(lose.earnBase, share);
    ASSERT_TRUE(battle.Click(*lose.getBtn));
    battle.headless.StepSeconds(2.1);
    EXPECT_EQ(battle.Save().curGameLevel, 30);
    EXPECT_EQ(battle.Save().Gold(), share);
    battle.headless.Step();
    EXPECT_FALSE(battle.Hud().loseResult->GetSceneObject().IsActiveSelf()) << "a fresh scene";
}

}  // namespace
