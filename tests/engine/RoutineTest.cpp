/*
 * Checks routines, which are coroutines started by a component: where they pause, in which frame
 * they go on and what stops them. StartRoutine() runs the body up to its first wait, and later
 * steps of the headless world resume it. Several tests let routines write marks with frame numbers
 * into a trace and compare it after a counted number of steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

class Host : public Behaviour {};

struct Trace {
    std::vector<std::string> marks;
    std::vector<std::uint64_t> frames;
    // Adds to both lists together, so frames[i] is the frame in which marks[i] was written.
    void Mark(const std::string& mark) {
        marks.push_back(mark);
        frames.push_back(World::Current().GetTime().FrameCount());
    }
};

Routine Waiter(Trace& trace) {
    trace.Mark("start");
    co_await NextFrame{};
    trace.Mark("next");
    co_await WaitSeconds{0.5f};
    trace.Mark("half second");
    co_await EndOfFrame{};
    trace.Mark("end of frame");
}

TEST(Routine, RunsAtOnceToItsFirstWaitThenFollowsItsWaits) {
    // Declared before the world so that it is destroyed after it, since routines still held by the
    // world refer to the trace.
    Trace trace;
    HeadlessWorld headless;
    Host& host = headless.World().CreateObject("host").AddComponent<Host>();
    headless.Step();  // frame 1
    RoutineHandle handle = host.StartRoutine(Waiter(trace));
    EXPECT_EQ(trace.marks, (std::vector<std::string>{"start"}));
    headless.Step(31);  // frames 2..32; 0.5 s after frame 2 is frame 32
    EXPECT_EQ(trace.marks,
              (std::vector<std::string>{"start", "next", "half second", "end of frame"}));
    // The end-of-frame wait begins in frame 32 and is met at the end of that same frame, hence 32
    // twice.
    EXPECT_EQ(trace.frames, (std::vector<std::uint64_t>{1, 2, 32, 32}));
    EXPECT_FALSE(handle.IsRunning());
}

Routine GameAndRealWaits(Trace& trace) {
    co_await WaitSeconds{1.f};
    trace.Mark("game");
}
Routine RealWait(Trace& trace) {
    co_await WaitRealSeconds{1.f};
    trace.Mark("real");
}

TEST(Routine, GameTimeWaitsStopAtTimeScaleZeroRealTimeWaitsDoNot) {
    Trace trace;
    HeadlessWorld headless;
    Host& host = headless.World().CreateObject("host").AddComponent<Host>();
    host.StartRoutine(GameAndRealWaits(trace));
    host.StartRoutine(RealWait(trace));
    headless.World().GetTime().SetTimeScale(0);
    // Two seconds at scale 0 complete the real wait of 1 s but add nothing to the game wait. That
    // one still needs its full second, which the 1.1 s at scale 1 supply.
    headless.StepSeconds(2);
    EXPECT_EQ(trace.marks, (std::vector<std::string>{"real"}));
    headless.World().GetTime().SetTimeScale(1);
    headless.StepSeconds(1.1);
    EXPECT_EQ(trace.marks, (std::vector<std::string>{"real", "game"}));
}

Routine Inner(Trace& trace) {
    trace.Mark("inner start");
    co_await NextFrame{};
    trace.Mark("inner end");
}
Routine Outer(Trace& trace) {
    // Awaiting a routine runs it as part of this one: its first mark is written without a step,
    // and this body goes on in the step in which the inner one ends.
    co_await Inner(trace);
    trace.Mark("outer after inner");
    co_await WaitUntil{[&trace] { return trace.marks.size() > 10; }};
    trace.Mark("never");
}

TEST(Routine, NestedRoutinesRunInlineAndStopWithTheirHost) {
    Trace trace;
    HeadlessWorld headless;
    World& world = headless.World();
    SceneObject& object = world.CreateObject("host");
    Host& host = object.AddComponent<Host>();
    RoutineHandle handle = host.StartRoutine(Outer(trace));
    headless.Step();
    EXPECT_EQ(trace.marks,
              (std::vector<std::string>{"inner start", "inner end", "outer after inner"}));

    host.SetEnabled(false);
    EXPECT_FALSE(handle.IsRunning()) << "a disabled host stops its routines";
    host.SetEnabled(true);
    // Twenty marks satisfy the condition size() > 10, so a routine that was still waiting would
    // now add "never" and make the count 21.
    trace.marks.resize(20);
    headless.Step(2);
    EXPECT_EQ(trace.marks.size(), 20u) << "a stopped routine never resumes";
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST(Routine, DestroyingTheHostStopsItsRoutines) {
    int ticks = 0;
    HeadlessWorld headless;
    SceneObject& object = headless.World().CreateObject("host");
    RoutineHandle handle = object.AddComponent<Host>().StartRoutine(Forever(ticks));
    headless.Step(3);
    // One tick comes from StartRoutine() itself and one from each of the three steps.
    EXPECT_EQ(ticks, 4);
    object.Destroy();
    headless.Step(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(handle.IsRunning());
    // The routine is removed from the world's list, not merely paused.
    EXPECT_EQ(headless.World().Routines().Count(), 0u);
}

Routine Waits(RoutineHandle other, Trace& trace) {
    co_await WaitFor{other};
    trace.Mark("other done");
}

TEST(Routine, WaitForAnotherRoutineEndsWhenItEndsOrIsStopped) {
    int ticks = 0;
    Trace trace;
    HeadlessWorld headless;
    Host& host = headless.World().CreateObject("a").AddComponent<Host>();
    Host& other = headless.World().CreateObject("b").AddComponent<Host>();
    RoutineHandle forever = other.StartRoutine(Forever(ticks));
    host.StartRoutine(Waits(forever, trace));
    headless.Step(5);
    EXPECT_TRUE(trace.marks.empty());
    // Being stopped counts as ending for the waiter, which goes on in the next step.
    other.StopRoutine(forever);
    headless.Step();
    EXPECT_EQ(trace.marks, (std::vector<std::string>{"other done"}));

    // One that ends releases its waiter in the same step.
    Trace chained;
    // The inner routine is started before its waiter. One step ends it and resumes the waiter, so
    // the last two marks carry the same frame.
    RoutineHandle inner = other.StartRoutine(Inner(chained));
    host.StartRoutine(Waits(inner, chained));
    headless.Step();
    EXPECT_EQ(chained.marks, (std::vector<std::string>{"inner start", "inner end", "other done"}));
    EXPECT_EQ(chained.frames[1], chained.frames[2]);
}

// The mark is taken by value because the routine outlives the call: a reference to the caller's
// temporary string would dangle after the first wait.
Routine Sleeps(Trace& trace, float seconds, std::string mark) {
    co_await WaitSeconds{seconds};
    trace.Mark(mark);
}
Routine AtTheEnd(Trace& trace) {
    co_await EndOfFrame{};
    trace.Mark("end of frame");
}
// The flag is taken by reference so that the condition sees later changes; it must therefore
// outlive the routine.
Routine Until(Trace& trace, const bool& flag) {
    co_await WaitUntil{[&flag] { return flag; }};
    trace.Mark("until");
}
Routine Next(Trace& trace) {
    co_await NextFrame{};
    trace.Mark("next");
}

// While only a long wait is left, steps pass it by; routines started then with any other wait
// still go on in their own frame, and the long one in its.
TEST(Routine, ALongWaitHoldsBackNoneStartedAfterIt) {
    Trace trace;
    bool flag = false;
    // With steps of 0.25 s, the wait of 10 s begun at frame 0 ends at frame 40.
    HeadlessWorld headless(0.25);
    Host& host = headless.World().CreateObject("host").AddComponent<Host>();
    host.StartRoutine(Sleeps(trace, 10.f, "long"));
    headless.Step(2);
    host.StartRoutine(Sleeps(trace, 0.5f, "short"));
    host.StartRoutine(Next(trace));
    host.StartRoutine(AtTheEnd(trace));
    host.StartRoutine(Until(trace, flag));
    headless.Step(3);
    flag = true;
    headless.Step(40);
    EXPECT_EQ(trace.marks,
              (std::vector<std::string>{"next", "end of frame", "short", "until", "long"}));
    // Four routines start after frame 2. The next-frame and end-of-frame waits end in frame 3, and
    // 0.5 s is two steps, so frame 4. The flag is set after frame 5 and seen in frame 6.
    EXPECT_EQ(trace.frames, (std::vector<std::uint64_t>{3, 3, 4, 6, 40}));
}

Routine Throws() {
    // The wait makes the exception arise inside a step rather than inside StartRoutine().
    co_await NextFrame{};
    throw std::runtime_error("bad step");
}

TEST(Routine, AFailingRoutineIsLoggedAndStopped) {
    HeadlessWorld headless;
    Host& host = headless.World().CreateObject("host").AddComponent<Host>();
    RoutineHandle handle = host.StartRoutine(Throws());
    // The first step throws; the second shows that the world goes on stepping afterwards.
    headless.Step(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(headless.LogLines().Contains(LogLevel::Error,
                                             "A timed routine failed and was stopped: bad step"));
}

TEST(Routine, AnInactiveHostStartsNothing) {
    int ticks = 0;
    HeadlessWorld headless;
    SceneObject& object = headless.World().CreateObject("host");
    Host& host = object.AddComponent<Host>();
    object.SetActive(false);
    // Calling Forever() only creates the routine. Its body is not entered, so the tick that an
    // active host would cause at once is absent.
    EXPECT_FALSE(host.StartRoutine(Forever(ticks)).IsRunning());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace engine
