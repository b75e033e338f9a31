/*
 * Steps a world on a fixed clock and checks that the time scale changes game time while real time
 * runs on.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

TEST(Time, FixedClockFramesAddUpAndTheTimeScaleOnlyBendsGameTime) {
    testing_support::HeadlessWorld headless;
    Time& time = headless.World().GetTime();
    headless.Step(60);
    EXPECT_EQ(time.FrameCount(), 60u);
    EXPECT_NEAR(time.RealTime(), 1.0, 1e-9);
    EXPECT_NEAR(time.GameTime(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 1.f / 60.f);

    time.SetTimeScale(0.5f);
    // Comes on top of the usual 1/60 s: 61/60 s unscaled, half of that scaled.
    headless.Clock().AddToNextFrame(1.0);
    headless.Step();
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 1.f + 1.f / 60.f) << "a long frame";
    EXPECT_FLOAT_EQ(time.DeltaTime(), (1.f + 1.f / 60.f) / 2);

    // A negative scale is held at 0, so game time can stop but not run backwards.
    time.SetTimeScale(-3);
    EXPECT_EQ(time.TimeScale(), 0.f);
    headless.Step();
    EXPECT_EQ(time.DeltaTime(), 0.f);
    EXPECT_GT(time.UnscaledDeltaTime(), 0.f);
}

}  // namespace
}  // namespace engine
