/*
 * Plays whole fights without a display and checks results, pay, input handling, repeatability and
 * the timing of the result panel. Run() hands a setup to the fight runner and gets back a report,
 * which suits tests that need just the outcome. Arrange() stops before the start, so that a test
 * can attach listeners, use the pointer or step the frames itself before and after StartGame().
 * Boards are written as strings of digits, and the random seed is part of the setup so that a
 * fight can be repeated exactly.
 */
#include "scenes/FightRunner.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "engine/Animator.h"
#include "engine/Haptics.h"
#include "engine/InputDriver.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/ChampionOrigin.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "scenes/BattleScene.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

using scenes::FightReport;
using scenes::FightSetup;

// Three digits for each of the 15 slots, where 000 is an empty slot.
constexpr const char* kEmpty = "000000000000000000000000000000000000000000000";
constexpr const char* kStrongPlayer = "000000000000000000000000000000000000000006006";

// The default player has one champion, 001 in slot 2. Without an enemy board, Run() meets the
// level's own enemies, while Arrange() puts up an empty enemy side.
FightSetup Fighting(int level, std::string player = "000000001000000000000000000000000000000000000",
                    std::optional<std::string> enemy = std::nullopt, std::uint64_t seed = 1) {
    FightSetup setup;
    setup.level = level;
    setup.playerBoard = std::move(player);
    setup.enemyBoard = std::move(enemy);
    setup.seed = seed;
    return setup;
}

struct Game : scenes_testing::Game {
    FightReport Run(FightSetup setup) { return scenes::RunFight(world, setup); }

    // The battle scene of a level against an enemy board, up to where the player could press
    // the start button.
    GPMerge& Arrange(const FightSetup& setup) {
        // The order matters. The save and the seed are set before the load, so that the scene
        // starts from them. The mode exists only after the load, and its test board must be set
        // before the two frames in which the boards are put up.
        Kelm::SaveLoad::SaveFile().curGameLevel = setup.level;
        Kelm::SaveLoad::SaveFile().player_board = setup.playerBoard;
        world.GetService<engine::Random>().Seed(setup.seed);
        world.LoadScene(scenes::kMainScene);
        GPMerge& mode = *world.FindObjectOfType<GPMerge>();
        mode.isTest = true;
        mode.testGLD = setup.enemyBoard.value_or(kEmpty);
        headless.Step(2);
        return mode;
    }
    engine::InputDriver& Pointer() { return world.GetService<engine::InputDriver>(); }
    glm::vec3 EnemySlot(int index) { return scenes::SlotPosition(true, index); }
};

TEST(Fight, AnEmptyPlayerSideLosesInTheFirstPass) {
    Game game;
    const FightReport lost = game.Run(Fighting(3, kEmpty));
    EXPECT_EQ(lost.result, FightReport::Result::Lose);
    // A loss pays a share of the damage, so none dealt pays nothing. The required damage above 0
    // shows that there were enemies to hurt.
    EXPECT_EQ(lost.damageDealt, 0);
    EXPECT_EQ(lost.earning, 0);
    EXPECT_GT(lost.damageRequired, 0);
}

TEST(Fight, AnEmptyEnemySideWinsInTheFirstPass) {
    Game game;
    const FightReport won =
        game.Run(Fighting(3, "000000001000000000000000000000000000000000000", std::string(kEmpty)));
    EXPECT_EQ(won.result, FightReport::Result::Win);
    EXPECT_EQ(won.earning, 640) << "Earning(3) with no bonus at level 3";
    EXPECT_EQ(won.playerSurvivors, 1);
    // Both end at once and wait the 4 s before the result.
    EXPECT_NEAR(won.gameSeconds, 4.0, 0.05);
}

TEST(Fight, ALostFightLeavesThePlayersBoardAsItWasAndPaysTheShareOfDamage) {
    Game game;
    const std::string board = "000000001000000000000000000000000000000000000";
    const FightReport report = game.Run(Fighting(30, board));
    EXPECT_EQ(report.result, FightReport::Result::Lose);
    // The full pay, 40 * 25 * 25 * 25 * 25, is 15,625,000. It is multiplied in before the
    // division: in whole numbers, dividing first would give 0 whenever less than the required
    // damage was dealt.
    EXPECT_EQ(PlayerSave::GetPlayerBoard(), board) << "the fight never writes the board";
    EXPECT_EQ(report.earning, report.damageDealt * 40 * 25 * 25 * 25 * 25 / report.damageRequired)
        << "the share of Earning(30)";
}

// The enemy board is the level's: before the fight a press on an enemy champion picks nothing
// up (no drag pose, no haptic), and dropping it on its equal neighbour neither merges nor
// moves them.
TEST(Fight, TheEnemyBoardIgnoresDragsBeforeTheFight) {
    Game game;
    const std::string enemy = "000101101000000000000000000000000000000000000";
    GPMerge& mode =
        game.Arrange(Fighting(2, "000000001000000000000000000000000000000000000", enemy));
    MergeChamp& board = *mode.enemyBoard;
    Champion& picked = *board.slots[1]->Unit();
    auto& haptics = game.world.GetService<engine::Haptics>();
    // Drops whatever was recorded while the scene started, so that the empty list at the end
    // speaks for the drag alone.
    haptics.Clear();

    game.Pointer().PressAtWorld(game.EnemySlot(1));
    game.Pointer().DragToWorld(game.EnemySlot(2), 8);
    game.Pointer().StepUntilDone();
    // Checked while the pointer is still down at the far end of the drag, since a champion that
    // was picked up and put back would look untouched after the release.
    EXPECT_FALSE(picked.animator->GetBool(Champion::anim_drag)) << "no drag pose";
    EXPECT_EQ(picked.GetTransform().Position(), game.EnemySlot(1)) << "it does not follow";
    game.Pointer().ReleaseAtWorld(game.EnemySlot(2));
    game.Pointer().StepUntilDone();
    game.headless.Step();

    EXPECT_EQ(board.SerializePositioning(), enemy);
    EXPECT_EQ(picked.GetTransform().Position(), game.EnemySlot(1));
    EXPECT_TRUE(haptics.Calls().empty());
}

// Taps on the enemy slots while the champions fight change nothing: the fight goes exactly as
// the same fight without them.
TEST(Fight, TapsOnTheEnemyBoardDuringTheFightChangeNothing) {
    const FightSetup setup =
        Fighting(2, "000101101000000000000000000000000000000000000",
                 std::string("000101101000000000000000000000000000001001000"), 3);
    const auto play = [&](bool tapping) {
        Game game;
        GPMerge& mode = game.Arrange(setup);
        GPExecutor::Instance()->StartGame();
        int frame = 0;
        for (; mode.IsGameStared() && frame < 60 * 60; ++frame) {
            if (tapping && frame % 10 == 0) {
                // One tap every tenth frame, going round the four slots: frame 0 taps slot 1,
                // frame 10 slot 2, frame 20 slot 11, frame 30 slot 12 and frame 40 slot 1 again.
                const glm::vec3 slot = game.EnemySlot(std::array{1, 2, 11, 12}[frame / 10 % 4]);
                game.Pointer().PressAtWorld(slot);
                game.Pointer().ReleaseAtWorld(slot);
            }
            game.headless.Step();
        }
        // The frame count is compared along with the health left on both sides, because a tap that
        // merely delayed a blow could still leave equal totals.
        return std::tuple(frame, GPMerge::GetTotalHP(mode.enemyChamps),
                          GPMerge::GetTotalHP(mode.playerChamps));
    };
    const auto quiet = play(false);
    EXPECT_EQ(play(true), quiet);
}

// Two Tinbolts against a Fuzzle and a Tinbolt: the last Tinbolt falls with its shot still in
// the air, and that shot kills the last enemy. The fight was lost when it ended all the same:
// the lose panel opens with the share of the damage dealt by then, the win panel stays shut.
TEST(Fight, AShotLandingAfterTheLostFightLeavesItLost) {
    Game game;
    const FightReport report =
        game.Run(Fighting(2, "000101101000000000000000000000000000000000000",
                          std::string("000000101000000000000000000000000000001000000")));
    const GPMerge& mode = *game.world.FindObjectOfType<GPMerge>();
    // The report's count dates from the end of the fight, while the live list is read after the
    // run has stepped on to the result. Both asserts guard the premise: if the champions' values
    // change and the late shot no longer happens, the test stops here instead of passing without
    // having tried the case.
    ASSERT_EQ(report.enemySurvivors, 1);
    ASSERT_TRUE(mode.enemyChamps.empty()) << "the late shot killed the last enemy";

    EXPECT_EQ(report.result, FightReport::Result::Lose);
    EXPECT_LT(report.damageDealt, report.damageRequired);
    // A loss pays the dealt share of the full 640, so half the required damage would pay 320.
    EXPECT_EQ(report.earning, report.damageDealt * 640 / report.damageRequired);
    const UIManager& hud = *UIManager::Instance();
    EXPECT_TRUE(hud.loseResult->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(hud.winResult->GetSceneObject().IsActiveSelf());
}

// The content allows attack speeds up to the one at which the attack clip still lands its blow
// before the next attack starts: at that speed every blow lands.
TEST(Fight, AtTheLargestAttackSpeedEveryBlowLands) {
    Game game;
    // Changed before Arrange() makes the champions, so that the striker has this speed from its
    // first attack.
    game.db->championOrigins[0]->upgradeTree[0]->atkSpeed = 181.8f;
    GPMerge& mode =
        game.Arrange(Fighting(1, "000000000000000000000000000000000000001000000",
                              std::string("000000101000000000000000000000000000000000000")));
    Champion& striker = *mode.playerBoard->slots[12]->Unit();
    Champion& target = *mode.enemyBoard->slots[2]->Unit();
    int hits = 0;
    target.onSufferDamage.AddListener([&](Champion&, int) { ++hits; });
    GPExecutor::Instance()->StartGame();
    int blows = 0;
    // A blow shows as a change of lastBlowTime, sampled once a frame. Starting from the present
    // value keeps the initial one from counting as a blow. Hits are counted separately by the
    // target's listener, so a blow that fails to land makes the two counts differ.
    for (float seen = striker.lastBlowTime; mode.IsGameStared(); game.headless.Step())
        if (striker.lastBlowTime != seen) {
            seen = striker.lastBlowTime;
            ++blows;
        }
    EXPECT_TRUE(mode.isWin);
    EXPECT_EQ(blows, 8) << "80 health at 10 a blow";
    EXPECT_EQ(hits, blows);
}

TEST(Fight, TheSameSeedGivesTheSameFight) {
    auto run = [] {
        // Each run gets a new world, so the second fight doesn't start from what the first one
        // left in its scene.
        Game game;
        return game.Run(Fighting(12, kStrongPlayer, std::nullopt, 42));
    };
    const FightReport first = run();
    const FightReport second = run();
    EXPECT_EQ(first.result, FightReport::Result::Win);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.damageDealt, second.damageDealt);
    EXPECT_EQ(first.playerSurvivors, second.playerSurvivors);
}

TEST(Fight, TheResultFollowsFourRealSecondsAfterTheEndEvenWhileTheGameIsPaused) {
    Game game;
    Kelm::SaveLoad::SaveFile();
    game.world.LoadScene(scenes::kMainScene);
    GPMerge& mode = *game.world.FindObjectOfType<GPMerge>();
    mode.isTest = true;
    mode.testGLD = kEmpty;
    game.headless.Step(2);
    GPExecutor::Instance()->StartGame();
    game.headless.Step();
    EXPECT_FALSE(mode.IsGameStared()) << "an empty enemy side ends the first pass";
    mode.OnPauseGame();
    UIManager& hud = *UIManager::Instance();
    // The two waits bracket the 4 s delay: the panel is shut at 3.9 s and open by 4.1 s. The game
    // is already paused, so a delay counted in game time would not run out here.
    game.headless.StepSeconds(3.9);
    EXPECT_FALSE(hud.winResult->GetSceneObject().IsActiveSelf());
    game.headless.StepSeconds(0.2);
    EXPECT_TRUE(hud.winResult->GetSceneObject().IsActiveSelf());
}

TEST(Fight, EveryTenthLevelOpensTheNewSceneryPopupButTheFirst) {
    // Both levels are multiples of ten, so level 0 shows that divisibility alone doesn't open the
    // popup. Each level gets a new world, as the popup is judged right after the scene's first
    // frame.
    for (int level : {0, 10}) {
        Game game;
        Kelm::SaveLoad::SaveFile().curGameLevel = level;
        game.world.LoadScene(scenes::kMainScene);
        game.headless.Step();
        UIManager& hud = *UIManager::Instance();
        EXPECT_EQ(hud.environmentPopup->IsActiveSelf(), level == 10) << level;
        EXPECT_NE(game.world.ActiveScene().FindRoot(game.db->EnvironmentOf(level)->GetName()),
                  nullptr)
            << "the level's scenery is put up";
    }
}

TEST(Fight, AFightThatDoesNotEndStopsAtTheTimeout) {
    Game game;
    FightSetup setup = Fighting(50, kStrongPlayer);
    // One game second is too short for this fight to finish, and running out of time is reported
    // as Timeout, not as a loss.
    setup.timeoutGameSeconds = 1;
    EXPECT_EQ(game.Run(setup).result, FightReport::Result::Timeout);
}

}  // namespace
