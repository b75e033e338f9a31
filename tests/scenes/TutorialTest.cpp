/*
 * Plays the opening levels headless, from the first fight through two free purchases and a merge,
 * and checks the screen, the board and the stored steps. State sits in two places: the save file
 * holds level, gold, board and purchase counts, while the settings hold a 0 or 1 for a step. A
 * test arranges both, loads a level, acts through the helpers of NewPlayer and reads the results
 * back. Values must be in place before the load or replay that is meant to see them.
 */
#include "game/ui/GameTutorial.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Button.h"
#include "engine/InputDriver.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/UiDriver.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "game/ads/Advertisements.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/MergeChamp.h"
#include "game/ui/FocusButtonTutorial.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "scenes/BattleScene.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

// A new player's game, played through the HUD's buttons and drags on the board.
struct NewPlayer : scenes_testing::Game {
    // The advertisement object is made before a scene is loaded and marked to outlive loads,
    // because one test passes through several levels.
    NewPlayer() {
        engine::SceneObject& ads = world.CreateObject("Advertisements");
        ads.AddComponent<Orvane::Ads::Advertisements>();
        ads.MarkSurviveSceneLoads();
    }
    // Loads the battle scene at a level and runs its first frame.
    void Load(int level) {
        // The level goes into the save first, so the scene already finds it when it loads and runs
        // its first frame.
        Save().curGameLevel = level;
        world.LoadScene(scenes::kMainScene);
        headless.Step();
    }
    Kelm::GameSaveFile& Save() { return Kelm::SaveLoad::SaveFile(); }
    // Looked up on each call rather than kept, since the object belongs to the loaded scene. The
    // result is dereferenced unchecked, so Load has to come first.
    GPMerge& Mode() { return *world.FindObjectOfType<GPMerge>(); }
    GameTutorial& Tutorial() { return *world.FindObjectOfType<GameTutorial>(); }
    UIManager& Hud() { return *UIManager::Instance(); }
    bool Shown(const engine::SceneObject* object) {
        return object && object->IsActiveInHierarchy();
    }
    // An empty reference counts as not shown. Otherwise the component's owner goes to the pointer
    // overload, so a hidden parent hides it too.
    template <class T>
    bool Shown(const engine::Ref<T>& behaviour) {
        return behaviour && Shown(&behaviour->GetSceneObject());
    }
    // For a reference to a scene object the compiler prefers this plain overload to the equally
    // good template, so GetSceneObject is not asked for.
    bool Shown(const engine::Ref<engine::SceneObject>& object) { return Shown(object.Get()); }
    // A key without a stored value reads as 0, the same as a step not yet done.
    int Stored(std::string_view key) { return world.Settings().GetInt(key, 0); }
    bool Click(const engine::Behaviour& widget) {
        const bool clicked = ui.Click(widget);
        headless.Step(2);
        return clicked;
    }
    // Starts the fight with the start button, waits for the result panel and collects.
    void FightAndCollect() {
        // A failed ASSERT returns from this helper alone, which is why it is void; the calling
        // test runs on with the failure recorded.
        ASSERT_TRUE(Click(*Hud().startBtn));
        UIManager& hud = Hud();
        // At 60 frames a second, 60 * 120 is two minutes of play. The bound keeps an endless fight
        // from hanging the test: the loop runs out and the check on the win panel fails instead.
        for (int frame = 0; frame < 60 * 120 && !Shown(hud.winResult) && !Shown(hud.loseResult);
             ++frame)
            headless.Step();
        ASSERT_TRUE(Shown(hud.winResult)) << "the tutorial's fights are won";
        ASSERT_TRUE(Click(*hud.winResult->getBtn));
        headless.Step(140);  // 2 s to going on, then the next level's first frame
    }
    void Drag(int from, int to) {
        auto& driver = world.GetService<engine::InputDriver>();
        driver.PressAtWorld(scenes::SlotPosition(false, from));
        driver.DragToWorld(scenes::SlotPosition(false, to), 8);
        driver.ReleaseAtWorld(scenes::SlotPosition(false, to));
        // The gesture is finished before the 15 further frames, so callers read the board after
        // the drop and not in the middle of it.
        driver.StepUntilDone();
        headless.Step(15);
    }

    engine::UiDriver ui{world.GetService<engine::UiSystem>()};
};

TEST(Tutorial, ANewPlayerMeetsTheStepsInOrderAndEachIsStoredOnce) {
    NewPlayer game;
    game.Load(0);
    GameTutorial& first = game.Tutorial();
    // Compared by address: the unit must carry the tutorial's own data object, not another one
    // with equal values.
    EXPECT_EQ(game.Mode().enemyBoard->slots[2]->Unit()->soData.Get(), first.weakTinbolt.Get())
        << "the first level's Tinbolt is the weak one";
    EXPECT_TRUE(game.Shown(game.Hud().startBtn));
    EXPECT_FALSE(game.Shown(game.Hud().buyUnitBtnGroup)) << "only the start button";
    EXPECT_FALSE(game.Shown(first.tutoBuyUnitButtonList));
    game.FightAndCollect();
    EXPECT_EQ(game.Stored(GameTutorial::kFirstFight), 1);
    ASSERT_EQ(game.Save().curGameLevel, 1);

    // The first purchase: a free Tinbolt, the screen dimmed around its button.
    GameTutorial& buy = game.Tutorial();
    EXPECT_TRUE(game.Shown(buy.blackPanel));
    EXPECT_TRUE(game.Shown(buy.handClick));
    EXPECT_FALSE(game.Shown(game.Hud().startBtn));
    EXPECT_FALSE(game.Shown(buy.buyFuzzleBtn));
    // Read after the first fight has been collected, so its reward cannot hide or imitate a price
    // paid for the Tinbolt.
    const std::int64_t gold = game.Save().Gold();
    ASSERT_TRUE(game.Click(*buy.buyTinboltBtn->focusButton));
    EXPECT_EQ(game.Mode().playerBoard->SerializePositioning(),
              "000101001000000000000000000000000000000000000");
    EXPECT_EQ(game.Save().Gold(), gold) << "free";
    EXPECT_EQ(game.Save().boughtTinbolt, 1) << "not counted";
    EXPECT_FALSE(game.Shown(buy.blackPanel));
    EXPECT_FALSE(game.Shown(buy.handClick));
    EXPECT_TRUE(game.Shown(buy.tutorialDrag));
    EXPECT_TRUE(game.Shown(game.Hud().startBtn));
    EXPECT_FALSE(game.Shown(game.Hud().buyUnitBtnGroup)) << "the shop is the tutorial's";
    EXPECT_EQ(game.Stored(GameTutorial::kFirstBuyUnit), 1);
    game.FightAndCollect();

    // The second purchase: a free Fuzzle beside the other, then the merge before the fight.
    GameTutorial& second = game.Tutorial();
    EXPECT_EQ(game.Mode().playerBoard->SerializePositioning(), GameTutorial::kSecondBuyBoard);
    ASSERT_TRUE(game.Click(*second.buyFuzzleBtn->focusButton));
    EXPECT_EQ(game.Save().boughtFuzzle, 1);
    EXPECT_EQ(game.Stored(GameTutorial::kSecondBuyUnit), 1);
    EXPECT_TRUE(game.Shown(second.tutorialMerge));
    EXPECT_FALSE(game.Shown(game.Hud().startBtn)) << "not before the merge";
    // The dragged Fuzzle joins the one in slot 12. With three digits to a slot, group 12 of the
    // string (counted from 0) ends as 002 and the slot it came from reads 000: one 002 in place of
    // two 001.
    game.Drag(GameTutorial::kSecondBuySlot, 12);
    EXPECT_EQ(game.Mode().playerBoard->SerializePositioning(),
              "000101000000000000000000000000000000002000000");
    EXPECT_FALSE(game.Shown(second.tutorialMerge));
    EXPECT_TRUE(game.Shown(game.Hud().startBtn));
    EXPECT_EQ(game.Stored(GameTutorial::kFirstMerge), 1);

    // The four steps are stored as 1 by now, so a level loaded directly, without playing the fight
    // before it, must come up without the tutorial.
    game.Load(3);
    EXPECT_TRUE(game.Shown(game.Hud().buyUnitBtnGroup)) << "the real shop from now on";
    EXPECT_FALSE(game.Shown(game.Tutorial().tutoBuyUnitButtonList));
}

TEST(Tutorial, AStepLeftUnfinishedIsDueAgainAndGrantsNothingTwice) {
    NewPlayer game;
    game.world.Settings().SetInt(GameTutorial::kFirstFight, 1);
    game.Load(1);
    GPExecutor::Instance()->Replay();  // left before the free Tinbolt was taken
    game.headless.Step();
    EXPECT_TRUE(game.Shown(game.Tutorial().buyTinboltBtn));
    ASSERT_TRUE(game.Click(*game.Tutorial().buyTinboltBtn->focusButton));
    // The Tinbolt is on the board but its step reads as undone, as if the game had ended between
    // the two. Unless the replay resets the board, the next free click would add a second one.
    game.world.Settings().SetInt(GameTutorial::kFirstBuyUnit, 0);  // quit before it was stored
    GPExecutor::Instance()->Replay();
    game.headless.Step();
    EXPECT_EQ(game.Mode().playerBoard->SerializePositioning(), GameTutorial::kFirstBuyBoard)
        << "the step starts over from its own board: one Tinbolt at most";

    // Quit during the merge step: the hint again, with the board as saved.
    game.world.Settings().SetInt(GameTutorial::kFirstBuyUnit, 1);
    game.world.Settings().SetInt(GameTutorial::kSecondBuyUnit, 1);
    // The groups 001 001 near the end are the pair still waiting to be merged.
    game.Save().player_board = "000101000000000000000000000000000000001001000";
    game.Load(2);
    EXPECT_TRUE(game.Shown(game.Tutorial().tutorialMerge));
    EXPECT_FALSE(game.Shown(game.Hud().startBtn));
    EXPECT_FALSE(game.Shown(game.Hud().buyUnitBtnGroup));
    EXPECT_EQ(game.Mode().playerBoard->SerializePositioning(),
              "000101000000000000000000000000000000001001000");

    // A saved board without a pair cannot finish the merge step; it does not lock the level.
    game.Save().player_board = "000101000000000000000000000000000000001000000";
    game.Load(2);
    EXPECT_TRUE(game.Shown(game.Hud().startBtn));
    EXPECT_EQ(game.Stored(GameTutorial::kFirstMerge), 1);
}

TEST(Tutorial, AReplayDuringTheFirstFightEndsItsStep) {
    NewPlayer game;
    game.Load(0);
    ASSERT_TRUE(game.Click(*game.Hud().startBtn));
    // Lost or won, the panel's buttons lead on and end the step; here the lose panel's.
    UIResult& lose = *game.Hud().loseResult;
    // The panel is switched on by hand, so the test does not depend on how the fight would have
    // gone.
    lose.GetSceneObject().SetActive(true);
    ASSERT_TRUE(game.Click(*lose.getBtn));
    EXPECT_EQ(game.Stored(GameTutorial::kFirstFight), 1);
    game.headless.Step(140);
    EXPECT_EQ(game.Save().curGameLevel, 0) << "a loss replays the first level";
    // The level is still 0 and yet the purchase is due, so the stored steps decide what comes
    // next, not the level number.
    EXPECT_TRUE(game.Shown(game.Tutorial().buyTinboltBtn)) << "with the first purchase";
}

TEST(Tutorial, TheFirstLevelIsWeakenedOnEveryLoadAndSkippingChangesNothing) {
    NewPlayer game;
    game.FinishTutorial();
    game.Load(0);
    EXPECT_EQ(game.Mode().enemyBoard->slots[2]->Unit()->soData.Get(),
              game.Tutorial().weakTinbolt.Get());
    EXPECT_TRUE(game.Shown(game.Hud().startBtn));
    EXPECT_FALSE(game.Shown(game.Hud().buyUnitBtnGroup)) << "the first level has no shop";

    game.world.Settings().SetInt(GameTutorial::kFirstFight, 0);
    // Load is not used here because it runs the first frame at once; skipTutorial has to be set
    // after the scene exists but before that frame.
    game.Save().curGameLevel = 0;
    game.world.LoadScene(scenes::kMainScene);
    game.world.FindObjectOfType<GameTutorial>()->skipTutorial = true;
    game.headless.Step();
    EXPECT_NE(game.Mode().enemyBoard->slots[2]->Unit()->soData.Get(),
              game.Tutorial().weakTinbolt.Get());
    EXPECT_TRUE(game.Shown(game.Hud().buyUnitBtnGroup)) << "as the scene has it";
    // Skipping must not pass for finishing: the step stays at 0.
    EXPECT_EQ(game.Stored(GameTutorial::kFirstFight), 0);
}

TEST(Tutorial, APlayerWithMoreOnTheBoardThanAPurchaseStepLeavesIsPastThePurchases) {
    // A player from before the tutorial, far on: the steps would take champions away.
    NewPlayer game;
    game.world.Settings().SetInt(GameTutorial::kFirstFight, 1);
    // Three slots are filled here: 101, 001 and 003.
    const std::string board = "000101001000000000000000000000000000003000000";
    game.Save().player_board = board;
    game.Load(12);
    EXPECT_EQ(game.Mode().playerBoard->SerializePositioning(), board);
    EXPECT_TRUE(game.Shown(game.Hud().buyUnitBtnGroup));
    EXPECT_FALSE(game.Shown(game.Tutorial().blackPanel));
    // Nothing was clicked in this test, so the load itself must have stored the three steps.
    for (const std::string_view key :
         {GameTutorial::kFirstBuyUnit, GameTutorial::kSecondBuyUnit, GameTutorial::kFirstMerge})
        EXPECT_EQ(game.Stored(key), 1) << key;
}

}  // namespace
