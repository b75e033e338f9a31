/*
 * Runs the tweened motions on a transform in a headless world, stepping past their duration and
 * checking the path as well as the end point. Each motion is started by one call and then advances
 * as frames are stepped. The loops run a few frames longer than the motion needs, so the final
 * checks see a finished tween.
 */
#include "game/util/AdvancedMotion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Transform.h"
#include "support/HeadlessWorld.h"

namespace {

using Kelm::AdvancedMotion;

TEST(AdvancedMotion, AParabolaHopPeaksAboveTheHigherEndAndLandsOnTheDestination) {
    testing_support::HeadlessWorld headless;
    engine::Transform& champion = headless.World().CreateObject("champion").GetTransform();
    champion.SetPosition({0, 1, 0});
    const glm::vec3 destination(4, 0, 2);
    engine::Tween z = AdvancedMotion::DoParabolaMotion(champion, destination, 2.f, 1.f);
    float peak = 0;
    glm::vec3 halfway{0};
    for (int frame = 1; frame <= 70; ++frame) {
        headless.Step();
        peak = std::max(peak, champion.Position().y);
        // Frame 30 is half of the one-second hop, so x should be 2 of 4. The tolerance of 0.1
        // allows for one frame of travel, about 0.07.
        if (frame == 30)
            halfway = champion.Position();
    }
    EXPECT_NEAR(peak, 3.f, 1e-3f) << "max(1, 0) + 2";
    EXPECT_NEAR(halfway.x, 2.f, 0.1f) << "x and z move linearly";
    EXPECT_NEAR(glm::distance(champion.Position(), destination), 0.f, 1e-4f);
    EXPECT_FALSE(z.IsActive());
}

TEST(AdvancedMotion, HopOnTheSpotAndBreathReturnToWhereTheyStarted) {
    testing_support::HeadlessWorld headless;
    engine::Transform& trans = headless.World().CreateObject("button").GetTransform();
    trans.SetPosition({1, 0.5f, 1});
    // The two motions can overlap because the hop changes position and the breath changes scale.
    // Both last 30 frames.
    AdvancedMotion::DoParabolaYMotion(trans, 1.f, 0.5f);
    engine::Tween swell = AdvancedMotion::DoBreath(trans, glm::vec3(1.2f), 0.5f);
    float tallest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        headless.Step();
        tallest = std::max(tallest, trans.LocalScale().x);
    }
    EXPECT_NEAR(tallest, 1.2f, 1e-3f);
    EXPECT_NEAR(glm::distance(trans.Position(), glm::vec3(1, 0.5f, 1)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(trans.LocalScale(), glm::vec3(1)), 0.f, 1e-4f);
    EXPECT_FALSE(swell.IsActive());
}

TEST(AdvancedMotion, AnArcMovesAcrossFastAndDownSlowFirst) {
    testing_support::HeadlessWorld headless;
    engine::Transform& bolt = headless.World().CreateObject("bolt").GetTransform();
    bolt.SetPosition({0, 2, 0});
    AdvancedMotion::DoArcMotion(bolt, {2, 0, 0}, 1.f);
    // A quarter of the time has passed. Quad-out gives 1 - 0.75² = 0.4375 of the way, so x is
    // about 0.875; quad-in gives 0.25² = 0.0625 of the drop, so y is about 1.875.
    headless.Step(15);
    EXPECT_GT(bolt.Position().x, 0.5f) << "quad-out across: past a quarter of the way";
    EXPECT_GT(bolt.Position().y, 1.5f) << "quad-in down: less than a quarter of the drop";
    headless.Step(50);
    EXPECT_NEAR(glm::distance(bolt.Position(), glm::vec3(2, 0, 0)), 0.f, 1e-4f);
}

}  // namespace
