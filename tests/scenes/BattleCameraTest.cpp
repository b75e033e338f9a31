/*
 * Checks where the battle camera stands before, during and after a fight by projecting world
 * points to pixels of a 540 by 960 screen. The scene tests build a Battle, which loads the level
 * and steps past its set-up; the fight tests then overwrite the enemy board, step again and only
 * then start the fight. From there they step frame by frame and compare the camera's transform
 * with its earlier position or with a framing computed anew. The last test needs no scene: it
 * feeds fixed points to FramingPosition and projects them back by hand.
 */
#include "game/gameplay/BattleCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/Slider.h"
#include "game/core/GameSaveFile.h"
#include "game/core/SaveLoad.h"
#include "game/gameplay/Champion.h"
#include "game/gameplay/GPExecutor.h"
#include "game/gameplay/GPMerge.h"
#include "game/gameplay/MergeChamp.h"
#include "scenes/BattleScene.h"
#include "scenes/GameFixture.h"
#include "scenes/SceneList.h"

namespace {

constexpr glm::vec2 kScreen{540.f, 960.f};
// Two full boards of mixed lines and levels: fifteen a side.
constexpr const char* kFullBoard = "003104002103001104002103001104002103001104002";

// Screen size, level and board are all set before the scene loads, so the camera and the boards
// start from them. Without a board argument the save keeps the one it has.
struct Battle : scenes_testing::Game {
    explicit Battle(const char* playerBoard = nullptr) {
        world.GetService<engine::Screen>().SetSize(static_cast<int>(kScreen.x),
                                                   static_cast<int>(kScreen.y));
        Kelm::SaveLoad::SaveFile().curGameLevel = 21;
        if (playerBoard)
            Kelm::SaveLoad::SaveFile().player_board = playerBoard;
        world.LoadScene(scenes::kMainScene);
        headless.Step(2);
    }
    engine::Camera& Camera() { return *engine::Camera::Main(world); }
    glm::vec2 OnScreen(const glm::vec3& at) { return glm::vec2(Camera().WorldToScreenPoint(at)); }
    GPMerge& Mode() { return *world.FindObjectOfType<GPMerge>(); }
};

// Takes pixels, with the edges counted as inside.
bool InView(glm::vec2 at) {
    return at.x >= 0.f && at.y >= 0.f && at.x <= kScreen.x && at.y <= kScreen.y;
}

TEST(BattleCamera, BeforeTheFightThePlayersBoardFillsTheLowerViewAndTheEnemysShowsAboveIt) {
    Battle battle;
    // The extremes start at the opposite edges, so the first slot replaces them: 540 for left, 0
    // for right and top.
    float left = kScreen.x, right = 0.f, top = 0.f;
    for (int slot = 0; slot < 15; ++slot) {
        const glm::vec2 own = battle.OnScreen(scenes::SlotPosition(false, slot));
        const glm::vec2 enemy = battle.OnScreen(scenes::SlotPosition(true, slot));
        EXPECT_TRUE(InView(own) && InView(enemy)) << "slot " << slot;
        // Screen y grows upwards, so the larger y is the higher point in the view.
        EXPECT_GT(enemy.y, own.y) << "slot " << slot;
        left = std::min(left, own.x);
        right = std::max(right, own.x);
        top = std::max(top, own.y);
    }
    // Slot centres: the rims reach another slot's half width beyond them.
    EXPECT_GT(right - left, 0.7f * kScreen.x) << "the player's board spans the view";
    // 0.62 of 960 is 595.2 pixels, a limit on the highest slot centre of the player's board.
    EXPECT_LT(top, 0.62f * kScreen.y) << "and keeps to its lower part";
}

// The camera follows a fight of fifteen a side to its end: every living fighter stays in view on
// every frame, the crowd fills the view, and the view glides rather than jumps.
TEST(BattleCamera, InTheFightEveryLivingFighterStaysInViewAndTheCrowdFillsIt) {
    Battle battle(kFullBoard);
    GPMerge& fight = battle.Mode();
    // The loaded level has put up its own enemies, so the full board replaces them after the load.
    // The steps that follow let the new champions settle in before the fight gathers them.
    fight.enemyBoard->DeserializePositioning(kFullBoard);
    battle.headless.Step(2);
    GPExecutor::Instance()->StartGame();
    ASSERT_EQ(fight.allChamps.size(), 30u);
    glm::vec3 last = battle.Camera().GetTransform().Position();
    int frames = 0;
    // The bound of 7200 frames, two minutes at 60 a second, keeps a fight that never ends from
    // hanging the test; the check after the loop then fails.
    for (; frames < 60 * 120 && fight.IsGameStared(); ++frames) {
        battle.headless.Step();
        const glm::vec3 now = battle.Camera().GetTransform().Position();
        // Checked ahead of the skip below, so the opening dolly has to be smooth as well.
        EXPECT_LT(glm::distance(now, last), 0.5f) << "frame " << frames;
        last = now;
        if (frames < 90)  // the first moments dolly in from the boards
            continue;
        // Starting from the largest float and its negative makes the first fighter set both
        // corners. The order matters, since high is built from low.
        glm::vec2 low(std::numeric_limits<float>::max()), high(-low);
        for (const auto& fighter : fight.allChamps) {
            const glm::vec2 feet = battle.OnScreen(fighter->GetTransform().Position());
            // The health bar is measured along with the feet, so the framing has to leave room for
            // the whole fighter and not just its ground point.
            const glm::vec2 bar = battle.OnScreen(fighter->hpBar->GetTransform().Position());
            ASSERT_TRUE(InView(feet) && InView(bar))
                << "frame " << frames << " " << fighter->GetName();
            low = glm::min(low, glm::min(feet, bar));
            high = glm::max(high, glm::max(feet, bar));
        }
        // The last few fighters may stand close together, so the spread is asked for only while at
        // least four remain.
        if (fight.allChamps.size() >= 4) {
            // Each axis is taken as a share of the screen and the larger one counts. A crowd 300
            // pixels wide and 300 high covers 0.56 across and 0.31 up, and passes on its width.
            const glm::vec2 span = (high - low) / kScreen;
            EXPECT_GT(std::max(span.x, span.y), 0.45f) << "frame " << frames;
        }
    }
    EXPECT_FALSE(fight.IsGameStared()) << "the fight ended";
    const glm::vec3 atTheEnd = battle.Camera().GetTransform().Position();
    battle.headless.Step(60);
    // Compared exactly, without a tolerance: after the fight the camera may not drift at all.
    EXPECT_EQ(battle.Camera().GetTransform().Position(), atTheEnd) << "the view holds";
}

// Nobody draws the world: the view stays where the level opened it and the bars stay unturned.
// Drawn again, the very next frame shows the fight framed and the bars facing the view, and from
// there the camera glides as ever.
TEST(BattleCamera, AWorldDrawnAgainShowsTheFightFramedAtOnce) {
    Battle battle(kFullBoard);
    GPMerge& fight = battle.Mode();
    fight.enemyBoard->DeserializePositioning(kFullBoard);
    battle.headless.Step(2);
    battle.world.SetDrawn(false);
    // A reference, so each later read gives the camera's current place, while the position below
    // is a copy to compare with.
    const engine::Transform& eye = battle.Camera().GetTransform();
    const glm::vec3 opened = eye.Position();
    GPExecutor::Instance()->StartGame();
    battle.headless.Step(240);
    // The fight must still be running after these four seconds, or drawing again would show no
    // fight to frame.
    ASSERT_TRUE(fight.IsGameStared());
    EXPECT_EQ(eye.Position(), opened);

    battle.world.SetDrawn(true);
    battle.headless.Step();
    BattleCamera& cameraMan = *battle.Camera().GetSceneObject().GetComponent<BattleCamera>();
    std::vector<glm::vec3> subject;
    cameraMan.Subject(subject);
    // Works out the goal from the camera's own subject, rotation and lens. Matching it within
    // 0.001 after a single frame shows that the camera went there directly instead of gliding.
    const glm::vec3 framed =
        BattleCamera::FramingPosition(subject, eye.Rotation(), battle.Camera().FieldOfView(),
                                      battle.Camera().Aspect(), cameraMan.fightBand);
    EXPECT_LT(glm::distance(eye.Position(), framed), 1e-3f);
    const glm::quat facing = engine::LookRotation(eye.Forward());
    for (const auto& fighter : fight.allChamps) {
        if (fighter->hpBar->GetSceneObject().IsActiveInHierarchy()) {
            // The length of the difference is near zero only when all four components agree. A
            // quaternion and its negative are the same turn but would differ by 2 here, so the
            // sign has to match too.
            EXPECT_LT(glm::length(fighter->hpBar->GetTransform().Rotation() - facing), 1e-4f)
                << fighter->GetName();
        }
    }
    const glm::vec3 before = eye.Position();
    battle.headless.Step();
    EXPECT_LT(glm::distance(eye.Position(), before), 0.5f);
}

// The band lies unevenly around zero on both axes, so a framing that merely centred the points in
// the whole view would fail.
TEST(BattleCamera, AFramingTouchesTheBandOnOneAxisAndCentresTheOther) {
    const glm::quat rotation = engine::LookRotation({0.f, -0.7f, 0.7f});
    const std::vector<glm::vec3> points{{-4.f, 0.f, -2.f}, {4.f, 0.f, 2.f}, {0.f, 2.f, 0.f}};
    const ViewBand band{-0.8f, 0.6f, -0.5f, 0.9f};
    const float fov = 40.f, aspect = 0.5625f;
    const glm::vec3 eye = BattleCamera::FramingPosition(points, rotation, fov, aspect, band);
    // Half the view's height at distance 1: tan 20° is about 0.364. At depth 10 the top edge lies
    // 3.64 above the axis and the side edge 0.5625 times that, about 2.05.
    const float halfHeight = std::tan(glm::radians(fov) * 0.5f);
    glm::vec2 low(std::numeric_limits<float>::max()), high(-low);
    for (const glm::vec3& point : points) {
        // Undoing the rotation gives the point as the camera sees it, with z as the depth ahead.
        // It must be positive before the division below, as a point behind the camera would
        // project mirrored.
        const glm::vec3 local = glm::inverse(rotation) * (point - eye);
        ASSERT_GT(local.z, 0.f);
        const glm::vec2 ndc =
            glm::vec2(local) / (local.z * glm::vec2(halfHeight * aspect, halfHeight));
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    EXPECT_GE(low.x, band.left - 1e-4f);
    EXPECT_LE(high.x, band.right + 1e-4f);
    EXPECT_GE(low.y, band.bottom - 1e-4f);
    EXPECT_LE(high.y, band.top + 1e-4f);
    // An axis counts as touched only when the points reach both of its ends, which means the
    // camera could come no closer.
    const bool touchesAcross =
        std::abs(low.x - band.left) < 1e-3f && std::abs(high.x - band.right) < 1e-3f;
    const bool touchesUp =
        std::abs(low.y - band.bottom) < 1e-3f && std::abs(high.y - band.top) < 1e-3f;
    EXPECT_TRUE(touchesAcross || touchesUp);
    // On the other axis the slack must be equal on both sides: with a bottom of -0.5 and a top of
    // 0.9, points from -0.3 to 0.7 leave 0.2 at each end.
    if (touchesAcross)
        EXPECT_NEAR(low.y - band.bottom, band.top - high.y, 1e-3f);
    else
        EXPECT_NEAR(low.x - band.left, band.right - high.x, 1e-3f);
}

}  // namespace
