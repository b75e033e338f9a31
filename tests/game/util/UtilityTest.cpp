/*
 * Checks the turning helper and the random helpers, both of which depend on the state of the
 * world. Turning scales its speed by the current frame time, and the random helpers draw from the
 * world's Random service, so seeding that service repeats their results.
 */
#include "game/util/Utility.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/Transform.h"
#include "support/HeadlessWorld.h"

namespace {

using Kelm::Utility;

TEST(Utility, LookAtDirectionTurnsStepByStepAndIgnoresAZeroDirection) {
    testing_support::HeadlessWorld headless;
    // Gives the world a frame time before the turning calls, which multiply by it.
    headless.Step();
    engine::Transform& trans = headless.World().CreateObject("champion").GetTransform();
    const glm::quat start = trans.Rotation();
    Utility::LookAtDirection(trans, glm::vec3(0.f), 10.f);
    EXPECT_EQ(trans.Rotation(), start);

    const glm::vec3 right(1, 0, 0);
    Utility::LookAtDirection(trans, right, 6.f);  // weight 0.1 at 60 frames a second
    const float firstStep = glm::angle(glm::inverse(start) * trans.Rotation());
    EXPECT_GT(firstStep, 0.f);
    EXPECT_LT(firstStep, glm::radians(90.f) * 0.2f);
    // No frames are stepped here; each call covers another tenth of the remaining angle, so after
    // 200 calls almost nothing is left.
    for (int i = 0; i < 200; ++i)
        Utility::LookAtDirection(trans, right, 6.f);
    EXPECT_NEAR(glm::dot(trans.Forward(), right), 1.f, 1e-4f);

    Utility::LookAtDirection(trans, -right, 1000.f);  // the weight is clamped to 1
    EXPECT_NEAR(glm::dot(trans.Forward(), -right), 1.f, 1e-4f);
}

TEST(Utility, RandomHelpersFollowTheWorldSeed) {
    testing_support::HeadlessWorld headless;
    headless.World().GetService<engine::Random>().Seed(3);
    const std::vector<int> items{4, 5, 6};
    std::vector<int> first;
    // Adding 10 records both draws in one number: 4 to 6 for a miss, 14 to 16 for a hit.
    for (int i = 0; i < 20; ++i)
        first.push_back(Utility::RandItem(items) + (Utility::RandWithRate(0.5f) ? 10 : 0));
    headless.World().GetService<engine::Random>().Seed(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Utility::RandItem(items) + (Utility::RandWithRate(0.5f) ? 10 : 0), first[i]);
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(Utility::RandWithRate(0.f));
    EXPECT_GT(Utility::GetUTCTime(), 1'700'000'000);
}

}  // namespace
