/*
 * Starts the routine helpers on a host behaviour and records what their callbacks receive and on
 * which frame they run. Frames advance only through the headless world, so delays can be checked
 * as frame counts at 60 a second. StartRoutine runs a routine up to its first wait straight away,
 * which is why some callbacks are recorded before any step.
 */
#include "game/util/RoutineUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessWorld.h"

namespace {

using Kelm::RoutineUtils;
using testing_support::HeadlessWorld;

class Host : public engine::Behaviour {};

// The recording vectors come before the world so that they outlive it, as callbacks keep
// references to them. The host comes after the world that creates it.
struct Fixture {
    std::vector<float> shares;
    std::vector<int> indices;
    std::vector<std::string> marks;
    std::vector<std::uint64_t> frames;
    HeadlessWorld headless;
    Host& host = headless.World().CreateObject("host").AddComponent<Host>();
    // Adds to both lists together, so frames[i] is the frame on which marks[i] was made.
    void Mark(const std::string& mark) {
        marks.push_back(mark);
        frames.push_back(headless.World().GetTime().FrameCount());
    }
};

TEST(RoutineUtils, LinearActionStartsAtZeroAndEndsAtExactlyOne) {
    Fixture f;
    f.host.StartRoutine(RoutineUtils::LinearAction(0, [&](float t) { f.shares.push_back(t); }));
    // A duration of zero gives a single call with 1, inside StartRoutine, and no call with 0.
    EXPECT_EQ(f.shares, std::vector<float>{1.f});

    f.shares.clear();
    f.host.StartRoutine(RoutineUtils::LinearAction(1, [&](float t) { f.shares.push_back(t); }));
    f.headless.StepSeconds(1.2);
    ASSERT_GE(f.shares.size(), 60u);
    EXPECT_EQ(f.shares.front(), 0.f);
    EXPECT_EQ(f.shares.back(), 1.f);
    EXPECT_TRUE(std::is_sorted(f.shares.begin(), f.shares.end()));
}

TEST(RoutineUtils, IntervalActionCallsEachIndexOnceAndNotAtTheEnd) {
    Fixture f;
    f.headless.Step();
    // Index 4 would fall due at 2.0 seconds, which is the end itself, so it is left out.
    f.host.StartRoutine(RoutineUtils::IntervalAction(0.5f, 2.f, [&](int i) {
        f.indices.push_back(i);
        f.Mark("call");
    }));
    f.headless.StepSeconds(3);
    EXPECT_EQ(f.indices, (std::vector<int>{0, 1, 2, 3}));
    // Calls at about 0, 0.5, 1.0 and 1.5 seconds: thirty frames apart, give or take one.
    for (std::size_t i = 1; i < f.frames.size(); ++i)
        EXPECT_NEAR(static_cast<double>(f.frames[i] - f.frames[i - 1]), 30.0, 1.0);
}

TEST(RoutineUtils, IntervalActionCatchesUpALongFrameOneIndexPerFrame) {
    Fixture f;
    f.headless.Step();
    f.host.StartRoutine(RoutineUtils::IntervalAction(0.1f, 10.f, [&](int i) {
        f.indices.push_back(i);
        f.Mark("call");
    }));
    // The extra time is added to the normal frame: 0.35 + 1/60 is about 0.367 seconds. Three more
    // frames bring the total to about 0.417, just past the 0.4 at which index 4 is due.
    f.headless.Clock().AddToNextFrame(0.35);
    f.headless.Step(4);
    // Frame 2 covers 0.37 s, so indices 1 to 3 fall due at once; they come one a frame, and index
    // 4 is due by frame 5.
    EXPECT_EQ(f.indices, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(f.frames, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
}

TEST(RoutineUtils, ChainRunsLinksInOrderAndDoLeavesOneFrameBeforeTheNext) {
    Fixture f;
    f.headless.Step();
    std::vector<engine::Routine> links;
    links.push_back(RoutineUtils::Do([&] { f.Mark("do"); }));
    links.push_back(RoutineUtils::Do([&] { f.Mark("do again"); }));
    links.push_back(RoutineUtils::DelaySeconds(0.5f, [&] { f.Mark("delayed"); }));
    links.push_back(RoutineUtils::DoNextFrame([&] { f.Mark("end of frame"); }));
    // The links are moved into the chain, so the local vector must not be used after this.
    engine::RoutineHandle chain = f.host.StartRoutine(RoutineUtils::Chain(std::move(links)));
    f.headless.StepSeconds(1);
    EXPECT_EQ(f.marks, (std::vector<std::string>{"do", "do again", "delayed", "end of frame"}));
    EXPECT_EQ(f.frames[1] - f.frames[0], 1u);
    // The half-second delay takes about 30 frames, and the link before it adds the one frame that
    // Do leaves.
    EXPECT_NEAR(static_cast<double>(f.frames[2] - f.frames[1]), 31.0, 1.0);
    EXPECT_FALSE(chain.IsRunning());
}

TEST(RoutineUtils, StoppingTheChainLeavesARunningLinkGoing) {
    Fixture f;
    std::vector<engine::Routine> links;
    links.push_back(RoutineUtils::DelaySeconds(0.2f, [&] { f.Mark("first"); }));
    links.push_back(RoutineUtils::Do([&] { f.Mark("second"); }));
    engine::RoutineHandle chain = f.host.StartRoutine(RoutineUtils::Chain(std::move(links)));
    // One step is much shorter than the first link's 0.2 seconds, so the chain is stopped while
    // that link is still waiting. The link finishes by itself, but nothing is left to start the
    // second.
    f.headless.Step();
    f.host.StopRoutine(chain);
    f.headless.StepSeconds(1);
    EXPECT_EQ(f.marks, std::vector<std::string>{"first"});
}

}  // namespace
