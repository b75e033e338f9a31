/*
 * Checks what a fight looks like: team rings, dust from a fall, floating damage numbers and the
 * gloom after a loss. The fixture brings a chosen pair of boards to the first frame of the fight,
 * and most tests then call SufferDamage() directly instead of waiting for blows. Effects are found
 * by child name under the champion and judged by whether they are playing, and damage numbers by
 * the text of their labels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ParticleEffect.h"
#include "engine/SceneObject.h"
#include "engine/TextLabel.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/MergeChamp.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

// A level-1 scene with boards of our choosing, stepped to the start of the fight.
struct Fight : scenes_testing::Game {
    Fight(const char* player, const char* enemy) {
        // The player's board goes into the save before the load, since the scene takes it from
        // there. The enemy board is an object of the scene, so it can be filled only after the
        // load. StartGame() comes last, once both boards have had frames to set up.
        Kelm::SaveLoad::SaveFile().curGameLevel = 21;
        Kelm::SaveLoad::SaveFile().player_board = player;
        world.LoadScene(scenes::kMainScene);
        headless.Step(2);
        Mode().enemyBoard->DeserializePositioning(enemy);
        headless.Step(2);
        GPExecutor::Instance()->StartGame();
        headless.Step();
    }
    GPMerge& Mode() { return *world.FindObjectOfType<GPMerge>(); }
    static engine::ParticleEffect& Effect(Champion& champion, const char* name) {
        return *champion.GetSceneObject().FindChild(name)->GetComponent<engine::ParticleEffect>();
    }
    // The damage numbers of a champion that are showing, by their text.
    static std::vector<std::string> Numbers(Champion& champion) {
        std::vector<std::string> shown;
        // No active check is made here, so the result is right only because labels that aren't
        // showing don't turn up in this lookup.
        for (const engine::TextLabel* label : champion.GetSceneObject()
                                                  .FindChild("DamageNumbers")
                                                  ->GetComponentsInChildren<engine::TextLabel>())
            shown.push_back(label->Text());
        return shown;
    }
};

// Three digits for each of 15 slots, with 000 for an empty one. The 001 here begins at digit 36,
// counted from 0, which makes it slot 12.
constexpr const char* kOneFuzzle = "000000000000000000000000000000000000001000000";

TEST(FightLook, FightersStandInTheirTeamsRingUntilTheyFall) {
    Fight fight(kOneFuzzle, kOneFuzzle);
    Champion& own = *fight.Mode().playerChamps.at(0);
    Champion& enemy = *fight.Mode().enemyChamps.at(0);
    const GameDatabase& db = *fight.db;
    EXPECT_TRUE(Fight::Effect(own, "TeamRing").IsPlaying());
    EXPECT_EQ(Fight::Effect(own, "TeamRing").StartColor(), db.playerHPColor);
    EXPECT_EQ(Fight::Effect(enemy, "TeamRing").StartColor(), db.enemyHPColor);
    EXPECT_FALSE(Fight::Effect(enemy, "Fall").IsPlaying());
    // Takes exactly the health that is left. No frame is stepped before the checks, so ring and
    // dust must change inside this call.
    enemy.SufferDamage(enemy.currHP);
    EXPECT_FALSE(Fight::Effect(enemy, "TeamRing").IsPlaying());
    EXPECT_TRUE(Fight::Effect(enemy, "Fall").IsPlaying()) << "the fall raises dust";
}

TEST(FightLook, EachHitFloatsItsAmountAboveTheChampionForAMomentThenItGoes) {
    Fight fight(kOneFuzzle, kOneFuzzle);
    Champion& enemy = *fight.Mode().enemyChamps.at(0);
    EXPECT_TRUE(Fight::Numbers(enemy).empty());
    enemy.SufferDamage(7);
    enemy.SufferDamage(1500);
    fight.headless.Step();
    EXPECT_EQ(Fight::Numbers(enemy), (std::vector<std::string>{"7", "1.5K"}));
    fight.headless.StepSeconds(1.0);
    EXPECT_TRUE(Fight::Numbers(enemy).empty());
    // Five hits within one frame share three labels: hits 4 and 5 take over those of 1 and 2,
    // which leaves 3, 4 and 5 showing.
    for (int hit = 1; hit <= 5; ++hit)
        enemy.SufferDamage(hit);
    fight.headless.Step();
    EXPECT_EQ(Fight::Numbers(enemy).size(), 3u) << "a flurry reuses the oldest of the few labels";
}

// Nobody draws the world: hits show no numbers. Drawn again, the numbers left in the air from
// before are gone at the next frame, and new hits show theirs.
TEST(FightLook, AFightNobodyDrawsFloatsNoNumbers) {
    Fight fight(kOneFuzzle, kOneFuzzle);
    Champion& enemy = *fight.Mode().enemyChamps.at(0);
    enemy.currHP = 1'000'000;  // it lives through the big hits
    // Looks for one text instead of comparing the whole list, because the fight goes on and its
    // own blows may float numbers too. The amounts used below shorten to different texts, so each
    // hit can be told apart.
    const auto shows = [&](const char* number) {
        const std::vector<std::string> shown = Fight::Numbers(enemy);
        return std::find(shown.begin(), shown.end(), number) != shown.end();
    };
    enemy.SufferDamage(4321);
    fight.headless.Step();
    ASSERT_TRUE(shows("4.3K"));
    fight.world.SetDrawn(false);
    enemy.SufferDamage(1234);
    fight.headless.Step(60);
    EXPECT_FALSE(shows("1.2K"));

    fight.world.SetDrawn(true);
    fight.headless.Step();
    EXPECT_FALSE(shows("4.3K"));
    enemy.SufferDamage(5432);
    fight.headless.Step();
    EXPECT_TRUE(shows("5.4K"));
}

TEST(FightLook, ALostFightBringsTheGloomAndAWonOneDoesNot) {
    const auto gloomAfter = [](const char* player, const char* enemy) {
        Fight fight(player, enemy);
        // Ends with the fight or after 3600 frames, so a fight without a result can't hang the
        // test. The extra step afterwards gives the gloom a frame to start.
        for (int frame = 0; frame < 60 * 60 && fight.Mode().IsGameStared(); ++frame)
            fight.headless.Step();
        fight.headless.Step();
        return fight.world.ActiveScene()
            .FindRoot("GamePlay")
            ->FindChild("Gloom")
            ->GetComponent<engine::ParticleEffect>()
            ->IsPlaying();
    };
    // Each side has one champion in slot 12, and 005 beats 001, so swapping the two boards swaps
    // the result.
    EXPECT_TRUE(gloomAfter(kOneFuzzle, "000000000000000000000000000000000000005000000"));
    EXPECT_FALSE(gloomAfter("000000000000000000000000000000000000005000000", kOneFuzzle));
}

}  // namespace
