/*
 * Flies projectiles through a headless world and checks where they go, when they arrive, what they
 * deal and how they return to the pool. A test alternates headless.Step, which advances the clock,
 * with Projectile::Move or AdvanceAll, which turns the elapsed frame into progress from 0 to 1.
 * Move only reports that progress; the blow comes from DoDamage, which tests call themselves
 * unless AdvanceAll or a battle handles the arrival. Trajectory components are also driven
 * directly through DoMove, without a projectile, and the last two tests fire from a champion's own
 * pool.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "FighterFixture.h"
#include "engine/ParticleEffect.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/ChampionData.h"
#include "game/gameplay/DealDamageAreaOfEffect.h"
#include "game/gameplay/DealDamageSingleTarget.h"
#include "game/gameplay/Projectile.h"
#include "game/gameplay/TrajectoryArc.h"
#include "game/gameplay/TrajectoryLinear.h"
#include "game/gameplay/TrajectoryParabola.h"
#include "support/HeadlessWorld.h"

namespace {

using fight_testing::Delivery;
using fight_testing::Flight;
using fight_testing::ProjectileLook;
using fight_testing::Stats;
using State = Champion::State;

// The tolerance holds per axis, not for the distance between the points. EXPECT rather than ASSERT
// lets one failure report all three axes.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ProjectileTest : public ::testing::Test {
protected:
    // The numbers keep the arithmetic short: 6 units a second is 0.1 units per frame of 1/60 s,
    // and one blow of 9 takes a target from 100 to 91.
    ProjectileTest()
        : targetData(fight_testing::MakeData(world, "Target Data", {.hp = 100})),
          shotData(fight_testing::MakeData(world, "Shot Data",
                                           {.damage = 9, .projectileMoveSpeed = 6.f})) {}

    // The step gives the new champion its first frame before a test uses it. It advances the whole
    // world, so shots launched earlier see that frame too.
    Champion& Target(glm::vec3 position) {
        Champion& champ =
            fight_testing::BuildFighter(world, "Target", targetData, {.position = position});
        headless.Step();
        return champ;
    }
    // A loose projectile at a position, taken out as the pool would and launched at a target.
    Projectile& Launched(glm::vec3 from, Champion& target, const ProjectileLook& look = {}) {
        // A zero offset makes the destination the target's own position, which keeps the expected
        // values plain. The position is set before Init because the flight starts from where the
        // shot stands at that moment.
        Projectile& p = *fight_testing::ProjectileTemplate("Shot", look).Instantiate();
        p.offset = glm::vec3(0.f);
        p.GetTransform().SetPosition(from);
        p.Init(target, shotData);
        return p;
    }

    // Declaration order matters: world is taken from headless, and the constructor builds both
    // data assets in world, so headless has to come first.
    testing_support::HeadlessWorld headless;
    engine::World& world = headless.World();
    ChampionData& targetData;
    ChampionData& shotData;
};

TEST_F(ProjectileTest, SpeedFlightsEndAtExactlyOneWhileFixedTimeFlightsMayOvershoot) {
    // Both shots cover the same 5 units, but only the second ignores distance and divides elapsed
    // time by flyTime. It is switched over after Init, so the mode has to be read while flying,
    // not fixed at launch.
    Champion& target = Target({0, 0, 5});
    Projectile& bySpeed = Launched({0, 0, 0}, target);
    Projectile& byTime = Launched({0, 0, 0}, target);
    byTime.fixedFlyTime = true;
    byTime.flyTime = 0.04f;  // 2.4 frames
    std::vector<float> speedProgress, timeProgress;
    for (int frame = 0; frame < 60; ++frame) {
        headless.Step();
        speedProgress.push_back(bySpeed.Move());
        if (frame < 3)
            timeProgress.push_back(byTime.Move());
    }
    // 6 units a second over 5 units: a fiftieth per frame.
    EXPECT_NEAR(speedProgress[0], 0.02f, 1e-5f);
    // The speed flight arrives after about 50 of the 60 frames, so the remaining calls also check
    // that Move keeps returning 1 and does not run past it.
    for (float p : speedProgress)
        EXPECT_LE(p, 1.f);
    EXPECT_EQ(speedProgress.back(), 1.f);
    // Two frames are 0.0333 s of 0.04 s, about 0.83; the third reaches 0.05 s, and 0.05 / 0.04 =
    // 1.25 is returned unclamped. Callers must therefore test for arrival with >= 1, not == 1.
    EXPECT_LT(timeProgress[1], 1.f);
    EXPECT_NEAR(timeProgress[2], 1.25f, 1e-4f);
    ExpectNear(bySpeed.GetTransform().Position(), {0, 0, 5});
}

TEST_F(ProjectileTest, AShotWhoseDestinationIsItsStartArrivesInItsFirstAdvance) {
    // Start and destination coincide, so the distance is zero and cannot serve as a divisor; the
    // expected result is a plain arrival.
    Champion& target = Target({3, 0, 3});
    Projectile& p = Launched({3, 0, 3}, target);
    headless.Step();
    EXPECT_EQ(p.Move(), 1.f);
}

TEST_F(ProjectileTest, TheDestinationFollowsALivingTargetAndStaysWhereItDied) {
    Champion& target = Target({0, 0, 10});
    Projectile& p = Launched({0, 0, 0}, target);
    // Set after Init, so the destination below can only be right if Move recomputes it as target
    // position plus offset: {2, 0, 10} + {0, 1.2, 0}.
    p.offset = {0, 1.2f, 0};
    headless.Step();
    target.GetTransform().SetPosition({2, 0, 10});
    p.Move();
    ExpectNear(p.destination, {2, 1.2f, 10});
    // From here the target's position no longer counts: it is moved to x = -4, yet the shot must
    // finish at x = 2, the last destination taken while it lived.
    target.Die();
    target.GetTransform().SetPosition({-4, 0, 10});
    while (p.Move() < 1.f)
        headless.Step();
    ExpectNear(p.GetTransform().Position(), {2, 1.2f, 10});
    // Die leaves currHP at 100, so a blow wrongly dealt to the dead target would show up as 91.
    p.DoDamage();
    EXPECT_EQ(target.currHP, 100) << "a dead target takes nothing";
}

TEST_F(ProjectileTest, TrajectoriesPlaceTheShotAlongTheirCurve) {
    struct Case {
        std::string name;
        Flight flight;
        glm::vec3 start, end;
        float t;
        glm::vec3 expected;
    };
    // A quarter of the way through, the lob is halfway up its rising half, at sin(45°) or about
    // 0.707 of the lift. With the default height of 2 that is y = 1.414, and at three quarters the
    // falling half gives 2 - 2 * (1 - 0.707), the same value.
    const float lift = std::sin(glm::quarter_pi<float>());
    // The two lobs of 2.9 and 3 units bracket the length from which a lob is lifted at all. The
    // peak is measured from the higher end: ends at 0 and 2 with a height of 2 give a top of 4.
    const std::vector<Case> cases = {
        {"linear halfway", Flight::Linear, {0, 1, 0}, {4, 1, 2}, 0.5f, {2, 1, 1}},
        {"linear past the end stays at the end",
         Flight::Linear,
         {0, 1, 0},
         {4, 1, 2},
         1.2f,
         {4, 1, 2}},
        {"lob of 2.9 units: no lift",
         Flight::Parabola,
         {0, 1, 0},
         {2.9f, 1, 0},
         0.5f,
         {1.45f, 1, 0}},
        {"lob of 3 units: lifted by height",
         Flight::Parabola,
         {0, 1, 0},
         {3, 1, 0},
         0.5f,
         {1.5f, 3, 0}},
        {"peak above the higher end", Flight::Parabola, {0, 0, 0}, {0, 2, 8}, 0.5f, {0, 4, 4}},
        {"lob rises with a sine", Flight::Parabola, {0, 0, 0}, {0, 0, 8}, 0.25f, {0, 2 * lift, 2}},
        {"lob falls with a sine",
         Flight::Parabola,
         {0, 0, 0},
         {0, 0, 8},
         0.75f,
         {0, 2 - 2 * (1 - lift), 6}},
        {"lob lands on the end", Flight::Parabola, {0, 0, 0}, {0, 0.5f, 8}, 1.f, {0, 0.5f, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& shot = world.CreateObject(c.name);
        ITrajectory* trajectory = nullptr;
        if (c.flight == Flight::Linear)
            trajectory = &shot.AddComponent<TrajectoryLinear>();
        else
            trajectory = &shot.AddComponent<TrajectoryParabola>();
        // DoMove places the object from the two ends and t alone, so a fresh object can be asked
        // for any point of the curve without flying there first.
        trajectory->DoMove(c.start, c.end, c.t);
        ExpectNear(shot.GetTransform().Position(), c.expected);
    }
}

TEST_F(ProjectileTest, ALinearShotFacesAlongItsLine) {
    engine::SceneObject& shot = world.CreateObject("Shot");
    // The direction comes from the line between the ends, so it is already right after a single
    // call, at any t short of the end.
    shot.AddComponent<TrajectoryLinear>().DoMove({0, 0, 0}, {3, 0, 0}, 0.3f);
    ExpectNear(shot.GetTransform().Forward(), {1, 0, 0});
}

// A shot turns to face its way only while someone watches; where it flies never depends on it.
// One shot flown again keeps no lift from an earlier flight: the peak follows the ends and height.
TEST_F(ProjectileTest, AShotTurnsOnlyWhileDrawnAndEachFlightHasItsOwnPeak) {
    engine::SceneObject& shot = world.CreateObject("Shot");
    auto& lob = shot.AddComponent<TrajectoryParabola>();
    const glm::quat still = shot.GetTransform().Rotation();
    world.SetDrawn(false);
    lob.DoMove({0, 0, 0}, {0, 0, 8}, 0.5f);
    ExpectNear(shot.GetTransform().Position(), {0, 2, 4});
    EXPECT_EQ(shot.GetTransform().Rotation(), still) << "nobody sees it turn";
    // Only 2 units long, so this flight stays flat. A peak of 2 remembered from the 8-unit flight
    // before it would lift the shot off y = 0.
    lob.DoMove({0, 0, 0}, {0, 0, 2}, 0.5f);
    ExpectNear(shot.GetTransform().Position(), {0, 0, 1});
    lob.height = 5;
    lob.DoMove({0, 0, 0}, {0, 0, 8}, 0.5f);
    ExpectNear(shot.GetTransform().Position(), {0, 5, 4});

    world.SetDrawn(true);
    lob.DoMove({0, 0, 0}, {0, 0, 8}, 0.75f);
    // A lob faces along its latest displacement, not along the line between its ends. It goes from
    // {0, 5, 4} to about {0, 3.54, 6}, so it points forward and down.
    const glm::vec3 moved = shot.GetTransform().Position() - glm::vec3(0, 5, 4);
    ExpectNear(shot.GetTransform().Forward(), glm::normalize(moved));
}

// The bend is three seeded draws in a fixed order; the curve passes a quarter of the way
// between both ends and the control point's three-quarter pull at its middle.
TEST_F(ProjectileTest, AnArcBendsThroughItsSeededControlPoint) {
    Champion& target = Target({0, 0, 6});
    // Seeded just before the launch, because the bend is drawn while launching; other draws in
    // between would shift the sequence that the second generator repeats below.
    world.GetService<engine::Random>().Seed(77);
    Projectile& p = Launched({0, 0, 0}, target, {.flight = Flight::Arc});
    ExpectNear(p.GetTransform().Forward(), {0, 0, 1});

    engine::Random draws(world);
    draws.Seed(77);
    const float r1 = draws.Range(0.f, 0.3f);
    const float r2 = draws.Range(0.f, 3.f);
    const float r3 = draws.Range(-3.f, 3.f);
    // The control point lies up to 30% along the path, up to 3 units above it and up to 3 units to
    // either side. The sideways shift is plain x here because the path runs along z.
    const glm::vec3 control = glm::vec3(0, 0, 6) * r1 + glm::vec3(0, r2, 0) + glm::vec3(r3, 0, 0);
    p.GetSceneObject().GetComponent<TrajectoryArc>()->DoMove(p.startPos, p.destination, 0.5f);
    // These are the middle weights of a cubic Bézier curve whose two inner control points
    // coincide: 1/8, 3/8 + 3/8 and 1/8. The start is the origin, so its eighth drops out.
    ExpectNear(p.GetTransform().Position(), 0.125f * glm::vec3(0, 0, 6) + 0.75f * control);
}

// Where a shot is on its way only shows in the picture: headless it stays where it was launched
// until it lands, and lands in the same frame, on the same point and with the same blow as one
// watched.
TEST(ProjectileFlight, AShotNobodyWatchesIsPlacedOnlyWhereItLands) {
    struct Case {
        const char* name;
        Flight flight;
        bool fixedFlyTime;
    };
    const Case cases[] = {
        {"straight", Flight::Linear, false},
        {"lobbed", Flight::Parabola, false},
        {"bent", Flight::Arc, false},
        {"lobbed in a fixed time", Flight::Parabola, true},
    };
    // landed stays at -1 when the shot does not arrive within the 120 frames, which the check on
    // the landing frame then reports.
    struct Flown {
        int landed = -1;  // the frame
        glm::vec3 at{0.f};
        int hp = 0;
        glm::vec3 midway{0.f};
    };
    const glm::vec3 launch{0.f, 1.f, 0.f};
    // Builds a separate world per run, so the drawn and the undrawn flight share nothing but the
    // case and the launch point. Whatever differs between the two results comes from the drawn
    // flag.
    const auto fly = [&launch](const Case& c, bool drawn) {
        testing_support::HeadlessWorld headless;
        engine::World& world = headless.World();
        world.SetDrawn(drawn);
        ChampionData& targetData = fight_testing::MakeData(world, "Target Data", {.hp = 100});
        ChampionData& shotData = fight_testing::MakeData(world, "Shot Data", {.damage = 9});
        Champion& target =
            fight_testing::BuildFighter(world, "Target", targetData, {.position = {1, 0, 5}});
        headless.Step();
        // The same seed in both runs gives the bent shot the same control point; otherwise its two
        // flights could not be compared.
        world.GetService<engine::Random>().Seed(5);
        Projectile& shot =
            *fight_testing::ProjectileTemplate("Shot", {.flight = c.flight}).Instantiate();
        shot.fixedFlyTime = c.fixedFlyTime;
        shot.GetTransform().SetPosition(launch);
        shot.Init(target, shotData);
        std::vector<engine::Ref<Projectile>> inFlight = {shot};
        Flown flown;
        for (int frame = 0; frame < 120 && flown.landed < 0; ++frame) {
            headless.Step();
            Projectile::AdvanceAll(inFlight);
            if (frame == 20)
                flown.midway = shot.GetTransform().Position();
            // AdvanceAll takes a landed shot out of the list, so an empty list marks the arrival.
            // The assignment replaces the whole record, which is why the midway sample is passed
            // along.
            if (inFlight.empty())
                flown = {frame, shot.GetTransform().Position(), target.currHP, flown.midway};
        }
        return flown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Flown watched = fly(c, true);
        const Flown unwatched = fly(c, false);
        // The sample is taken in frame 20. Landing later than that ensures it shows a shot still
        // on its way, so the midway comparisons mean something.
        ASSERT_GT(watched.landed, 20);
        EXPECT_EQ(unwatched.landed, watched.landed);
        EXPECT_EQ(unwatched.at, watched.at);
        EXPECT_EQ(unwatched.hp, 91);
        EXPECT_EQ(watched.hp, 91);
        EXPECT_NE(watched.midway, launch);
        EXPECT_EQ(unwatched.midway, launch);
    }
}

TEST_F(ProjectileTest, ArrivalsInOneFrameAreAllResolvedAndLaterShotsStillAdvance) {
    Champion& target = Target({0, 0, 0});
    Projectile& first = Launched({0, 0, 0}, target);
    Projectile& second = Launched({0, 0, 0}, target);
    Projectile& far = Launched({0, 0, 12}, target);
    // Two neighbouring arrivals followed by a shot still in flight: removing entries during the
    // pass must neither skip the second arrival nor cost the far shot its advance of 6 / 60 = 0.1
    // units.
    std::vector<engine::Ref<Projectile>> inFlight = {first, second, far};
    headless.Step();
    Projectile::AdvanceAll(inFlight);
    ASSERT_EQ(inFlight.size(), 1u);
    EXPECT_EQ(inFlight[0], &far);
    EXPECT_EQ(target.currHP, 100 - 2 * 9);
    EXPECT_NEAR(far.GetTransform().Position().z, 12.f - 0.1f, 1e-4f);
    EXPECT_FALSE(first.model->IsActiveSelf());
    EXPECT_FALSE(second.model->IsActiveSelf());
}

TEST_F(ProjectileTest, DisposalRunsOnRealTimeEvenWhenTheGameIsPaused) {
    Champion& target = Target({0, 0, 4});
    Projectile& p = Launched({0, 0, 0}, target, {.diposingTime = 0.5f});
    headless.Step();
    EXPECT_TRUE(p.trailVFX->IsEmitting());
    p.Dispose();
    EXPECT_FALSE(p.trailVFX->IsEmitting());
    EXPECT_TRUE(p.impactVFX->IsPlaying());
    EXPECT_FALSE(p.model->IsActiveSelf());
    // With the time scale at zero only real time passes. After 0.4 s of the 0.5 s disposal the
    // object must still be active.
    world.GetTime().SetTimeScale(0.f);
    headless.StepSeconds(0.4);
    EXPECT_TRUE(p.GetSceneObject().IsActiveSelf());
    const glm::vec3 resting = p.GetTransform().Position();
    // Game time runs again for one frame, so the zero from Move is due to the disposal and not to
    // an empty frame. That frame also counts towards it: 0.4 + 0.017 + 0.15 s passes 0.5 s in the
    // next pause.
    world.GetTime().SetTimeScale(1.f);
    headless.Step();
    EXPECT_EQ(p.Move(), 0.f) << "a disposing shot is inert";
    EXPECT_EQ(p.GetTransform().Position(), resting);
    world.GetTime().SetTimeScale(0.f);
    headless.StepSeconds(0.15);
    EXPECT_FALSE(p.GetSceneObject().IsActiveSelf());

    world.GetTime().SetTimeScale(1.f);
    p.GetSceneObject().SetActive(true);
    EXPECT_TRUE(p.model->IsActiveSelf()) << "taken out again: shown";
    // Reactivation alone brings the model back; the flight is tested only after a new Init, as
    // when a pooled shot is launched again.
    p.Init(target, shotData);
    headless.Step();
    EXPECT_GT(p.Move(), 0.f) << "free to fly again";
}

TEST_F(ProjectileTest, ArrivalDeliversThroughTheDamageComponentOnly) {
    struct Case {
        std::string name;
        Delivery delivery;
        int hpAfter;
    };
    const std::vector<Case> cases = {
        {"single target", Delivery::SingleTarget, 91},
        {"area: delivers nothing yet", Delivery::AreaOfEffect, 100},
        {"no damage component", Delivery::None, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Champion& target = Target({0, 0, 2});
        Projectile& p =
            Launched({0, 0, 0}, target, {.flight = Flight::None, .delivery = c.delivery});
        float progress = 0;
        // Two units at 6 a second take about 20 frames; the limit of 60 keeps a flight that never
        // arrives from hanging the test.
        for (int i = 0; i < 60 && progress < 1.f; ++i) {
            headless.Step();
            progress = p.Move();
        }
        EXPECT_EQ(progress, 1.f) << "without a trajectory the flight still runs";
        EXPECT_EQ(p.GetTransform().Position(), glm::vec3(0.f)) << "but nothing moves";
        p.DoDamage();
        EXPECT_EQ(target.currHP, c.hpAfter);
    }
}

TEST_F(ProjectileTest, ALaunchLeavesTheSpawnPointAimedAtTheTargetsShoulderHeight) {
    fight_testing::FighterLook look{.position = {0, 0, 0}, .ranged = true};
    look.projectile = fight_testing::ProjectileTemplate("Arrow");
    ChampionData& archerData =
        fight_testing::MakeData(world, "Archer Data", {.damage = 9, .atkRange = 7.f});
    Champion& archer = fight_testing::BuildFighter(world, "Archer", archerData, look);
    Champion& target = Target({4, 3, 4});
    ASSERT_EQ(archer.projectilePool.size(), 2u);
    EXPECT_EQ(archer.LaunchProjectile(), nullptr) << "no target";

    archer.SetTarget(target);
    Projectile* shot = archer.LaunchProjectile();
    ASSERT_NE(shot, nullptr);
    const glm::vec3 spawn = archer.projectileSpawnPoint->GetTransform().Position();
    ExpectNear(shot->GetTransform().Position(), spawn);
    // The target stands at height 3, yet the facing is taken towards y = 1.5 above its ground
    // point, while the destination below uses its real position plus the offset. The two need not
    // agree.
    ExpectNear(shot->GetTransform().Forward(), glm::normalize(glm::vec3(4, 1.5f, 4) - spawn));
    EXPECT_EQ(shot->damage, 9);
    EXPECT_EQ(shot->speed, archerData.projectileMoveSpeed);
    ExpectNear(shot->destination, glm::vec3(4, 3, 4) + shot->offset);
    ExpectNear(shot->startPos, spawn);

    // Stepping the world detaches the shot but does not fly it: nothing calls Move here, so it is
    // still at the spawn point.
    headless.Step();
    EXPECT_EQ(shot->GetSceneObject().Parent(), nullptr) << "leaves its champion on its first frame";
    ExpectNear(shot->GetTransform().Position(), spawn);
    // Once detached, the shot no longer depends on its champion's activity, so switching the
    // archer off must not hide it in mid-flight.
    archer.GetSceneObject().SetActive(false);
    EXPECT_TRUE(shot->GetSceneObject().IsActiveInHierarchy());
    archer.GetSceneObject().SetActive(true);

    EXPECT_NE(archer.LaunchProjectile(), nullptr);
    EXPECT_EQ(archer.LaunchProjectile(), nullptr) << "the pool is exhausted";
    target.GetTransform().SetPosition({0, 0, 20});
    // An inactive object counts as available, so this puts one shot back. The null that follows is
    // then due to the range of 7 against a distance of 20, not to an empty pool.
    archer.projectilePool[0]->GetSceneObject().SetActive(false);
    EXPECT_EQ(archer.LaunchProjectile(), nullptr) << "out of range";
    EXPECT_FALSE(archer.projectilePool[0]->GetSceneObject().IsActiveSelf()) << "nothing was taken";
}

// The whole ranged path: the release key frame launches, the battle loop flies the shot, the
// arrival hurts and the shot goes back to the pool.
TEST_F(ProjectileTest, ARangedChampionHitsFromAfarInABattle) {
    fight_testing::FighterLook look{.position = {0, 0, 0}, .ranged = true};
    look.projectile = fight_testing::ProjectileTemplate("Arrow", {.flight = Flight::Parabola});
    ChampionData& archerData = fight_testing::MakeData(
        world, "Archer Data", {.damage = 9, .atkRange = 5.f, .projectileMoveSpeed = 8.f});
    Champion& archer = fight_testing::BuildFighter(world, "Archer", archerData, look);
    // Zero attack and move speed keep the dummy passive and 4 units away, inside the archer's
    // range of 5, so the distance flown stays the same.
    ChampionData& dummyData = fight_testing::MakeData(
        world, "Dummy Data", {.hp = 100, .atkSpeed = 0.f, .moveSpeed = 0.f});
    Champion& dummy =
        fight_testing::BuildFighter(world, "Dummy", dummyData, {.position = {0, 0, 4}});
    headless.Step();
    fight_testing::Battle battle(world);
    battle.Join(archer, 0);
    battle.Join(dummy, 1);
    std::vector<float> hitTimes;
    dummy.onSufferDamage.AddListener([&](Champion&, int) {
        hitTimes.push_back(static_cast<float>(world.GetTime().GameTime()));
    });
    headless.StepSeconds(3.0);
    ASSERT_EQ(hitTimes.size(), 2u) << "blows at 1 s and 2 s";
    EXPECT_EQ(dummy.currHP, 100 - 18);
    // The blow must come later than the release key frame, since the shot still has to cover the
    // distance; damage dealt on release would fail here.
    EXPECT_GT(hitTimes[0], 1.f + fight_testing::kKeyFrameSeconds);
    EXPECT_TRUE(battle.mode.allProjectiles.empty());
    EXPECT_EQ(archer.state, State::ATTACKING);
}

}  // namespace
