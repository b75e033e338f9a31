/*
 * Checks small components that hold an object's position or rotation against a moving target,
 * parent or camera, and two that change frame rate and sleep settings. The usual pattern is to
 * place an object, add the component, disturb what it depends on, step one frame and compare the
 * world pose. The starting pose matters, because the follow and fix components take their
 * reference from it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/Camera.h"
#include "game/util/Billboard.h"
#include "game/util/FixPosition.h"
#include "game/util/FixRotation.h"
#include "game/util/MoveWith.h"
#include "game/util/NeverSleep.h"
#include "game/util/TargetFPS.h"
#include "support/HeadlessWorld.h"

namespace {

using testing_support::HeadlessWorld;

// Compares by distance, so the tolerance covers the whole vector and absorbs rounding from the
// rotations. A failure is reported at this helper, not at its caller, so the actual coordinates
// are printed to help.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.f, 1e-4f)
        << actual.x << "," << actual.y << "," << actual.z;
}

TEST(SmallBehaviours, MoveWithKeepsItsFirstOffsetWhileTheTargetMovesAndTurns) {
    HeadlessWorld headless;
    engine::World& world = headless.World();
    engine::SceneObject& target = world.CreateObject("target");
    engine::SceneObject& follower = world.CreateObject("follower");
    follower.GetTransform().SetPosition({1, 2, 3});
    {
        // The target is assigned inside the scope and moved only after it closes, so the
        // remembered offset is the initial (1, 2, 3).
        engine::World::ConstructionScope scope(world);
        follower.AddComponent<MoveWith>().SetTarget(target);
    }
    target.GetTransform().SetPosition({10, 0, 0});
    target.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    headless.Step();
    // The offset is added without being turned: (10, 0, 0) + (1, 2, 3). Rotating it with the
    // target by 90 degrees would give (13, 2, -1) instead.
    ExpectNear(follower.GetTransform().Position(), {11, 2, 3});
}

TEST(SmallBehaviours, FixedPositionAndRotationHoldAgainstAMovingParent) {
    HeadlessWorld headless;
    engine::World& world = headless.World();
    engine::SceneObject& parent = world.CreateObject("parent");
    engine::SceneObject& label = world.CreateObject("label", parent);
    // Placed before the fix components are added, since this is the pose they must hold.
    label.GetTransform().SetPosition({0, 1, 0});
    label.AddComponent<FixRotation>();
    FixPosition& fix = label.AddComponent<FixPosition>();
    parent.GetTransform().SetPosition({5, 0, 0});
    parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(45.f), glm::vec3(0, 0, 1)));
    headless.Step();
    ExpectNear(label.GetTransform().Position(), {0, 1, 0});
    ExpectNear(label.GetTransform().Forward(), {0, 0, 1});

    // Moves the label at once, without a step, and replaces the position that it holds from then
    // on.
    fix.ChangeFixedPosition({2, 2, 2});
    ExpectNear(label.GetTransform().Position(), {2, 2, 2});
    parent.GetTransform().SetPosition({-5, 0, 0});
    headless.Step();
    ExpectNear(label.GetTransform().Position(), {2, 2, 2});
}

// Also when it rides on a champion that turns every frame and nothing else looks at it in
// between, as a health bar does.
TEST(SmallBehaviours, BillboardFacesTheWayTheMainCameraLooksAlsoUnderATurningParent) {
    HeadlessWorld headless;
    engine::World& world = headless.World();
    engine::SceneObject& camera = world.CreateObject("camera");
    camera.AddComponent<engine::Camera>().SetMain(true);
    camera.GetTransform().SetRotation(engine::LookRotation({0, -1, 1}));
    engine::SceneObject& bar = world.CreateObject("health bar");
    bar.AddComponent<Billboard>();
    headless.Step();
    // The bar takes the camera's own forward direction rather than turning towards the camera's
    // position, so where the two stand has no effect.
    ExpectNear(bar.GetTransform().Forward(), glm::normalize(glm::vec3(0, -1, 1)));

    engine::SceneObject& champion = world.CreateObject("champion");
    bar.SetParent(&champion);
    for (int frame = 1; frame <= 5; ++frame) {
        // Sets the parent's angle outright, 30 degrees further each frame up to 150. The bar has
        // to undo a new parent rotation in each step, so a correction made only once would drift
        // away.
        champion.GetTransform().SetRotation(
            glm::angleAxis(glm::radians(30.f * frame), glm::vec3(0, 1, 0)));
        headless.Step();
    }
    ExpectNear(bar.GetTransform().Forward(), glm::normalize(glm::vec3(0, -1, 1)));
}

TEST(SmallBehaviours, FrameRateAndSleepSettingsAreApplied) {
    HeadlessWorld headless;
    engine::World& world = headless.World();
    world.CreateObject("settings").AddComponent<TargetFPS>(30);
    // The frame rate applies as soon as the component is added, whereas the sleep setting below
    // changes only after the first step.
    EXPECT_EQ(world.GetTime().TargetFrameRate(), 30);
    world.CreateObject("awake").AddComponent<NeverSleep>();
    EXPECT_EQ(world.GetTime().SleepSetting(), engine::ScreenSleep::System);
    headless.Step();
    EXPECT_EQ(world.GetTime().SleepSetting(), engine::ScreenSleep::Never);
}

}  // namespace
