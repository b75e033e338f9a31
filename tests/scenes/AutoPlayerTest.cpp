#include "game/tools/AutoPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/MergeChamp.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

// The battle scene of a level with a given player board and gold, for a bot to play, the
// first-run tutorial done.
struct BotGame : scenes_testing::Game {
    explicit BotGame(const std::string& board, int level = 0, std::int64_t gold = 0) {
        FinishTutorial();
        Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
        save.curGameLevel = level;
        save.SetGold(gold);
        save.player_board = board;
        world.LoadScene(scenes::kMainScene);
        mode = world.FindObjectOfType<GPMerge>();
    }
    // Lets the bot play until the fight starts, or at most `frames` frames.
    void PlayUntilTheFight(AutoPlayer& bot, int frames = 2000) {
        for (int i = 0; i < frames && !mode->IsGameStared(); ++i) {
            bot.Step();
            world.Step();
        }
    }

    // Lets the bot play until it has finished `fights` fights, or at most `frames` frames.
    void PlayFights(AutoPlayer& bot, int frames = 20000) {
        for (int i = 0; i < frames && !bot.Done(); ++i) {
            bot.Step();
            world.Step();
        }
    }

    GPMerge* mode = nullptr;
};

TEST(AutoPlayer, MergesTheHighestPairFirstUntilNoPairIsLeftThenStartsTheFight) {
    // Two level-1 and two level-2 Fuzzles, two level-1 Tinbolts; a lone level-3 Fuzzle.
    std::vector<int> merged;
    BotGame game("001001002002101101003000000000000000000000000");
    game.mode->playerBoard->onMergeDone.AddListener(
        [&merged](Champion& champion) { merged.push_back(champion.Level()); });
    AutoPlayer bot(game.world, 1);
    game.PlayUntilTheFight(bot);

    ASSERT_TRUE(game.mode->IsGameStared()) << "the bot pressed start";
    // 2+2 makes the second level-3 Fuzzle, which pairs with the lone one at once; the level-1
    // pairs follow, and the Fuzzle they make has no partner left.
    EXPECT_EQ(merged, (std::vector<int>{3, 4, 2, 2}));
    EXPECT_EQ(game.mode->playerBoard->GetEmptySlotCount(), 12);
}

TEST(AutoPlayer, KeepsMergedMeleeChampionsInFrontAndRangedOnesBehind) {
    struct Case {
        const char* name;
        const char* board;
        const char* merged;
    };
    // Slots 10 to 14 are the front row, 0 to 4 the back row.
    const Case cases[] = {
        {"melee forward, ranged back", "101000001000000000000000000000101000001000000",
         "102000000000000000000000000000000000002000000"},
        // The champion a merge has just made is still landing when the bot picks it up.
        {"a merged champion merges on", "000000002000000000000000000000000001001000000",
         "000000000000000000000000000000000003000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BotGame game(c.board);
        AutoPlayer bot(game.world, 1);
        game.PlayUntilTheFight(bot);
        EXPECT_TRUE(game.mode->IsGameStared());
        EXPECT_EQ(game.mode->playerBoard->SerializePositioning(), c.merged);
    }
}

TEST(AutoPlayer, BuysOnlyWhatAGoldButtonSellsTheCheaperFirst) {
    // Both first units cost 160: the Fuzzle goes first, then 140 gold buys nothing more. With
    // advertising off, a press in the advertisement mode would hand out two free Tinbolts.
    BotGame game("000000001000000000000000000000000000000000000", 1,
                 300);  // the first level has no shop
    AutoPlayer bot(game.world, 1);
    game.PlayUntilTheFight(bot);
    const Kelm::GameSaveFile& save = Kelm::SaveLoad::SaveFile();
    EXPECT_EQ(save.Gold(), 140);
    EXPECT_EQ(save.boughtFuzzle, 2);
    EXPECT_EQ(save.boughtTinbolt, 1);
    EXPECT_EQ(game.mode->playerBoard->SerializePositioning(),
              "000000000000000000000000000000000000002000000")
        << "the starting Fuzzle merged into the bought one in front";
}

TEST(AutoPlayer, DeclinesTheBonusLevelTakesThePayoutAndFollowsTheGameToTheNextLevel) {
    // Displayed level 5 offers a bonus level after its win; an empty enemy board wins at once.
    BotGame game("000000001000000000000000000000000000000000000", 4);
    game.mode->isTest = true;
    game.mode->testGLD = "000000000000000000000000000000000000000000000";
    AutoPlayer bot(game.world, 1);
    std::vector<AutoPlayer::Fight> told;
    bot.onFightDone.AddListener([&told](const AutoPlayer::Fight& fight) { told.push_back(fight); });
    game.PlayFights(bot);

    ASSERT_TRUE(bot.Done());
    ASSERT_EQ(told.size(), 1u);
    const AutoPlayer::Fight& fight = told[0];
    EXPECT_EQ(fight.level, 5);
    EXPECT_TRUE(fight.won);
    EXPECT_EQ(fight.gold, 6400) << "the plain, tenfold earning of level 5";
    EXPECT_EQ(fight.board, "000000001000000000000000000000000000000000000");
    EXPECT_GT(fight.frames, 0u);
    EXPECT_EQ(Kelm::SaveLoad::SaveFile().curGameLevel, 5);
    EXPECT_EQ(game.world.ActiveScene().BuildIndex(), scenes::kMainScene) << "not the bonus scene";
}

}  // namespace
