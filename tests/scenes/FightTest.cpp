#include "scenes/FightRunner.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "game/core/GameSaveFile.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GameDatabase.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

using scenes::FightReport;
using scenes::FightSetup;

constexpr const char* kEmpty = "000000000000000000000000000000000000000000000";
constexpr const char* kStrongPlayer = "000000000000000000000000000000000000000006006";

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
};

TEST(Fight, AnEmptyPlayerSideLosesInTheFirstPass) {
    Game game;
    const FightReport lost = game.Run(Fighting(3, kEmpty));
    EXPECT_EQ(lost.result, FightReport::Result::Lose);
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
    EXPECT_EQ(PlayerSave::GetPlayerBoard(), board) << "the fight never writes the board";
    EXPECT_EQ(report.earning, report.damageDealt * 40 * 25 * 25 * 25 * 25 / report.damageRequired)
        << "the share of Earning(30)";
}

TEST(Fight, TheSameSeedGivesTheSameFight) {
    auto run = [] {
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
    game.headless.StepSeconds(3.9);
    EXPECT_FALSE(hud.winResult->GetSceneObject().IsActiveSelf());
    game.headless.StepSeconds(0.2);
    EXPECT_TRUE(hud.winResult->GetSceneObject().IsActiveSelf());
}

TEST(Fight, EveryTenthLevelOpensTheNewSceneryPopupButTheFirst) {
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
    setup.timeoutGameSeconds = 1;
    EXPECT_EQ(game.Run(setup).result, FightReport::Result::Timeout);
}

}  // namespace
