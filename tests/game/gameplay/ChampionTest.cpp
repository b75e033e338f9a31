/*
 * Builds fighters in a headless world and checks how they choose targets, move, strike, take
 * damage, die and celebrate. Many tests call one champion method directly and read the state it
 * leaves behind, with no battle running. The timed ones join two fighters to a battle and step the
 * world, so that the battle mode, the animation key frames and the damage work together. Champions
 * tell their surroundings about blows, damage and death through listener events, and much of what
 * is checked here is who hears them, how often and in which order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "FighterFixture.h"
#include "engine/Animator.h"
#include "engine/CharacterMover.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionAnimEvent.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/GameDatabase.h"
#include "game/gameplay/Projectile.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;
using fight_testing::FighterLook;
using fight_testing::Stats;
using State = Champion::State;
using ::testing::ElementsAre;

// Each test gets its own fixture object, and with it a new world, clock and log. The tests can
// therefore count log lines and reuse fighter names.
class ChampionTest : public ::testing::Test {
protected:
    // Builds a fighter at a position and lets it have its first frame.
    Champion& Fighter(const std::string& name, glm::vec3 position, const Stats& stats = {},
                      FighterLook look = {}) {
        // The look is a copy, and its position is overwritten here, so a position set by the
        // caller inside the look has no effect.
        look.position = position;
        ChampionData& data = fight_testing::MakeData(world, name + " Data", stats);
        Champion& champ = fight_testing::BuildFighter(world, name, data, look);
        // This steps the whole world, so building a second fighter also moves the clock on by a
        // frame for those built before it.
        headless.Step();
        return champ;
    }
    float GameTime() { return static_cast<float>(world.GetTime().GameTime()); }

    // Must be declared before world, because members are initialised in order of declaration and
    // the reference is taken from this object.
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
};

TEST_F(ChampionTest, FindTargetPicksTheNearestLivingOpponentAndTheEarlierOnATie) {
    struct Case {
        std::string name;
        std::vector<glm::vec3> positions;
        std::vector<bool> dead;
        int expected;  // index into the list, -1 for none
    };
    // In the height case the first opponent is 3 away on the ground but sqrt(9 + 9), about 4.24,
    // in space, so the one at 4 wins. In the tie all three are 4 away, and a later one must be
    // strictly nearer to replace the first.
    const std::vector<Case> cases = {
        {"nearest wins", {{6, 0, 0}, {3, 0, 0}, {5, 0, 0}}, {false, false, false}, 1},
        {"equal distance: the earlier one",
         {{0, 0, 4}, {4, 0, 0}, {-4, 0, 0}},
         {false, false, false},
         0},
        {"height counts", {{3, 3, 0}, {0, 0, 4}}, {false, false}, 1},
        {"the dead are skipped", {{2, 0, 0}, {5, 0, 0}}, {true, false}, 1},
        {"only the dead: none", {{2, 0, 0}}, {true}, -1},
        {"empty list: none", {}, {}, -1},
    };
    // One seeker serves all cases, so the case with only a dead opponent also shows that a scan
    // without a result clears the target left by the case before.
    Champion& seeker = Fighter("Seeker", {0, 0, 0});
    // Opponents of earlier cases stay in the world, so the number runs on across cases to keep the
    // names distinct.
    int built = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Champion::Roster opponents;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            Champion& opponent = Fighter("Opponent " + std::to_string(built++), {0, 0, 0});
            opponent.GetTransform().SetPosition(c.positions[i]);
            // The state is written directly instead of calling Die, so no death event is raised
            // and the scan has to skip the dead by their state.
            opponent.state = c.dead[i] ? State::DEAD : State::IDLE;
            opponents.emplace_back(opponent);
        }
        seeker.FindTargetInList(opponents);
        if (c.expected < 0) {
            EXPECT_FALSE(seeker.target);
        } else {
            EXPECT_EQ(seeker.target, opponents[c.expected]);
        }
    }
}

TEST_F(ChampionTest, RangeIncludesItsEdgeAndCountsHeight) {
    struct Case {
        std::string name;
        glm::vec3 at;
        bool inRange;
    };
    // The last case is 1.5 away on the ground, inside the range of 2, but sqrt(2.25 + 4) = 2.5 in
    // space. The first needs a comparison that accepts equality.
    const std::vector<Case> cases = {
        {"exactly at range", {2, 0, 0}, true},
        {"just past range", {2.01f, 0, 0}, false},
        {"inside", {0, 0, 1.5f}, true},
        {"above but too high", {1.5f, 2, 0}, false},
    };
    Champion& attacker = Fighter("Attacker", {0, 0, 0}, {.atkRange = 2.f});
    Champion& target = Fighter("Target", {10, 0, 0});
    EXPECT_FALSE(attacker.IsTargetInRange()) << "no target";
    attacker.SetTarget(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.GetTransform().SetPosition(c.at);
        EXPECT_EQ(attacker.IsTargetInRange(), c.inRange);
    }
}

// Every opponent that was once the best so far holds a subscription; the death of any of them
// drops the current target, however often it was picked.
TEST_F(ChampionTest, DeathOfAnEarlierCandidateDropsTheCurrentTarget) {
    Champion& attacker = Fighter("Attacker", {0, 0, 0});
    Champion& far = Fighter("Far", {6, 0, 0});
    Champion& near = Fighter("Near", {3, 0, 0});
    Champion& other = Fighter("Never Best", {0, 0, 9});
    // The order matters: far is the best at 6, near replaces it at 3, and 9 never beats that. So
    // far and near are subscribed to and the last one is not.
    const Champion::Roster opponents = {far, near, other};

    attacker.FindTargetInList(opponents);
    attacker.FindTargetInList(opponents);
    ASSERT_EQ(attacker.target, &near);
    EXPECT_EQ(near.onDead.ListenerCount(), 1u) << "scanning again does not pile up subscriptions";
    attacker.StartAttack();

    other.Die();
    EXPECT_EQ(attacker.target, &near) << "an opponent never picked does not disturb it";
    EXPECT_EQ(attacker.state, State::ATTACKING);

    far.Die();
    EXPECT_FALSE(attacker.target);
    EXPECT_EQ(attacker.state, State::IDLE);
    EXPECT_EQ(near.onDead.ListenerCount(), 0u) << "every subscription on the old target is gone";

    // Picked again by the same scan as before, it is heard again.
    attacker.FindTargetInList(opponents);
    // Dropping the target must also forget that near was subscribed to. If it were still taken as
    // known, this scan would add no listener and the death below would go unnoticed.
    ASSERT_EQ(attacker.target, &near);
    EXPECT_EQ(near.onDead.ListenerCount(), 1u);
    near.Die();
    EXPECT_FALSE(attacker.target);
}

TEST_F(ChampionTest, AfterACandidatesDeathTheNextStepPicksTheNearestLivingOpponent) {
    Champion& attacker = Fighter("Attacker", {0, 0, 0}, {.hp = 1000, .atkRange = 1.5f});
    Champion& far = Fighter("Far", {6, 0, 0}, {.hp = 1000});
    Champion& near = Fighter("Near", {1.2f, 0, 0}, {.hp = 1000});
    Champion& middle = Fighter("Middle", {0, 0, 3}, {.hp = 1000});
    // At distances 6, 3 and 1.2 each opponent is the best so far when its turn comes, so the
    // attacker listens to all three and the death of far reaches it although near is the target.
    const Champion::Roster opponents = {far, middle, near};
    attacker.BattleStep(opponents);
    ASSERT_EQ(attacker.target, &near);
    ASSERT_EQ(attacker.state, State::ATTACKING);

    // Moved out of the way while still the target, so that picking near again would show a choice
    // made from old distances. The nearest living one is now middle, at 3, which is beyond the
    // attack range of 1.5 and leads to seeking.
    near.GetTransform().SetPosition({0, 0, 20});
    far.Die();
    EXPECT_EQ(attacker.state, State::IDLE);
    attacker.BattleStep(opponents);
    EXPECT_EQ(attacker.target, &middle);
    EXPECT_EQ(attacker.state, State::SEEKING);
}

TEST_F(ChampionTest, BlowsCycleTheAttackVariantsAndStampTheGameTime) {
    Champion& champ = Fighter("Champ", {0, 0, 0});
    // Half a second passes first, so a blow time left at zero could not be mistaken for the
    // stamped game time.
    headless.Step(30);
    std::vector<float> variants;
    // Five blows fall within one frame: DealBlow itself does not wait for the cooldown. The
    // variant goes 0, 1, 2 and then wraps to 0.
    for (int i = 0; i < 5; ++i) {
        champ.DealBlow();
        variants.push_back(champ.animator->GetFloat(Champion::anim_attack_style));
    }
    EXPECT_THAT(variants, ElementsAre(0.f, 1.f, 2.f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(champ.lastBlowTime, GameTime());
    EXPECT_TRUE(champ.animator->GetBool(Champion::anim_attack));
}

// Speed 50 is a two-second cooldown; the clock starts at 0, so nobody strikes before 2 s.
// Each blow's hit key frame reaches the target through the damage component.
TEST_F(ChampionTest, AttackSpeedFiftyStrikesEveryTwoSecondsThroughTheHitKeyFrame) {
    Champion& attacker = Fighter("Attacker", {0, 0, 0}, {.damage = 7, .atkSpeed = 50.f});
    // With 1000 health the dummy survives three hits of 7; a death would end the fight and cut the
    // series short.
    Champion& dummy = Fighter("Dummy", {1.2f, 0, 0}, {.hp = 1000, .atkSpeed = 0.f});
    fight_testing::Battle battle(world);
    battle.Join(attacker, 0);
    battle.Join(dummy, 1);
    std::vector<float> hits;
    dummy.onSufferDamage.AddListener([&](Champion&, int amount) {
        EXPECT_EQ(amount, 7);
        hits.push_back(GameTime());
    });
    std::vector<float> blows;
    // Blows are found by watching the stamp change after each step, so the starting value has to
    // be remembered before the loop.
    float seen = attacker.lastBlowTime;
    // Seven seconds take in the blows near 2, 4 and 6 s and the last one's hit, while the next
    // blow would not come before 8 s.
    while (GameTime() < 7.f) {
        headless.Step();
        if (attacker.lastBlowTime != seen)
            blows.push_back(seen = attacker.lastBlowTime);
    }
    const float frame = 1.f / 60.f;
    ASSERT_EQ(blows.size(), 3u);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(blows[0], 2.f, frame);
    // Blows fall on whole frames, so an interval may be off by one frame; the factor 1.01 leaves
    // room for float rounding. A hit follows its blow by the time of the key frame in the clip.
    for (std::size_t i = 0; i < blows.size(); ++i) {
        if (i > 0) {
            EXPECT_NEAR(blows[i] - blows[i - 1], 2.f, frame * 1.01f);
        }
        EXPECT_NEAR(hits[i] - blows[i], fight_testing::kKeyFrameSeconds, 2 * frame);
    }
    EXPECT_EQ(dummy.currHP, 1000 - 21);
}

// The battle mode takes a fallen champion out of the fight at once, ends the fight in the next
// pass with the outcome it has then, lets the survivor dance and puts the fallen away 10 s on.
TEST_F(ChampionTest, ADeathEndsTheFightInTheBattleModeAndTheFallenLeaveTenSecondsLater) {
    Champion& attacker = Fighter("Attacker", {0, 0, 0}, {.damage = 10});
    Champion& dummy = Fighter("Dummy", {1.2f, 0, 0}, {.hp = 20, .atkSpeed = 0.f});
    fight_testing::Battle battle(world);
    battle.Join(attacker, 0);
    battle.Join(dummy, 1);
    // At most 600 frames, ten seconds, so a fight that never ends fails the checks below instead
    // of hanging. Two blows of 10 use up the dummy's 20 health.
    for (int frame = 0; battle.mode.IsGameStared() && frame < 600; ++frame)
        headless.Step();

    EXPECT_FALSE(battle.mode.IsGameStared());
    EXPECT_TRUE(battle.mode.isWin);
    EXPECT_EQ(battle.mode.damageDealt, 20);
    EXPECT_EQ(dummy.state, State::DEAD);
    EXPECT_TRUE(battle.mode.enemyChamps.empty());
    EXPECT_EQ(battle.mode.allChamps.size(), 1u);
    EXPECT_TRUE(attacker.animator->GetBool(Champion::anim_victory));
    // The two waits close in on the ten seconds from both sides: still shown after 9.5 s, put away
    // by 10.1 s.
    headless.StepSeconds(9.5);
    EXPECT_TRUE(dummy.GetSceneObject().IsActiveSelf());
    headless.StepSeconds(0.6);
    EXPECT_FALSE(dummy.GetSceneObject().IsActiveSelf());
}

TEST_F(ChampionTest, PoolHoldsOneFlightAndOneDisposalPerCooldown) {
    struct Case {
        float atkSpeed;
        std::size_t poolSize;
    };
    // Shorter cooldowns leave more projectiles out at once. Speed 100 is a one-second cooldown and
    // needs two, speed 50 is two seconds and needs one, and speed 0 has no finite cooldown and
    // gets an empty pool.
    for (const Case c : {Case{100.f, 2}, Case{50.f, 1}, Case{0.f, 0}}) {
        SCOPED_TRACE(c.atkSpeed);
        FighterLook look;
        look.projectile = fight_testing::ProjectileTemplate("Shot", {.diposingTime = 0.5f});
        Champion& champ = Fighter("Shooter", {0, 0, 0}, {.atkSpeed = c.atkSpeed}, look);
        ASSERT_EQ(champ.projectilePool.size(), c.poolSize);
        for (const engine::Ref<Projectile>& projectile : champ.projectilePool) {
            // Being inactive is what marks a projectile as free, so the pool has to start out that
            // way.
            EXPECT_FALSE(projectile->GetSceneObject().IsActiveSelf());
            EXPECT_EQ(projectile->GetSceneObject().Parent(), &champ.GetSceneObject());
        }
    }
}

TEST_F(ChampionTest, AnExhaustedPoolGivesNothingUntilAProjectileHasDisposed) {
    FighterLook look;
    look.projectile = fight_testing::ProjectileTemplate("Shot", {.diposingTime = 0.5f});
    Champion& champ = Fighter("Shooter", {0, 0, 0}, {}, look);
    ASSERT_EQ(champ.projectilePool.size(), 2u);
    // Two calls in a row must give different projectiles, so taking one has to make it busy at
    // once, before it is fired.
    Projectile* first = champ.GetProjectileFromPool();
    Projectile* second = champ.GetProjectileFromPool();
    ASSERT_EQ(first, champ.projectilePool[0].Get());
    ASSERT_EQ(second, champ.projectilePool[1].Get());
    EXPECT_EQ(champ.GetProjectileFromPool(), nullptr);

    // Disposal takes 0.5 s. The second starts at 0 and the first at 0.25 s, so neither is free at
    // 0.25 s, and at 0.55 s only the second is.
    second->Dispose();
    headless.StepSeconds(0.25);
    first->Dispose();
    EXPECT_EQ(champ.GetProjectileFromPool(), nullptr) << "still disposing";
    headless.StepSeconds(0.3);
    EXPECT_EQ(champ.GetProjectileFromPool(), second) << "free as soon as it has deactivated";
    headless.StepSeconds(0.3);
    // The second was taken again above and is freed here by hand, while the first finished
    // disposing at 0.75 s. With both free, the search must start from the front of the pool and
    // not after the last one given out.
    second->GetSceneObject().SetActive(false);
    EXPECT_EQ(champ.GetProjectileFromPool(), first) << "the first free one in pool order";
}

TEST_F(ChampionTest, DamageUpToTheLastPointKillsAndADeadChampionOnlyLosesHealth) {
    Champion& champ = Fighter("Champ", {0, 0, 0}, {.hp = 30});
    champ.Activate();
    champ.SetActiveHPBar(true);
    int deaths = 0;
    std::vector<int> hits;
    champ.onDead.AddListener([&](Champion&) { ++deaths; });
    champ.onSufferDamage.AddListener([&](Champion&, int amount) { hits.push_back(amount); });

    // The return value is the health left, 30 - 12 = 18, and the bar shows it as a share of the
    // maximum, 18 / 30 = 0.6.
    EXPECT_FLOAT_EQ(champ.SufferDamage(12), 18.f);
    EXPECT_EQ(champ.state, State::IDLE);
    EXPECT_FLOAT_EQ(champ.hpBar->Value(), 0.6f);
    EXPECT_FLOAT_EQ(champ.SufferDamage(18), 0.f);
    EXPECT_EQ(champ.state, State::DEAD);
    EXPECT_EQ(deaths, 1);
    // Hitting the dead still lowers health below zero and still tells the damage listeners; only
    // the death is not repeated.
    EXPECT_FLOAT_EQ(champ.SufferDamage(5), -5.f);
    EXPECT_EQ(champ.currHP, -5);
    EXPECT_EQ(deaths, 1) << "no second death";
    EXPECT_THAT(hits, ElementsAre(12, 18, 5));
    // The ratio is not clamped: -5 / 30 is about -0.17, so a caller that needs a value from 0 to 1
    // has to limit it.
    EXPECT_FLOAT_EQ(champ.HPRatio(), -5.f / 30.f);
}

TEST_F(ChampionTest, OnTheKillingBlowDeathListenersRunBeforeDamageListeners) {
    Champion& champ = Fighter("Champ", {0, 0, 0}, {.hp = 10});
    std::vector<std::string> order;
    // The damage listener is added first, so the order found below comes from SufferDamage and not
    // from the order of subscribing. A damage listener on the killing blow runs when the death has
    // already been announced.
    champ.onSufferDamage.AddListener([&](Champion&, int) { order.push_back("damage"); });
    champ.onDead.AddListener([&](Champion&) { order.push_back("dead"); });
    champ.SufferDamage(10);
    EXPECT_THAT(order, ElementsAre("dead", "damage"));
}

TEST_F(ChampionTest, DeathStopsTheBodyAndHidesBarAndLabel) {
    Champion& champ = Fighter("Champ", {0, 0, 0});
    champ.Activate();
    // The bar is hidden after the first frame, so it must be shown here for the check after the
    // death to mean anything.
    champ.SetActiveHPBar(true);
    champ.Die();
    EXPECT_FALSE(champ.controller->IsEnabled());
    EXPECT_FALSE(champ.hpBar->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(champ.levelLabel->GetSceneObject().IsActiveSelf());
    // The body, bar and label change within Die itself, but the animator needs a frame to enter
    // its new state.
    headless.Step();
    EXPECT_TRUE(champ.animator->IsInState("Dead"));
}

TEST_F(ChampionTest, FirstFrameAndActivationPrepareTheFight) {
    // Activation colours the bar from this asset: team 1 gets the enemy colour and team 0 the
    // player colour.
    GameDatabase& db = world.CreateAsset<GameDatabase>("Game Database");
    db.playerHPColor = {0, 1, 0, 1};
    db.enemyHPColor = {1, 0, 0, 1};
    Champion& champ = Fighter("Champ", {0, 0, 0}, {.hp = 75});
    EXPECT_EQ(champ.currHP, 75);
    EXPECT_FALSE(champ.hpBar->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(champ.weaponOnBack->IsActiveSelf());
    EXPECT_FALSE(champ.weaponOnHand->IsActiveSelf());

    int activations = 0;
    champ.onActivate.AddListener([&](Champion&) { ++activations; });
    // Controller and state are set to the opposite of what activation should leave, so that the
    // checks show its effect and not the first frame's.
    champ.controller->SetEnabled(false);
    champ.state = State::DISABLE;
    champ.teamID = 1;
    champ.Activate();
    EXPECT_EQ(champ.state, State::IDLE);
    EXPECT_EQ(champ.hpBarFill->Color(), db.enemyHPColor);
    EXPECT_TRUE(champ.controller->IsEnabled());
    EXPECT_FALSE(champ.weaponOnBack->IsActiveSelf());
    EXPECT_TRUE(champ.weaponOnHand->IsActiveSelf());
    EXPECT_EQ(activations, 1);

    // The controller is on from the activation before, so with this flag cleared Activate has to
    // switch it off, not merely leave it alone.
    champ.enableColliderBodyOnActive = false;
    champ.teamID = 0;
    champ.Activate();
    EXPECT_FALSE(champ.controller->IsEnabled());
    EXPECT_EQ(champ.hpBarFill->Color(), db.playerHPColor);
}

TEST_F(ChampionTest, WeaponsSwapOnlyWhenTheWeaponToShowExists) {
    struct Case {
        std::string name;
        bool back, hand, toHand;
        bool backActive, handActive;  // afterwards, both starting active
    };
    // The last two cases keep the weapon that is showing when its replacement is missing; hiding
    // it anyway would leave the champion with no visible weapon.
    const std::vector<Case> cases = {
        {"to hand", true, true, true, false, true},
        {"to back", true, true, false, true, false},
        {"to hand without a hand weapon", true, false, true, true, true},
        {"to back without a back weapon", false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Champion& champ =
            Fighter(c.name, {0, 0, 0}, {}, {.weaponOnBack = c.back, .weaponOnHand = c.hand});
        engine::SceneObject& back = world.CreateObject("Back");
        engine::SceneObject& hand = world.CreateObject("Hand");
        // Only a weapon that exists is replaced; filling an empty reference would turn the
        // missing-weapon cases into ordinary swaps.
        if (champ.weaponOnBack)
            champ.weaponOnBack = &back;
        if (champ.weaponOnHand)
            champ.weaponOnHand = &hand;
        c.toHand ? champ.SetWeaponOnHand() : champ.SetWeaponOnBack();
        EXPECT_EQ(back.IsActiveSelf(), c.backActive);
        EXPECT_EQ(hand.IsActiveSelf(), c.handActive);
    }
}

TEST_F(ChampionTest, VictoryTurnsTheLivingToTheCameraAndLeavesTheDeadAlone) {
    Champion& winner = Fighter("Winner", {0, 0, 0});
    Champion& fallen = Fighter("Fallen", {3, 0, 0});
    winner.Activate();
    fallen.Activate();
    fallen.Die();
    // Kept for an exact comparison: a dead champion must not be turned at all, not even slightly.
    const glm::quat fallenRotation = fallen.GetTransform().Rotation();

    winner.DanceVictory();
    fallen.DanceVictory();
    // Facing the camera means looking along -z here. The dot product of two unit vectors is 1 only
    // when they point the same way.
    EXPECT_NEAR(glm::dot(winner.GetTransform().Forward(), glm::vec3(0, 0, -1)), 1.f, 1e-5f);
    EXPECT_TRUE(winner.animator->GetBool(Champion::anim_victory));
    EXPECT_TRUE(winner.weaponOnBack->IsActiveSelf());
    EXPECT_FALSE(winner.weaponOnHand->IsActiveSelf());
    EXPECT_EQ(fallen.GetTransform().Rotation(), fallenRotation);
    EXPECT_FALSE(fallen.animator->GetBool(Champion::anim_victory));
    EXPECT_TRUE(fallen.weaponOnHand->IsActiveSelf());
}

TEST_F(ChampionTest, WalkingFollowsTheTargetAtMoveSpeedAndStopsAtItsBody) {
    Champion& walker = Fighter("Walker", {0, 0, 0}, {.moveSpeed = 3.f});
    Champion& target = Fighter("Target", {0, 0, 10});
    walker.DoMove();
    EXPECT_EQ(walker.GetTransform().Position(), glm::vec3(0.f)) << "no target";
    walker.SetTarget(target);
    // The world steps before each move so that DoMove has a frame's time to work with: 60 moves of
    // 3 / 60 make 3 units.
    for (int i = 0; i < 60; ++i) {
        headless.Step();
        walker.DoMove();
    }
    EXPECT_NEAR(walker.GetTransform().Position().z, 3.f, 1e-3f);
    // Another 300 frames would allow 15 units, far more than the 7 left, so it is the target's
    // body that stops the walker. The upper limit on the gap shows that it did not stop early.
    for (int i = 0; i < 300; ++i) {
        headless.Step();
        walker.DoMove();
    }
    const float gap =
        glm::distance(walker.GetTransform().Position(), target.GetTransform().Position());
    EXPECT_GE(gap, 0.8f - 1e-3f) << "two capsules never overlap";
    EXPECT_LT(gap, 0.9f);
}

TEST_F(ChampionTest, FacingBlendsTowardsTheTargetOnlyWhenAllowed) {
    Champion& champ = Fighter("Champ", {0, 0, 0});
    Champion& target = Fighter("Target", {5, 0, 0});
    champ.SetTarget(target);
    champ.DoFacing();
    const float first = glm::dot(champ.GetTransform().Forward(), glm::vec3(1, 0, 0));
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, 0.99f) << "a blend, not a snap";
    headless.Step(120);
    // The calls are repeated without stepping the world. Each closes part of the remaining angle,
    // so the direction settles on the target instead of reaching it in one go.
    for (int i = 0; i < 120; ++i)
        champ.DoFacing();
    EXPECT_NEAR(glm::dot(champ.GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.f, 1e-3f);

    champ.doFacingTarget = false;
    // The target jumps to the opposite side, so any turning that still happened would pull the
    // direction away from +x.
    target.GetTransform().SetPosition({-5, 0, 0});
    champ.DoFacing();
    EXPECT_NEAR(glm::dot(champ.GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.f, 1e-3f);
}

TEST_F(ChampionTest, TheBattleStepWalksThenAttacksAndLogsWhatItCannotDo) {
    Champion& walker = Fighter("Walker", {0, 0, 0}, {.atkRange = 1.5f, .moveSpeed = 6.f});
    Champion& target = Fighter("Target", {0, 0, 4});
    const Champion::Roster opponents = {target};
    walker.BattleStep(opponents);
    EXPECT_EQ(walker.state, State::SEEKING);
    EXPECT_TRUE(walker.animator->GetBool(Champion::anim_is_moving));
    // The walker needs 4 - 1.5 = 2.5 units at 0.1 a frame, about 25 frames, so 60 are ample. The
    // loop ends as soon as it stops seeking.
    for (int i = 0; i < 60 && walker.state == State::SEEKING; ++i) {
        headless.Step();
        walker.BattleStep(opponents);
    }
    EXPECT_EQ(walker.state, State::ATTACKING);
    EXPECT_FALSE(walker.animator->GetBool(Champion::anim_is_moving));
    // Moving the target away shows that range is checked again in each step and that an attacker
    // goes back to seeking.
    target.GetTransform().SetPosition({0, 0, 10});
    walker.BattleStep(opponents);
    EXPECT_EQ(walker.state, State::SEEKING);

    Champion& loner = Fighter("Loner", {0, 0, -5});
    loner.BattleStep({});
    EXPECT_EQ(loner.state, State::IDLE);
    EXPECT_EQ(headless.LogLines().Count(LogLevel::Warning, "Can't find target!"), 1);
    loner.state = State::DEAD;
    loner.BattleStep(opponents);
    EXPECT_TRUE(headless.LogLines().Contains(LogLevel::Error,
                                             "A dead Champion shouldn't be in this loop Loner"));
    // A disabled champion passes through the step unchanged: it keeps its state and takes no
    // target, although the list holds a living one.
    loner.state = State::DISABLE;
    loner.BattleStep(opponents);
    EXPECT_EQ(loner.state, State::DISABLE);
    EXPECT_FALSE(loner.target);
}

TEST_F(ChampionTest, AnimationKeyFramesReachTheChampionAndItsAnimEventListeners) {
    Champion& champ = Fighter("Champ", {0, 0, 0});
    int starts = 0, hits = 0, ends = 0;
    champ.animEvent->onStartAttackAnim.AddListener([&] { ++starts; });
    champ.animEvent->onEndAttackAnim.AddListener([&] { ++ends; });
    champ.onDoAttack.AddListener([&](Champion&) { ++hits; });
    champ.DealBlow();
    // The extra tenth of a second carries the clip past its end, so that the closing key frame is
    // heard as well.
    headless.StepSeconds(fight_testing::kAttackClipSeconds + 0.1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ends, 1);

    ChampionData& data = fight_testing::MakeData(world, "Archer Data");
    // Built without the fixture's helper, so its first frame has to be run here before it can
    // strike. For a ranged fighter the key frame is reported through onFireProjectile.
    Champion& archer = fight_testing::BuildFighter(world, "Archer", data, {.ranged = true});
    headless.Step();
    int releases = 0;
    archer.onFireProjectile.AddListener([&](Champion&) { ++releases; });
    archer.DealBlow();
    headless.StepSeconds(fight_testing::kAttackClipSeconds);
    EXPECT_EQ(releases, 1);
}

// A melee champion's projectile is an impact effect: shown at the target on each hit while the
// pool lasts; the hit itself is told either way.
TEST_F(ChampionTest, AMeleeHitShowsAPooledImpactAtTheTarget) {
    FighterLook look;
    look.projectile =
        fight_testing::ProjectileTemplate("Impact", {.flight = fight_testing::Flight::None});
    // Speed 50 is chosen to get a pool of one, so the second hit below finds no free effect.
    Champion& champ = Fighter("Brawler", {0, 0, 0}, {.atkSpeed = 50.f}, look);
    Champion& target = Fighter("Target", {1.f, 0, 0.5f});
    ASSERT_EQ(champ.projectilePool.size(), 1u);
    int hits = 0;
    champ.onDoAttack.AddListener([&](Champion&) { ++hits; });
    champ.SetTarget(target);

    champ.DoAttack();
    Projectile& impact = *champ.projectilePool[0];
    EXPECT_TRUE(impact.GetSceneObject().IsActiveSelf());
    EXPECT_EQ(impact.GetTransform().Position(), target.GetTransform().Position());
    EXPECT_TRUE(impact.impactVFX->IsPlaying());
    // The model stays hidden, as only the impact effect is meant to be seen at the target.
    EXPECT_FALSE(impact.model->IsActiveSelf());
    champ.DoAttack();
    EXPECT_EQ(hits, 2) << "an exhausted pool still lets the hit through";
    // Long enough for the effect to play out and deactivate itself, which frees it for a later
    // hit.
    headless.StepSeconds(0.6);
    EXPECT_FALSE(impact.GetSceneObject().IsActiveSelf());
}

}  // namespace
