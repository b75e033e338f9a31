/*
 * Plays the battle scene headless and checks that the HUD, the save record and the scene agree
 * after a press, a drag or a wait. A Battle fills in the save first, then loads the scene and
 * steps a frame, so the HUD under test is built from that record. The tests press widgets or drag
 * champions, step time, and read labels, buttons and save fields. A replay or a spent result panel
 * loads a fresh scene while the save and the settings carry on, so the HUD has to be fetched again
 * afterwards.
 */
#include "scenes/Hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Browser.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/InputDriver.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/StoredSettings.h"
#include "engine/TextLabel.h"
#include "engine/UiDriver.h"
#include "engine/UiSystem.h"
#include "game/ads/Advertisements.h"
#include "game/core/AdSwitches.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/core/StoredKeys.h"
#include "game/dialogs/RemoveAdsDialog.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GameFormula.h"
#include "game/gameplay/MergeChamp.h"
#include "game/ui/UIBuyUnit.h"
#include "game/ui/UICardSlot.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "scenes/BattleScene.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

using BuyMode = UIBuyUnit::BuyMode;

// Pop-ups close once their hide clip has played, in real seconds.
constexpr double kHideClip = 0.2;
// A board string has three characters for each of the 15 slots: the first picks the champion line
// (0 Fuzzle, 1 Tinbolt), the other two give the level, and 000 is an empty slot. This one has 001
// fifteen times, a level-1 Fuzzle in every slot, so there is no room for a purchase.
constexpr const char* kFullBoard = "001001001001001001001001001001001001001001001";

// The battle scene at a level (the first level has no shop), with a save record as given and
// the first-run tutorial done, on the frame after the level start.
// The ad facade is made the way the loading scene makes it: once, surviving every scene load.
struct Battle : scenes_testing::Game {
    explicit Battle(int level = 1, std::int64_t gold = 0,
                    std::string board = std::string(PlayerSave::init_board)) {
        // The facade is created and marked before the first LoadScene, because that load would
        // otherwise take it away with the old scene.
        engine::SceneObject& ads = world.CreateObject("Advertisements");
        ads.AddComponent<Orvane::Ads::Advertisements>();
        ads.MarkSurviveSceneLoads();
        FinishTutorial();
        // The record has to be complete before LoadScene: the scene takes its level, gold and
        // board from it, and a later change shows only after a reload or through the game's own
        // calls.
        Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
        save.curGameLevel = level;
        save.SetGold(gold);
        save.player_board = std::move(board);
        world.LoadScene(scenes::kMainScene);
        headless.Step();
    }

    // Looks the instance up on each call, so it follows a scene reload. A UIManager reference kept
    // from before the reload belongs to the old scene.
    UIManager& Hud() { return *UIManager::Instance(); }
    UIBuyUnit& Buy(int i) { return *Hud().buyUnitBtn[static_cast<std::size_t>(i)]; }
    MergeChamp& Board() {
        return *world.ActiveScene().FindRoot("Player Board")->GetComponent<MergeChamp>();
    }
    Kelm::GameSaveFile& Save() { return Kelm::SaveLoad::SaveFile(); }
    // Presses and releases on a widget, as a finger would.
    bool Click(const engine::Behaviour& widget) { return driver.Click(widget); }

    // Built from the world in the base class, which is complete before this member is initialised.
    engine::UiDriver driver{world.GetService<engine::UiSystem>()};
};

// Switches advertising on, as the game ships, and plays the level again with it.
void SwitchAdvertisingOn(Battle& battle) {
    // The switch is set before the reload so that the new scene is built with it. Callers must
    // take their HUD references after this function, not before.
    battle.world.GetService<Orvane::AdSwitches>().enableAds = true;
    battle.world.LoadScene(scenes::kMainScene);
    battle.headless.Step();
}

TEST(Shop, GoldEqualToThePriceBuysAndTheNewPriceFlipsBothButtonsToAdvertisements) {
    // The arguments are the number of units bought so far and the level. The count starts at 1, so
    // the first purchase costs GetUnitPrice(1, 0) and the next GetUnitPrice(2, 0).
    const std::int64_t price = GameFormula::GetUnitPrice(1, 0);
    Battle battle(1, price);
    ASSERT_EQ(battle.Buy(1).price, price) << "both lines start at one bought unit";
    EXPECT_EQ(battle.Buy(0).currBuyMode, BuyMode::ByGold) << "gold equal to the price pays";
    EXPECT_EQ(battle.Buy(1).currBuyMode, BuyMode::ByGold);
    EXPECT_EQ(battle.Buy(0).priceTxt->Text(), UIManager::AbbreviationLongString(price));

    ASSERT_TRUE(battle.Click(*battle.Buy(0).btn));

    EXPECT_EQ(battle.Save().Gold(), 0);
    EXPECT_EQ(battle.Save().boughtFuzzle, 2);
    EXPECT_EQ(battle.Save().boughtTinbolt, 1);
    EXPECT_EQ(battle.Buy(0).price, GameFormula::GetUnitPrice(2, 0));
    // The new unit is the 001 at characters 36 to 38, which is slot 12 counting from 0; the one at
    // characters 6 to 8, slot 2, stood there before. Slots 0 and 1 are empty too, so the order of
    // placement is not the order of the string.
    EXPECT_EQ(battle.Board().SerializePositioning(),
              "000000001000000000000000000000000000001000000")
        << "a level-1 Fuzzle in the back row's first free slot";
    // The purchase also stores the board, so the unit is still there when the level is loaded
    // again.
    EXPECT_EQ(PlayerSave::GetPlayerBoard(), battle.Board().SerializePositioning());
    EXPECT_EQ(battle.Buy(0).currBuyMode, BuyMode::ByAds);
    EXPECT_EQ(battle.Buy(1).currBuyMode, BuyMode::ByAds) << "the other button hears the gold too";
    EXPECT_FALSE(battle.Buy(0).goldGrp->IsActiveSelf());
    EXPECT_TRUE(battle.Buy(0).adsGrp->IsActiveSelf());
    // The save drops to 0 at once, but the label runs down to it over time, so it is read only
    // after a wait.
    battle.headless.StepSeconds(1.1);
    EXPECT_EQ(battle.Hud().goldTxt->Text(), "0") << "the gold label has counted down";
}

TEST(Shop, TheTinboltButtonPlacesATinboltInTheFrontRow) {
    Battle battle(3, 1'000'000);
    ASSERT_TRUE(battle.Click(*battle.Buy(1).btn));
    // The 101 in slot 1 is the new Tinbolt, beside the starting Fuzzle in slot 2. Slot 0 is free
    // as well and stays empty.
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
    // The four boards have 0, 1, 2 and 14 empty slots, so the grant is the smaller of 2 and the
    // room left: 0, 1, 2 and 2.
    for (const Case& c :
         {Case{kFullBoard, 0}, Case{"000001001001001001001001001001001001001001001", 1},
          Case{"000000001001001001001001001001001001001001001", 2},
          Case{PlayerSave::init_board.data(), 2}}) {
        SCOPED_TRACE(c.board);
        Battle battle(0, 0, c.board);
        UIBuyUnit& buy = battle.Buy(0);
        // With no gold the price cannot be met, which puts the button in advertisement mode from
        // the start.
        ASSERT_EQ(buy.currBuyMode, BuyMode::ByAds);
        const int empty = battle.Board().GetEmptySlotCount();
        int raised = 0;
        // The event is raised once for each unit placed, not once for each advertisement, so two
        // granted units count as 2.
        buy.onBuySuccess.AddListener([&raised] { ++raised; });

        // The handler is called directly because level 0 has no shop to press. The reward arrives
        // within this call: the checks below read the result without stepping a frame.
        buy.OnClickBuyBtn();

        EXPECT_EQ(raised, c.granted);
        EXPECT_EQ(battle.Board().GetEmptySlotCount(), empty - c.granted);
        EXPECT_EQ(battle.Save().boughtFuzzle, 1 + c.granted);
        // Free units count as bought ones and raise the price. After two of them the counter is 3
        // and the price is GetUnitPrice(3, 0).
        EXPECT_EQ(buy.price, GameFormula::GetUnitPrice(1 + c.granted, 0));
        EXPECT_EQ(battle.Save().Gold(), 0) << "no gold is taken";
        EXPECT_EQ(buy.currBuyMode, BuyMode::ByAds);
    }
}

TEST(Shop, TheBuyButtonsShowExactlyWhileTheBoardHasAnEmptySlot) {
    // Only slot 0 is empty, and the gold is plentiful, so one purchase fills the board and nothing
    // but the missing room can hide the buttons.
    Battle battle(1, 1'000'000, "000001001001001001001001001001001001001001001");
    EXPECT_TRUE(battle.Hud().buyUnitBtnGroup->IsActiveSelf());
    ASSERT_TRUE(battle.Click(*battle.Buy(0).btn));
    EXPECT_EQ(battle.Board().GetEmptySlotCount(), 0);
    EXPECT_FALSE(battle.Hud().buyUnitBtnGroup->IsActiveSelf());
}

TEST(Shop, AGoldModeLeftOverFromAnAdvertisementNeverTakesMoreGoldThanThereIs) {
    Battle battle(1, GameFormula::GetUnitPrice(2, 0));
    UIBuyUnit& buy = battle.Buy(0);
    // UpdatePrice changes the price but leaves the mode and the saved counter alone. That gives a
    // button in gold mode whose price is above the gold at hand.
    buy.UpdatePrice(5, 0);  // as after advertisement purchases: the price rose, the gold did not
    ASSERT_EQ(buy.currBuyMode, BuyMode::ByGold);
    const std::string board = battle.Board().SerializePositioning();

    // The press has to compare gold and price again instead of relying on the mode. It takes
    // nothing, places nothing, and corrects the mode to advertisements.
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
    // The amounts are filled in before the panel is activated, so it comes up with its earning
    // already worked out. Dealt equal to required pays the full earning; less pays a share of it.
    panel->UpdateResult(dealt, required, false, battle.Save().curGameLevel);
    panel->GetSceneObject().SetActive(true);
    battle.headless.Step();
    return *panel;
}

// The gold counter draws under the pop-ups, and over a result panel while it shows, so the
// payout's coins can be seen arriving.
TEST(ResultPanel, RaisesTheGoldCounterOverItselfWhileItShows) {
    Battle battle(4, 100);
    const auto* gold = battle.Hud().goldPanel->GetComponentInParent<engine::Canvas>();
    const auto* hud = battle.Hud().GetSceneObject().GetComponent<engine::Canvas>();
    // The list runs from back to front, so a later position means drawn on top. It is fetched anew
    // on each call because the order changes with the panel. A canvas missing from the list would
    // compare as end(), as if drawn last, which is why the gold panel is also checked to be
    // active.
    const auto drawnAfterHud = [&] {
        const auto order = battle.world.GetService<engine::UiSystem>().CanvasesBackToFront();
        return std::find(order.begin(), order.end(), gold) >
               std::find(order.begin(), order.end(), hud);
    };
    EXPECT_FALSE(drawnAfterHud());
    UIResult& win = OpenResult(battle, battle.Hud().winResult, 1, 1);
    EXPECT_TRUE(drawnAfterHud());
    EXPECT_TRUE(battle.Hud().goldPanel->IsActiveInHierarchy());
    win.GetSceneObject().SetActive(false);
    EXPECT_FALSE(drawnAfterHud());
}

TEST(ResultPanel, GetPaysTheBaseOnceAndGoesOnAfterTwoRealSecondsEvenAtTimeScaleZero) {
    Battle battle(4, 100);
    UIResult& win = OpenResult(battle, battle.Hud().winResult, 1, 1);
    const std::int64_t base = GameFormula::Earning(4, false);
    ASSERT_EQ(win.earnBase, base);
    int continued = 0;
    win.onContinueAction.AddListener([&continued] { ++continued; });
    // Scaled time now stands still. The label's count and the wait before going on must run on
    // real time, or the player would be stuck on this panel.
    battle.world.GetTime().SetTimeScale(0.f);  // an interstitial holds the game still

    ASSERT_TRUE(battle.Click(*win.getBtn));
    EXPECT_FALSE(win.spinning);
    EXPECT_TRUE(win.isEarned);
    EXPECT_EQ(battle.Save().Gold(), 100 + base);
    EXPECT_FALSE(win.getBtn->IsInteractable()) << "spent buttons dim";
    EXPECT_FALSE(win.claimBtn->IsInteractable());
    // The results of these two clicks are left unchecked, since a dimmed button may refuse the
    // press. What counts is that the base is not paid twice.
    battle.Click(*win.getBtn);
    battle.Click(*win.claimBtn);
    EXPECT_EQ(battle.Save().Gold(), 100 + base) << "a second press changes nothing";

    // 1.9 seconds is just short of the two-second wait, and the 0.2 seconds further down bring it
    // to 2.1, just past it. The two checks of the counter thus enclose the moment of going on.
    battle.headless.StepSeconds(1.9);
    EXPECT_EQ(battle.Hud().goldTxt->Text(), UIManager::AbbreviationLongString(100 + base))
        << "the gold label has counted up to the new amount, in real time";
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(win.anim->IsInState("Earned"));
    battle.headless.StepSeconds(0.2);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(battle.Save().curGameLevel, 5) << "a win goes on to the next level";
    // The next scene is in place after this step, and the win panel referred to above went with
    // the old one. The title counts from 1, so saved level 5 reads Level 6.
    battle.headless.Step();
    EXPECT_EQ(battle.Hud().levelTitleTxt->Text(), "Level 6") << "in a fresh battle scene";
}

TEST(ResultPanel, ALossReplaysTheSameLevelWithTheShareOfTheEarning) {
    Battle battle(30);
    UIResult& lose = OpenResult(battle, battle.Hud().loseResult, 999, 1000);
    // The multiplication comes first because these are integers: 999 / 1000 on its own would be 0.
    // The division then rounds the share down.
    const std::int64_t share = GameFormula::Earning(30, false) * 999 / 1000;
    ASSERT_EQ(lose.earnBase, share);
    ASSERT_TRUE(battle.Click(*lose.getBtn));
    battle.headless.StepSeconds(2.1);
    // The level stays at 30 after a loss, where a win would have moved it on. The gold started at
    // 0, so the balance equals the share exactly.
    EXPECT_EQ(battle.Save().curGameLevel, 30);
    EXPECT_EQ(battle.Save().Gold(), share);
    battle.headless.Step();
    EXPECT_FALSE(battle.Hud().loseResult->GetSceneObject().IsActiveSelf()) << "a fresh scene";
}

}  // namespace

namespace {

// A button of a pop-up's panel, by name.
engine::Button& PopupButton(const engine::Ref<engine::SceneObject>& popup,
                            const std::string& name) {
    // The button must exist under the pop-up's Panel child, as the lookup is dereferenced without
    // a check.
    return *popup->FindChild("Panel/" + name)->GetComponent<engine::Button>();
}

TEST(Hud, TheEnvironmentBarAndPicturesShowTheLevelsPlaceInItsEnvironment) {
    struct Case {
        int level;
        int current;  // the step shown as current; those before it are passed
    };
    // An environment lasts ten levels, so the current step is the level modulo 10: 13 gives 3, 29
    // gives 9, the last step, and 30 starts the next environment at 0.
    for (const Case& c : {Case{0, 0}, Case{13, 3}, Case{29, 9}, Case{30, 0}}) {
        SCOPED_TRACE(c.level);
        Battle battle(c.level);
        UIManager& hud = battle.Hud();
        ASSERT_EQ(hud.environmentBarSteps.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            // Index into the fill sprites: 0 for a passed step, 1 for the current one, 2 for one
            // still to come. At level 13, steps 0 to 2 are passed, 3 is current and 4 to 9 are
            // ahead.
            const int look = i < c.current ? 0 : (i == c.current ? 1 : 2);
            EXPECT_EQ(hud.environmentBarSteps[static_cast<std::size_t>(i)]->Sprite(),
                      hud.environmentBarStepFillSprites[static_cast<std::size_t>(look)])
                << "step " << i;
        }
        EXPECT_EQ(hud.currEnvironmentImg->Sprite(), battle.db->EnvironmentOf(c.level)->icon);
        EXPECT_EQ(hud.nextEnvironmentImg->Sprite(), battle.db->NextEnvironmentOf(c.level)->icon);
        EXPECT_EQ(hud.levelTitleTxt->Text(), "Level " + std::to_string(c.level + 1));
    }
}

TEST(Hud, TheRatePromptOpensOnceAtItsLevelAndNotAgainOnAReplay) {
    Battle battle(4);  // displayed 5
    UIManager& hud = battle.Hud();
    // The list holds displayed numbers, which are one above the saved level, so saved level 4
    // matches the entry 5. The same displayed number goes into last_rate_level.
    ASSERT_NE(std::find(hud.rateAtLevel.begin(), hud.rateAtLevel.end(), 5), hud.rateAtLevel.end());
    ASSERT_TRUE(hud.ratePopup->IsActiveSelf());
    EXPECT_EQ(battle.world.Settings().GetInt("last_rate_level", -1), 5);
    ASSERT_TRUE(battle.Click(PopupButton(hud.ratePopup, "Later")));
    // The pop-up stays active while its hide clip plays, so it can be checked only after that
    // time.
    battle.headless.StepSeconds(kHideClip);
    EXPECT_FALSE(hud.ratePopup->IsActiveSelf());
    EXPECT_TRUE(battle.world.GetService<engine::Browser>().Opened().empty());

    // The replay loads the same level into a new scene. The stored 5 is what keeps the prompt
    // shut, since nothing in the new HUD knows about the old one.
    GPExecutor::Instance()->Replay();
    battle.headless.Step();
    EXPECT_FALSE(battle.Hud().ratePopup->IsActiveSelf()) << "the same level played again";

    // The level is changed before the replay because it is read as the scene loads. Displayed
    // level 15 differs from the stored 5, so the prompt is due again.
    battle.Save().curGameLevel = 14;  // displayed 15
    GPExecutor::Instance()->Replay();
    battle.headless.Step();
    ASSERT_TRUE(battle.Hud().ratePopup->IsActiveSelf());
    ASSERT_TRUE(battle.Click(PopupButton(battle.Hud().ratePopup, "Rate")));
    battle.headless.StepSeconds(kHideClip);
    EXPECT_FALSE(battle.Hud().ratePopup->IsActiveSelf());
    ASSERT_EQ(battle.world.GetService<engine::Browser>().Opened().size(), 1u);
}

// Drags the champion of one player slot onto another, as a finger would.
void Drag(Battle& battle, int from, int to) {
    auto& driver = battle.world.GetService<engine::InputDriver>();
    driver.PressAtWorld(scenes::SlotPosition(false, from));
    driver.DragToWorld(scenes::SlotPosition(false, to), 8);
    driver.ReleaseAtWorld(scenes::SlotPosition(false, to));
    // The frames run here, until the press, the drag and the release have been played out. Callers
    // may read the board right afterwards.
    driver.StepUntilDone();
}

TEST(Hud, AChampionLevelsFirstMergeShowsItsCardsAndTheSecondShowsNothing) {
    // Four level-1 Fuzzles in slots 0 to 3 give two separate merges into the same level-2
    // champion.
    Battle battle(0, 0, "001001001001000000000000000000000000000000000");
    UIManager& hud = battle.Hud();
    // The upgrade tree is indexed from 0, so entry 0 is the level-1 champion and entry 1 the
    // level-2 champion that two of them make.
    const ChampionData& one = *battle.db->championOrigins[0]->upgradeTree[0];
    const ChampionData& two = *battle.db->championOrigins[0]->upgradeTree[1];
    ASSERT_FALSE(PlayerSave::HasMergedChamp(two));

    Drag(battle, 0, 1);
    // Slot 0 is emptied and slot 1, where the drag ended, holds the merged level: 001 and 001
    // become 000 and 002.
    ASSERT_EQ(battle.Board().SerializePositioning().substr(0, 6), "000002");
    EXPECT_TRUE(PlayerSave::HasMergedChamp(two));
    ASSERT_TRUE(hud.mergePanel->IsActiveSelf());
    for (const auto& card : hud.cardMerging) {
        EXPECT_EQ(card->champNameLabel->Text(), one.display_name);
        EXPECT_EQ(card->champIconImg->Sprite(), one.icon);
    }
    EXPECT_EQ(hud.cardMerged->champNameLabel->Text(), two.display_name);
    EXPECT_EQ(hud.cardMerged->hpTxt->Text(), UIManager::AbbreviationIntString(two.hp));
    EXPECT_EQ(hud.cardMerged->dmgTxt->Text(), UIManager::AbbreviationIntString(two.damage));
    EXPECT_FALSE(hud.cardMerged->lockFrame->IsActiveSelf());

    ASSERT_TRUE(battle.Click(PopupButton(hud.mergePanel, "Close")));
    // The panel has to be gone before the second merge. Were it still active from the first one,
    // the last check could not tell whether it had opened again.
    battle.headless.StepSeconds(kHideClip);
    Drag(battle, 2, 3);
    ASSERT_EQ(battle.Board().SerializePositioning().substr(0, 12), "000002000002");
    EXPECT_FALSE(hud.mergePanel->IsActiveSelf()) << "that level was merged before";
}

TEST(Hud, WithNewCardsIgnoredAFirstMergeIsRecordedWithoutThePanel) {
    Battle battle(0, 0, "001001000000000000000000000000000000000000000");
    battle.Hud().ignoreDisplayNewCard = true;
    Drag(battle, 0, 1);
    // The flag holds back the display alone. The merge is still recorded, so this champion counts
    // as merged from now on.
    EXPECT_TRUE(PlayerSave::HasMergedChamp(*battle.db->championOrigins[0]->upgradeTree[1]));
    EXPECT_FALSE(battle.Hud().mergePanel->IsActiveSelf());
}

TEST(Hud, TheBonusOfferPlaysForFreeTheFirstTimeAndSkipGoesOnToTheWinPanel) {
    Battle battle(2);
    UIManager& hud = battle.Hud();
    hud.PopupBonusLevel();
    ASSERT_TRUE(hud.bonusLevelPopup->IsActiveSelf());
    EXPECT_TRUE(hud.bonusLevelPlayTutBtn->IsActiveSelf()) << "the draw-mode tutorial is due";
    EXPECT_FALSE(hud.bonusLevelGetBtn->IsActiveSelf());
    ASSERT_TRUE(battle.Click(PopupButton(hud.bonusLevelPopup, "Skip")));
    EXPECT_FALSE(hud.bonusLevelPopup->IsActiveSelf());
    EXPECT_TRUE(hud.winResult->GetSceneObject().IsActiveSelf());

    // Storing 0 marks the first free play as used. The replay then builds a fresh HUD, in which
    // the offer shows the advertisement button instead of the tutorial one.
    battle.world.Settings().SetInt("play_draw_mode_first_time", 0);
    GPExecutor::Instance()->Replay();
    battle.headless.Step();
    UIManager& next = battle.Hud();
    next.PopupBonusLevel();
    EXPECT_FALSE(next.bonusLevelPlayTutBtn->IsActiveSelf()) << "as the scene has them";
    ASSERT_TRUE(next.bonusLevelGetBtn->IsActiveSelf());
    ASSERT_TRUE(battle.Click(*next.bonusLevelGetBtn->GetComponent<engine::Button>()));
    // The scene change takes effect on this step, after which the references into the old HUD must
    // not be used.
    battle.headless.Step();
    EXPECT_EQ(battle.world.ActiveScene().BuildIndex(), scenes::kBonusScene)
        << "the advertisement's reward plays the bonus level";
    // Entering the bonus level does not move the saved level on.
    EXPECT_EQ(battle.Save().curGameLevel, 2);
}

TEST(Hud, TheNotAvailableNoticeFadesOutAndASecondCallStartsItAgainAtFullAlpha) {
    Battle battle;
    engine::CanvasGroup& notice = *battle.Hud().adNotAvailablePopup;
    ASSERT_FALSE(notice.GetSceneObject().IsActiveSelf());
    battle.Hud().ShowAdNotAvailablePopup();
    battle.headless.Step();
    EXPECT_TRUE(notice.GetSceneObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(notice.Alpha(), 1.f);
    battle.headless.StepSeconds(2.75);  // the pop, the hold and half the fade
    EXPECT_NEAR(notice.Alpha(), 0.5f, 0.05f);

    // This call comes while the first fade is half done. It must stop that fade: left running, it
    // would reach 0 within the next second and the check for full alpha after 1.0 seconds would
    // fail.
    battle.Hud().ShowAdNotAvailablePopup();
    battle.headless.Step();
    EXPECT_FLOAT_EQ(notice.Alpha(), 1.f);
    battle.headless.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(notice.Alpha(), 1.f) << "the earlier fade does not carry on";
    battle.headless.StepSeconds(2.1);
    EXPECT_FLOAT_EQ(notice.Alpha(), 0.f);
    EXPECT_TRUE(notice.GetSceneObject().IsActiveSelf()) << "it stays, fully transparent";
}

}  // namespace

namespace {

TEST(Hud, TheHudLeavesThePlayersBoardFreeAndEveryButtonWithinReach) {
    Battle battle;
    // With advertising on, as the game ships, the no-ads button is there too.
    SwitchAdvertisingOn(battle);
    // Taken after advertising is switched on, since that reloads the scene and replaces the HUD.
    UIManager& hud = battle.Hud();
    auto& ui = battle.world.GetService<engine::UiSystem>();
    auto* camera = engine::Camera::Main(battle.world);
    // The second size is half the first in both directions, so the shape is the same and the
    // layout has to scale with the pixels.
    for (const glm::ivec2 screen : {glm::ivec2{1080, 1920}, glm::ivec2{540, 960}}) {
        SCOPED_TRACE(screen.x);
        battle.world.GetService<engine::Screen>().SetSize(screen.x, screen.y);
        for (int slot = 0; slot < 15; ++slot) {
            const glm::vec3 at = camera->WorldToScreenPoint(scenes::SlotPosition(false, slot));
            // A slot covered by a HUD graphic would count as a pointer over the UI, and the player
            // could not pick up the champion standing there.
            EXPECT_FALSE(ui.IsPointerOverUi({at.x, at.y})) << "slot " << slot;
        }
        for (const engine::Button* widget :
             {hud.settingsBtn.Get(), hud.cardInvenBtn.Get(), hud.noAdsBtn.Get(), hud.startBtn.Get(),
              hud.buyUnitBtn[0]->btn.Get(), hud.buyUnitBtn[1]->btn.Get()}) {
            const engine::Rect rect =
                widget->GetSceneObject().GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(rect.min.x, 0.f) << widget->GetSceneObject().GetName();
            EXPECT_LE(rect.max.y, static_cast<float>(screen.y));
            const engine::Graphic* top = ui.RaycastTop(rect.Center());
            ASSERT_NE(top, nullptr);
            // The hit is a graphic and the widget a button, so their scene objects are compared.
            // This fails as soon as something else catches the press at the button's centre.
            EXPECT_EQ(&top->GetSceneObject(), &widget->GetSceneObject())
                << widget->GetSceneObject().GetName() << " is covered";
        }
    }
}

}  // namespace

namespace {

// The no-ads button asks first; only a yes removes the advertisements, and the offer goes.
TEST(Hud, TheNoAdsButtonRemovesAdsOnlyAfterAYes) {
    Battle battle;
    SwitchAdvertisingOn(battle);
    UIManager& hud = battle.Hud();
    auto* ads = Orvane::Ads::Advertisements::Instance();
    ASSERT_TRUE(hud.noAdsBtn->GetSceneObject().IsActiveInHierarchy());

    // Looked up on each call and null until the first press has created the dialog. After closing,
    // the object remains and is merely inactive, so it can still be asked for its state.
    const auto dialog = [] {
        return Orvane::RemoveAdsDialog::instance
                   ? Orvane::RemoveAdsDialog::instance->GetComponent<Orvane::RemoveAdsDialog>()
                   : nullptr;
    };
    // No comes first because yes cannot be followed by another round: it hides the button that
    // opens the dialog.
    for (const bool yes : {false, true}) {
        ASSERT_TRUE(battle.Click(*hud.noAdsBtn));
        battle.headless.Step(2);
        ASSERT_NE(dialog(), nullptr);
        ASSERT_TRUE(dialog()->GetSceneObject().IsActiveInHierarchy());
        EXPECT_TRUE(ads->CanShowAds()) << "asking changes nothing";
        ASSERT_TRUE(battle.Click(yes ? *dialog()->buttonYes : *dialog()->buttonNo));
        battle.headless.Step(2);
        EXPECT_FALSE(dialog()->GetSceneObject().IsActiveInHierarchy());
        EXPECT_EQ(ads->CanShowAds(), !yes);
        EXPECT_EQ(hud.noAdsBtn->GetSceneObject().IsActiveInHierarchy(), !yes);
    }
    // The yes is kept in the stored settings, so it does not depend on this scene or its dialog.
    EXPECT_EQ(battle.world.Settings().GetInt(StoredKeys::REMOVE_ADS), 1);
}

}  // namespace
