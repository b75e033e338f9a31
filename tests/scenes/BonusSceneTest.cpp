/*
 * Plays the bonus level, where one stroke through neighbouring slots merges their champions and
 * the fight then starts by itself. Bonus loads the scene for a 0-based level and offers strokes by
 * slot number: Slide keeps the pointer down so that the path can be inspected, and DrawPath also
 * lets go, which begins the merge. The later tests follow the result panels back to the main
 * scene, through the first-play tutorial, and from a won battle into the bonus scene. Waiting is
 * counted in frames, 60 to a second.
 */
#include "scenes/BonusScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/InputDriver.h"
#include "engine/LineRenderer.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/TextLabel.h"
#include "engine/UiDriver.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "game/ads/Advertisements.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMergeDraw.h"
#include "game/gameplay/GameFormula.h"
#include "game/gameplay/MergeChamp.h"
#include "game/gameplay/MergeChampSlot.h"
#include "game/gameplay/MergeDraw.h"
#include "game/ui/GameTutorial.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

// The bonus scene after the win of a level, on the frame after its set-up, the draw-mode
// tutorial already done unless asked for.
struct Bonus : scenes_testing::Game {
    // Everything the scene reads at its start is put in place before it loads. The advertisements
    // object is marked to survive, or the load would remove it.
    explicit Bonus(int level = 4, bool tutorialDue = false) {
        engine::SceneObject& ads = world.CreateObject("Advertisements");
        ads.AddComponent<Orvane::Ads::Advertisements>();
        ads.MarkSurviveSceneLoads();
        world.Settings().SetInt("play_draw_mode_first_time", tutorialDue ? 1 : 0);
        Save().curGameLevel = level;
        world.LoadScene(scenes::kBonusScene);
        headless.Step(2);
    }

    Kelm::GameSaveFile& Save() { return Kelm::SaveLoad::SaveFile(); }
    // This and the helpers built on it look the mode up at each call, so they still give the
    // current boards after the scene has been loaded again.
    GPMergeDraw& Mode() { return *world.FindObjectOfType<GPMergeDraw>(); }
    MergeDraw& Draw() { return *Mode().drawBoard; }
    MergeChamp& Board() { return *Mode().playerBoard; }
    glm::vec3 At(int slot) {
        return Draw().slots[static_cast<std::size_t>(slot)]->GetTransform().Position();
    }
    // Null when the slot is empty, which is how the tests see that a merge used up a champion.
    Champion* UnitAt(int slot) { return Draw().slots[static_cast<std::size_t>(slot)]->Unit(); }
    // Turns the path's slot pointers into numbers by searching the board, keeping the order in
    // which they were drawn.
    std::vector<int> PathIndices() {
        std::vector<int> indices;
        for (MergeChampSlot* slot : Draw().Path())
            for (std::size_t i = 0; i < Draw().slots.size(); ++i)
                if (Draw().slots[i] == slot)
                    indices.push_back(static_cast<int>(i));
        return indices;
    }
    // Presses on the first slot, slides through the others and stays pressed on the last.
    void Slide(const std::vector<int>& slots) {
        // Needs at least one slot. With exactly one the loop is skipped and the pointer is just
        // held down there.
        driver.PressAtWorld(At(slots.front()));
        for (std::size_t k = 1; k < slots.size(); ++k)
            driver.DragToWorld(At(slots[k]), 6);
        driver.StepUntilDone();
    }
    // Slides through the slots and lets go on the last.
    void DrawPath(const std::vector<int>& slots) {
        Slide(slots);
        driver.ReleaseAtWorld(At(slots.back()));
        driver.StepUntilDone();
    }
    // The added half rounds to the nearest frame, so a product that falls just short of a whole
    // number does not lose one: 1.1 seconds give 66 frames and 2.1 give 126.
    void StepRealSeconds(double seconds) { headless.Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::InputDriver& driver = world.GetService<engine::InputDriver>();
};

int CountUnits(MergeChamp& board) {
    int count = 0;
    for (const auto& slot : board.slots)
        count += slot->HasUnit() ? 1 : 0;
    return count;
}

TEST(DrawBoard, TheLevelsRecordShapesTheBoardAndTheEnemiesAreOneLevelBelowItsMergeMaximum) {
    Bonus bonus(4);  // displayed level 5: the first record, 11 slots, enemies of level 3
    EXPECT_EQ(CountUnits(bonus.Board()), 11);
    // Read in threes and five slots to a row, only the four corners 0, 4, 10 and 14 are empty. The
    // slot numbers in the tests below rely on this shape.
    EXPECT_EQ(bonus.Board().SerializePositioning(),
              "000001001001000001001001001001000001001001000");
    for (const auto& slot : bonus.Mode().enemyBoard->slots) {
        if (slot->HasUnit()) {
            EXPECT_EQ(slot->Unit()->Level(), 3);
        }
    }
    EXPECT_EQ(bonus.Save().curGameLevel, 4) << "loading the bonus scene leaves the level";
    EXPECT_EQ(UIManager::Instance()->levelTitleTxt->Text(), "BONUS LEVEL");
}

TEST(DrawBoard, APathOfOneMergesNothingAndTheNextPressStartsAgain) {
    Bonus bonus;
    bonus.DrawPath({6});
    EXPECT_TRUE(bonus.PathIndices().empty());
    EXPECT_FALSE(bonus.Draw().IsMerging());
    ASSERT_NE(bonus.UnitAt(6), nullptr);
    // Goes through the same slot again, to show that the single press left neither a path nor a
    // lock behind.
    bonus.Slide({6, 7});
    EXPECT_EQ(bonus.PathIndices(), (std::vector<int>{6, 7}));
}

TEST(DrawBoard, SlidingBackShortensThePathAndTheLineFollowsFromTheSecondSlotOn) {
    Bonus bonus;
    engine::LineRenderer& line = *bonus.Draw().drawLine;
    bonus.Slide({6});
    EXPECT_FALSE(line.GetSceneObject().IsActiveSelf()) << "one slot draws no line";
    // The pointer is still down from the slide, so these drags extend the same path. Slot 13 lies
    // straight below slot 8, as a row is five slots.
    bonus.driver.DragToWorld(bonus.At(7), 6);
    bonus.driver.DragToWorld(bonus.At(8), 6);
    bonus.driver.DragToWorld(bonus.At(13), 6);
    bonus.driver.StepUntilDone();
    EXPECT_EQ(bonus.PathIndices(), (std::vector<int>{6, 7, 8, 13}));
    EXPECT_TRUE(line.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(line.PositionCount(), 4);
    // Going back over 8 drops 13, and going back over 7 drops 8. The path ends at the slot under
    // the pointer.
    bonus.driver.DragToWorld(bonus.At(8), 6);
    bonus.driver.DragToWorld(bonus.At(7), 6);
    bonus.driver.StepUntilDone();
    EXPECT_EQ(bonus.PathIndices(), (std::vector<int>{6, 7})) << "a slot is on the path once";
    EXPECT_EQ(line.PositionCount(), 2);
}

TEST(DrawBoard, ThePathNeverJumpsAGapWiderThanTheNeighbourDistance) {
    Bonus bonus;
    // Slot 5 and slot 7 are two slot spacings apart; slot 10 below slot 5 is not in play.
    bonus.Slide({5});
    bonus.driver.DragToWorld(bonus.At(10), 6);
    // Slot 11 is in play and holds a champion, so only its distance from slot 5 keeps it off the
    // path. Going by way of slot 10 avoids touching slot 6, which would be a valid link.
    bonus.driver.DragToWorld(bonus.At(11), 6);
    bonus.driver.StepUntilDone();
    EXPECT_EQ(bonus.PathIndices(), (std::vector<int>{5})) << "slot 11 is diagonal to slot 5";
}

TEST(DrawBoard, ReleaseMergesThePathIntoOneChampionAtItsCentreAndTheFightStartsOnItsOwn) {
    Bonus bonus;
    bonus.Slide({5, 6, 7});
    const glm::vec3 centre = (bonus.At(5) + bonus.At(6) + bonus.At(7)) / 3.f;
    // Letting go away from the board must still merge: the release ends the stroke wherever the
    // pointer is.
    bonus.driver.ReleaseAtWorld(bonus.At(12) + glm::vec3(0.f, 0.f, 30.f));  // over nothing
    bonus.driver.StepUntilDone();
    EXPECT_TRUE(bonus.Draw().IsMerging());
    // Drawn while the first merge is running, over champions that are otherwise free to take.
    bonus.DrawPath({1, 2});
    EXPECT_EQ(bonus.PathIndices(), (std::vector<int>{5, 6, 7})) << "a second draw is ignored";

    bonus.StepRealSeconds(1.1);
    Champion* merged = bonus.UnitAt(7);
    ASSERT_NE(merged, nullptr) << "the merged champion takes the slot drawn last";
    // Three champions of level 1 add up to level 3.
    EXPECT_EQ(merged->Level(), 3);
    EXPECT_EQ(bonus.UnitAt(5), nullptr);
    EXPECT_EQ(bonus.UnitAt(6), nullptr);
    // Slot 2 keeps its own champion at level 1, so the ignored stroke left no late effect.
    EXPECT_EQ(bonus.UnitAt(2)->Level(), 1);
    // The champion belongs to slot 7 but stands at the middle of the path, so its position and its
    // slot differ here.
    EXPECT_NEAR(glm::distance(merged->GetTransform().Position(), centre), 0.f, 1e-4f);
    EXPECT_FALSE(bonus.Mode().IsGameStared());
    bonus.StepRealSeconds(0.6);
    EXPECT_TRUE(bonus.Mode().IsGameStared()) << "1.6 s after the release, without a button";
    // Eleven champions less the three merged, plus the one they made, gives nine.
    EXPECT_EQ(bonus.Mode().playerChamps.size(), 9u) << "the merged one and the eight left";
}

TEST(DrawBoard, APathThroughTwelveMakesALevelElevenChampion) {
    Bonus bonus(24);  // the third record: all 15 slots
    // Winds along the first row, back along the second and into the third, so each step goes to a
    // direct neighbour and no link is refused.
    bonus.DrawPath({0, 1, 2, 3, 4, 9, 8, 7, 6, 5, 10, 11, 12});
    bonus.StepRealSeconds(1.1);
    ASSERT_NE(bonus.UnitAt(12), nullptr);
    EXPECT_EQ(bonus.UnitAt(12)->Level(), 11) << "13 levels are capped at 11";
}

TEST(DrawBoard, WinningPaysTheLevelsEarningAndGoesOnToTheNextLevel) {
    Bonus bonus(14);  // displayed level 15 has the second record, 13 slots
    EXPECT_EQ(CountUnits(bonus.Board()), 13);
    const std::int64_t gold = bonus.Save().Gold();
    bonus.DrawPath({1, 2, 3, 8, 7, 6, 5});
    UIManager& hud = *UIManager::Instance();
    // Stops at either result or at frame 7200. The assertion after it then tells a win from a loss
    // or a fight that never ended.
    while (!hud.winResult->GetSceneObject().IsActiveSelf() &&
           !hud.loseResult->GetSceneObject().IsActiveSelf() &&
           bonus.world.GetTime().FrameCount() < 60 * 120)
        bonus.headless.Step();
    ASSERT_TRUE(hud.winResult->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(hud.bonusLevelPopup) << "the bonus HUD has no offer to open";
    hud.winResult->Get();
    // Collecting the prize does not change the scene at once; the wait covers the delay.
    bonus.StepRealSeconds(2.1);
    EXPECT_EQ(bonus.world.ActiveScene().BuildIndex(), scenes::kMainScene);
    EXPECT_EQ(bonus.Save().curGameLevel, 15);
    // The payout is worked out for level 14, the one just won, although the save already stands at
    // 15.
    EXPECT_EQ(bonus.Save().Gold(), gold + GameFormula::Earning(14, GameFormula::HasBonus(14)));
}

}  // namespace

namespace {

TEST(DrawBoard, TheFirstDrawPlayIsTheTutorialOnTheFirstBoardUntilItsWinIsCollected) {
    Bonus bonus(14, true);  // displayed level 15 has the second record, 13 slots
    EXPECT_EQ(CountUnits(bonus.Board()), 11) << "the draw-mode tutorial plays the first board";
    UIManager* hud = UIManager::Instance();
    // The result panel is opened by hand, so the outcome is certain and no fight has to be played.
    hud->loseResult->GetSceneObject().SetActive(true);
    hud->loseResult->Get();
    bonus.StepRealSeconds(2.1);
    EXPECT_EQ(bonus.world.ActiveScene().BuildIndex(), scenes::kBonusScene) << "a loss replays";
    EXPECT_EQ(bonus.Save().curGameLevel, 14);
    // The fallback is 1 as well, so this says that the tutorial is still due, whether or not the
    // setting is stored.
    EXPECT_EQ(bonus.world.Settings().GetInt(GameTutorial::kPlayDrawModeFirstTime, 1), 1);
    EXPECT_EQ(CountUnits(bonus.Board()), 11) << "still the tutorial";

    // The replay loaded the scene anew, so the HUD is fetched again; the earlier pointer belongs
    // to the scene before it.
    hud = UIManager::Instance();
    hud->winResult->GetSceneObject().SetActive(true);
    hud->winResult->Get();
    bonus.StepRealSeconds(2.1);
    // With a fallback of 1, reading 0 proves that collecting the win stored the change.
    EXPECT_EQ(bonus.world.Settings().GetInt(GameTutorial::kPlayDrawModeFirstTime, 1), 0);
    EXPECT_EQ(bonus.Save().curGameLevel, 15);
}

}  // namespace

namespace {

TEST(DrawBoard, AWonLevelWithABonusRecordOffersItAndPlayOpensItsBoard) {
    scenes_testing::Game game;
    game.FinishTutorial();
    Kelm::SaveLoad::SaveFile().curGameLevel = 4;  // displayed level 5 has the first record
    game.world.LoadScene(scenes::kMainScene);
    GPMerge* battle = game.world.FindObjectOfType<GPMerge>();
    // Set before the first step, because the level puts up its enemies then. A board of zeros has
    // no enemies, so the fight is won as soon as it starts.
    battle->isTest = true;
    battle->testGLD = "000000000000000000000000000000000000000000000";  // won at once
    game.headless.Step(2);
    GPExecutor::Instance()->StartGame();
    // 250 frames, a little over four seconds, leave time for the win to lead to the offer.
    game.headless.Step(60 * 4 + 10);
    UIManager& hud = *UIManager::Instance();
    ASSERT_TRUE(hud.bonusLevelPopup->IsActiveSelf());
    EXPECT_FALSE(hud.winResult->GetSceneObject().IsActiveSelf()) << "the offer comes first";
    engine::UiDriver ui{game.world.GetService<engine::UiSystem>()};
    // Clicks through the UI instead of calling the handler, so the button also has to be reachable
    // on the screen.
    ASSERT_TRUE(ui.Click(*hud.bonusLevelPlayTutBtn->GetComponent<engine::Button>()));
    game.headless.Step(3);
    EXPECT_EQ(game.world.ActiveScene().BuildIndex(), scenes::kBonusScene);
    EXPECT_EQ(Kelm::SaveLoad::SaveFile().curGameLevel, 4) << "the bonus level takes no level";
    const GPMergeDraw* draw = game.world.FindObjectOfType<GPMergeDraw>();
    // Checks both pointers before the last line uses them. The new board must be waiting for its
    // first stroke.
    ASSERT_TRUE(draw && draw->drawBoard);
    EXPECT_FALSE(draw->drawBoard->IsMerging());
}

}  // namespace
