/*
 * Fills a GameDatabase by hand in a headless world and checks how level indexes, counted from 0,
 * map to boards, sceneries, bonus levels and health colours, then checks the stats of an untouched
 * ChampionData.
 */
#include <gtest/gtest.h>

#include "game/gameplay/ChampionData.h"
#include "game/gameplay/EnvironmentData.h"
#include "game/gameplay/GameDatabase.h"
#include "support/HeadlessWorld.h"

namespace {

TEST(GameDatabase, LevelsPastTheListReplayTheLastEntryAndSceneriesCycleEveryTenLevels) {
    testing_support::HeadlessWorld headless;
    GameDatabase& db = headless.World().CreateAsset<GameDatabase>("db");
    // Each board's text is its own index, so the expectations show which entry was picked; index
    // 24 is the last.
    for (int i = 0; i < 25; ++i)
        db.glds.push_back(std::to_string(i));
    for (const char* name : {"meadow", "desert", "snow"}) {
        EnvironmentData& environment = headless.World().CreateAsset<EnvironmentData>(name);
        environment.environmentName = name;
        db.environments.emplace_back(environment);
    }
    db.bonusLevels = {{5}, {5}, {12}};

    EXPECT_EQ(db.EnemyBoard(24), "24");
    EXPECT_EQ(db.EnemyBoard(30), "24");
    // 29 / 10 gives scenery 2, snow; the next index, 3, wraps round to 0, meadow.
    EXPECT_EQ(db.EnvironmentOf(29)->environmentName, "snow");
    EXPECT_EQ(db.NextEnvironmentOf(29)->environmentName, "meadow");
    EXPECT_EQ(db.EnvironmentOf(30)->environmentName, "meadow");
    EXPECT_EQ(db.EnvironmentOf(-15), db.EnvironmentOf(0)) << "a level below 0 counts as 0";
    EXPECT_EQ(db.NextEnvironmentOf(-15), db.NextEnvironmentOf(0));
    // Index 4 is displayed as 5, which two entries hold, so addresses are compared to tell them
    // apart.
    EXPECT_EQ(db.BonusLevelOf(4), &db.bonusLevels[0]) << "the first match, by displayed number";
    EXPECT_EQ(db.BonusLevelOf(5), nullptr);
    EXPECT_EQ(db.HPColorOf(0), db.playerHPColor);
    EXPECT_EQ(db.HPColorOf(3), db.enemyHPColor);
    EXPECT_EQ(GameDatabase::Instance(), &db);
}

TEST(GameDatabase, ANewChampionLevelHasTheDefaultStats) {
    ChampionData data;
    EXPECT_EQ(data.damage, 10);
    EXPECT_EQ(data.hp, 100);
    EXPECT_FLOAT_EQ(data.atkRange, 1.f);
    EXPECT_FLOAT_EQ(data.atkCooldown(), 1.f);
    EXPECT_FLOAT_EQ(data.moveSpeed, 2.f);
    EXPECT_FLOAT_EQ(data.projectileMoveSpeed, 1.5f);
}

}  // namespace
