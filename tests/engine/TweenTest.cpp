/*
 * Pins down how tweens and sequences keep time, finish, get killed and die, by stepping a headless
 * world frame by frame and comparing animated values, log lines and journals of callbacks. Many
 * tests share a fixture on 0.1 s frames: they make tweens, step, then read what those tweens
 * wrote. A tween's first update counts no elapsed time, so tests often call Step() once to start
 * the clock and then StepSeconds() for the time they mean. Journal entries have the form
 * name@frame, which fixes both order and frame. Handles are also used after a kill, after their
 * target's end and after their world's, where calls must do nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;
using Journal = std::vector<std::string>;

// --- Eases ---

TEST(Ease, EveryCurveRunsFromZeroToOneThroughItsMidpoint) {
    struct Case {
        Ease ease;
        // Expected value at half time: QuadIn gives 0.5 * 0.5 = 0.25, QuadOut mirrors it as 1 -
        // 0.25 = 0.75, and CubicIn gives 0.5 * 0.5 * 0.5 = 0.125.
        float middle;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::QuadIn, 0.25f},
        {Ease::QuadOut, 0.75f},
        {Ease::CubicIn, 0.125f},
        {Ease::SineIn, 1.f - std::sqrt(0.5f)},
        {Ease::SineOut, std::sqrt(0.5f)},
        {Ease::SineInOut, 0.5f},
        {Ease::BackOut, 1.0877f},  // already past the end at half time
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.ease));
        // The ends are compared exactly, because later tests expect a finished tween to equal its
        // end value with no rounding left over.
        EXPECT_EQ(Evaluate(each.ease, 0.f), 0.f);
        EXPECT_EQ(Evaluate(each.ease, 1.f), 1.f);
        EXPECT_NEAR(Evaluate(each.ease, 0.5f), each.middle, 1e-4f);
        // Outside [0, 1] the curves are undefined; they must clamp, not extrapolate.
        EXPECT_EQ(Evaluate(each.ease, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(each.ease, 1.5f), 1.f);
        // NaN fails every ordered comparison, so a clamp can let it through depending on how its
        // tests are written; the curves must answer 0 for it.
        EXPECT_EQ(Evaluate(each.ease, std::nanf("")), 0.f);
    }
}

TEST(Ease, BackOutOvershootsTheEndAndSettlesBackFromAbove) {
    float highest = 0.f;
    // Takes 101 samples in steps of 0.01, both ends included, close enough together to catch the
    // peak between the two bounds below.
    for (int i = 0; i <= 100; ++i)
        highest = std::max(highest, Evaluate(Ease::BackOut, i / 100.f));
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(highest, 1.15f);
    // Late in the curve the value is still above 1, so the last stretch comes down onto the end
    // instead of climbing to it.
    EXPECT_GT(Evaluate(Ease::BackOut, 0.95f), 1.f);
}

TEST(Ease, AllButBackOutNeverStepBackwards) {
    for (Ease ease : {Ease::Linear, Ease::QuadIn, Ease::QuadOut, Ease::CubicIn, Ease::SineIn,
                      Ease::SineOut, Ease::SineInOut}) {
        SCOPED_TRACE(static_cast<int>(ease));
        // Starts at 1 so that each sample has a left neighbour, which is 0 for the first; equal
        // neighbours pass, since only a drop is wrong.
        for (int i = 1; i <= 100; ++i)
            EXPECT_GE(Evaluate(ease, i / 100.f), Evaluate(ease, (i - 1) / 100.f));
    }
}

// --- Tweens ---

// A behaviour whose steps the test fills in.
class Hooks : public Behaviour {
public:
    // Either hook may stay empty. Calling an empty std::function throws, so the overrides test it
    // first.
    std::function<void()> onFrame;
    std::function<void()> onLateFrame;
    // Gives a tween something to write that lives inside the component and dies with it.
    float value = 0.f;

protected:
    void OnFrame() override {
        if (onFrame)
            onFrame();
    }
    void OnLateFrame() override {
        if (onLateFrame)
            onLateFrame();
    }
};

// A world on 0.1 s frames, its tweens, and a float to animate.
class TweenTest : public ::testing::Test {
protected:
    // Starts a linear tween, so the value follows elapsed time in proportion and expected numbers
    // can be worked out by hand. The getter and setter hold `value` by reference, so it must stay
    // alive for as long as the tween may still be updated.
    Tween FloatTween(float& value, float end, float duration) {
        return tweens
            .FloatTo([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Makes a callback that adds an entry such as `first@6`. The frame is read when the callback
    // runs, not when it is made. The text is copied but the journal is referred to, so the journal
    // must live as long as the callback can run.
    std::function<void()> Note(Journal& journal, std::string what) {
        return [this, &journal, what] {
            journal.push_back(what + "@" + std::to_string(world.GetTime().FrameCount()));
        };
    }

    // The order of these members matters: each reference is bound through the member before it.
    HeadlessWorld headless{0.1};
    World& world = headless.World();
    Tweens& tweens = world.GetService<Tweens>();
};

TEST_F(TweenTest, RealTimeTweenPlaysWhileTheGameIsPausedAndGameTimeTweenWaits) {
    float real = 0.f;
    float game = 0.f;
    int realCompleted = 0;
    FloatTween(real, 1.f, 1.f).SetUpdateInRealTime().OnComplete([&] { ++realCompleted; });
    FloatTween(game, 1.f, 1.f);
    // Set before the first step, so the game-time tween gains nothing in the paused frames while
    // the other counts real seconds.
    world.GetTime().SetTimeScale(0.f);

    // The first update only starts the clocks, so the 0.5 s that follow are exactly half of the
    // tween.
    headless.Step();
    headless.StepSeconds(0.5);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    EXPECT_EQ(game, 0.f);

    headless.StepSeconds(0.5);
    EXPECT_EQ(real, 1.f);
    EXPECT_EQ(realCompleted, 1);
    EXPECT_EQ(game, 0.f);

    // At double speed 0.2 real seconds are 0.4 game seconds, which is 0.4 of the one-second tween.
    world.GetTime().SetTimeScale(2.f);
    headless.StepSeconds(0.2);
    EXPECT_NEAR(game, 0.4f, 1e-4f);
}

// Frame 1 makes the tween and counts as elapsed time 0. After 30 more frames it is at 30/60 s, so
// 50. After frame 60 it is at 59/60 s and still playing, and frame 61 brings it to 60/60 s and
// completes it.
TEST(TweenTiming, TweenMadeInOnFrameStartsThatFrameAndEndsExactlyOneDurationLater) {
    std::vector<float> late;  // the value each OnLateFrame saw
    // 0 can stand for not completed, since the first stepped frame is already number 1.
    std::uint64_t completedFrame = 0;
    int updates = 0;
    float value = 0.f;
    // Declared after the locals its callbacks refer to, so it is torn down before them.
    HeadlessWorld headless;  // 60 frames a second
    World& world = headless.World();
    Hooks& hooks = world.CreateObject("counter").AddComponent<Hooks>();
    hooks.onFrame = [&] {
        // The hook runs again in later frames, so without this test each of them would start one
        // more tween on the same value.
        if (world.GetTime().FrameCount() != 1)
            return;
        world.GetService<Tweens>()
            .FloatTo([&] { return value; }, [&](float v) { value = v; }, 100.f, 1.f)
            .SetEase(Ease::Linear)
            .OnUpdate([&] { ++updates; })
            .OnComplete([&] { completedFrame = world.GetTime().FrameCount(); });
    };
    hooks.onLateFrame = [&] { late.push_back(value); };

    headless.Step();
    EXPECT_EQ(updates, 1);  // first update in the frame it was made, before OnLateFrame
    headless.Step(30);
    EXPECT_NEAR(late.back(), 50.f, 1e-3f);
    headless.Step(29);
    EXPECT_EQ(completedFrame, 0u);
    headless.Step();
    EXPECT_EQ(completedFrame, 61u);
    EXPECT_EQ(late.back(), 100.f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayIsOver) {
    float value = 0.f;
    FloatTween(value, 10.f, 1.f).SetDelay(0.5f);
    headless.Step();
    headless.StepSeconds(0.3);
    value = 4.f;  // something else moved it while the tween waited
    headless.StepSeconds(0.2);
    // The delay has just run out and the tween itself has played for no time yet, so the value
    // equals the start it read, 4.
    EXPECT_EQ(value, 4.f);
    // Half way from 4 to 10 is 7; a start read when the tween was made would give 5 instead.
    headless.StepSeconds(0.5);
    EXPECT_NEAR(value, 7.f, 1e-4f);
}

TEST_F(TweenTest, KillSkipsTheCompletionAndKillCompletingJumpsToTheEndAndRunsIt) {
    float skipped = 0.f;
    float completed = 0.f;
    int skippedDone = 0;
    int completedDone = 0;
    Tween skip = FloatTween(skipped, 10.f, 1.f).OnComplete([&] { ++skippedDone; });
    Tween finish = FloatTween(completed, 10.f, 1.f).OnComplete([&] { ++completedDone; });
    headless.Step();
    headless.StepSeconds(0.5);

    // Both tweens are half way, at 5, when they are killed.
    skip.Kill();
    finish.Kill(true);
    EXPECT_FALSE(skip.IsActive());
    EXPECT_FALSE(finish.IsActive());
    EXPECT_NEAR(skipped, 5.f, 1e-4f);
    EXPECT_EQ(completed, 10.f);
    EXPECT_EQ(completedDone, 1);

    // -1 lies outside the 0 to 10 range of both tweens, so a late write, from the second
    // Kill(true) or from the frames after it, would show.
    skipped = completed = -1.f;
    finish.Kill(true);
    headless.StepSeconds(1.0);
    EXPECT_EQ(skipped, -1.f);
    EXPECT_EQ(completed, -1.f);
    EXPECT_EQ(skippedDone, 0);
    EXPECT_EQ(completedDone, 1);
}

TEST_F(TweenTest, KillCompletingBeforeTheFirstUpdateStillLandsOnTheEnd) {
    float value = 3.f;
    Tween tween = FloatTween(value, 10.f, 1.f).SetLoops(2, LoopType::Yoyo);
    // No frame has run, so the kill itself has to read the start value, 3, before it can work out
    // where the last round ends: from 3 up to 10 and back to 3.
    tween.Kill(true);
    EXPECT_EQ(value, 3.f);  // an even yoyo ends where it started
    Tween once = FloatTween(value, 10.f, 1.f);
    once.Kill(true);
    EXPECT_EQ(value, 10.f);
}

TEST_F(TweenTest, ATweenMayKillItselfFromItsOwnCallbacks) {
    // Each callback holds its own tween's handle; the sanitizer build also proves the handle
    // does not keep the tween alive in a cycle.
    struct Case {
        const char* name;
        bool completeFromUpdate;
        int expectedCompletions;
        // The fourth update falls on frame 4 with 0.3 s elapsed, so the value is 3 when the tween
        // kills itself; a completing kill then moves it on to 10.
        float expectedValue;
    };
    const Case cases[] = {
        {"kill from update", false, 0, 3.f},
        {"kill completing from update", true, 1, 10.f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        float value = 0.f;
        int updates = 0;
        int completions = 0;
        Tween tween = FloatTween(value, 10.f, 1.f);
        // The tween is stored in a variable first, so that its own callbacks can capture a copy of
        // the handle.
        tween
            .OnUpdate([tween, &updates, complete = each.completeFromUpdate]() {
                if (++updates == 4)
                    tween.Kill(complete);
            })
            .OnComplete([tween, &completions] {
                ++completions;
                // Killing a tween that is already completing must not run this callback again; the
                // expected count of 1 would catch that.
                tween.Kill(true);
            });
        headless.StepSeconds(2.0);
        EXPECT_EQ(completions, each.expectedCompletions);
        EXPECT_NEAR(value, each.expectedValue, 1e-4f);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, TweenBoundToADestroyedObjectStopsWithoutTouchingIt) {
    int completions = 0;
    int writes = 0;
    SceneObject& champion = world.CreateObject("champion");
    Hooks& flash = champion.AddComponent<Hooks>();
    Tween move = tweens.MoveTo(champion.GetTransform(), {10.f, 0.f, 0.f}, 1.f).OnComplete([&] {
        ++completions;
    });
    // The lambdas do not tell the tween which object they touch, so SetTarget names it. The MoveTo
    // tween above is expected to stop with its transform without being told.
    Tween glow = tweens
                     .FloatTo([&flash] { return flash.value; },
                              [&flash, &writes](float v) {
                                  flash.value = v;
                                  ++writes;
                              },
                              1.f, 1.f)
                     .SetTarget(flash)
                     .OnComplete([&] { ++completions; });
    headless.StepSeconds(0.3);
    // Both tweens must have moved something by now, or the later checks for no further writes
    // would prove nothing.
    ASSERT_GT(writes, 0);
    ASSERT_GT(champion.GetTransform().Position().x, 0.f);

    const int writesBefore = writes;
    champion.Destroy();
    headless.Step();  // still there during this frame, but waiting to go: hands off
    EXPECT_EQ(writes, writesBefore);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(glow.IsActive());

    // Deleted now; any further touch would be a use after free.
    move.Kill(true);
    glow.Kill(true);
    headless.StepSeconds(1.0);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, SequencePlaysTweensCallbacksAndIntervalsInOrder) {
    Journal journal;
    float value = 0.f;
    float other = 0.f;
    Tween first = FloatTween(value, 1.f, 0.5f).OnComplete(Note(journal, "first"));
    Tween second = FloatTween(value, 2.f, 0.5f).OnComplete(Note(journal, "second"));
    // Joined to `second`, so it starts with it at 0.8 s and, being shorter, adds nothing to the
    // total length.
    Tween joined = FloatTween(other, 1.f, 0.2f).OnComplete(Note(journal, "joined"));
    Sequence sequence = tweens.CreateSequence()
                            .Append(first)
                            .AppendCallback(Note(journal, "callback"))
                            .AppendInterval(0.3f)
                            .Append(second)
                            .Join(joined)
                            .AppendCallback(Note(journal, "last"))
                            .OnComplete(Note(journal, "sequence"));
    // The sum is 0.5 + 0.3 + 0.5: callbacks take no time, and the joined 0.2 s run alongside the
    // second tween.
    EXPECT_NEAR(sequence.Duration(), 1.3f, 1e-6f);

    // The sequence's clock starts at frame 1, so sequence time t is frame 1 + t / 0.1.
    headless.Step(8);
    EXPECT_EQ(value, 1.f);  // resting through the interval
    EXPECT_EQ(other, 0.f);
    headless.Step(3);
    // Frame 11 is 0.2 s into the second tween, which started from 1, not from the 0 it saw
    // when it was made.
    EXPECT_NEAR(value, 1.4f, 1e-4f);
    headless.Step(5);
    EXPECT_EQ(value, 2.f);
    // Time 0.5 is frame 6, 0.8 + 0.2 is frame 11 and 1.3 is frame 14. Entries sharing a frame must
    // also keep the order of the sequence, with its own completion last.
    EXPECT_EQ(journal, (Journal{"first@6", "callback@6", "joined@11", "second@14", "last@14",
                                "sequence@14"}));
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, KillingASequenceCompletingPlaysTheRestAtOnceAndPlainKillStopsIt) {
    Journal journal;
    float completedValue = 0.f;
    float stoppedValue = 0.f;
    Sequence completed = tweens.CreateSequence()
                             .Append(FloatTween(completedValue, 1.f, 1.f))
                             .AppendCallback(Note(journal, "completed:callback"))
                             .Append(FloatTween(completedValue, 5.f, 1.f))
                             .OnComplete(Note(journal, "completed:done"));
    // The handle is kept to check that stopping the sequence ends its member too.
    Tween stoppedMember = FloatTween(stoppedValue, 1.f, 1.f);
    Sequence stopped = tweens.CreateSequence()
                           .Append(stoppedMember)
                           .AppendCallback(Note(journal, "stopped:callback"))
                           .OnComplete(Note(journal, "stopped:done"));
    headless.Step();
    headless.StepSeconds(0.3);

    // This is frame 4, 0.3 s in. The rest runs inside this call: the first tween goes to 1, the
    // callback runs, the second tween goes to 5 and the sequence completes, which is why both
    // entries carry @4.
    completed.Kill(true);
    stopped.Kill();
    EXPECT_EQ(completedValue, 5.f);
    EXPECT_NEAR(stoppedValue, 0.3f, 1e-4f);
    EXPECT_FALSE(stoppedMember.IsActive());
    headless.StepSeconds(2.0);
    EXPECT_NEAR(stoppedValue, 0.3f, 1e-4f);
    EXPECT_EQ(journal, (Journal{"completed:callback@4", "completed:done@4"}));
}

TEST_F(TweenTest, SequencePlaysOnItsOwnClockWhateverItsMembersSay) {
    float inRealSequence = 0.f;
    float inGameSequence = 0.f;
    // Here the sequence is set to real time and its member is not. On the next line the member
    // asks for real time, inside Append, and the game time of its sequence wins.
    tweens.CreateSequence().Append(FloatTween(inRealSequence, 1.f, 1.f)).SetUpdateInRealTime();
    tweens.CreateSequence().Append(FloatTween(inGameSequence, 1.f, 1.f).SetUpdateInRealTime());
    world.GetTime().SetTimeScale(0.f);
    headless.Step();
    headless.StepSeconds(0.5);
    EXPECT_NEAR(inRealSequence, 0.5f, 1e-4f);
    EXPECT_EQ(inGameSequence, 0.f);
}

TEST_F(TweenTest, DelayedCallWaitsGameOrRealSecondsAndKillDecidesWhetherItRuns) {
    Journal journal;
    tweens.DelayedCall(2.f, Note(journal, "real")).SetUpdateInRealTime();
    tweens.DelayedCall(2.f, Note(journal, "game"));
    Tween now = tweens.DelayedCall(2.f, Note(journal, "completed"));
    Tween never = tweens.DelayedCall(2.f, Note(journal, "killed"));
    world.GetTime().SetTimeScale(0.f);
    headless.Step();

    // With the wait not over, a completing kill runs the call at once, in frame 1, and a plain
    // kill drops it.
    now.Kill(true);
    never.Kill();
    // Ends at frame 20, 1.9 real seconds after the clock started and one frame short of the two
    // seconds.
    headless.StepSeconds(1.9);
    EXPECT_EQ(journal, (Journal{"completed@1"}));
    headless.StepSeconds(0.1);
    EXPECT_EQ(journal, (Journal{"completed@1", "real@21"}));
    // Game time has stood still so far, so the game-time call still has its full 2 s to wait: 20
    // frames, from frame 21 to 41.
    world.GetTime().SetTimeScale(1.f);
    headless.StepSeconds(2.0);
    EXPECT_EQ(journal, (Journal{"completed@1", "real@21", "game@41"}));
}

TEST(TweenWaits, AWaitingDelayedCallHearsWhatChangesWhileItWaits) {
    struct Case {
        const char* what;
        // Makes the call and does to it what the case does before the given frame is stepped.
        std::function<std::function<void(int frame)>(World&, Journal&)> make;
        Journal expected;
    };
    // Notes what happened with the frame it happened in.
    const auto note = [](World& world, Journal& journal, std::string what) {
        return [&world, &journal, what] {
            journal.push_back(what + "@" + std::to_string(world.GetTime().FrameCount()));
        };
    };
    const std::vector<Case> cases = {
        {"more rounds asked for",
         [&](World& world, Journal& journal) {
             Tween call =
                 world.GetService<Tweens>().DelayedCall(0.5f, note(world, journal, "call"));
             // `call` is a copy of the handle, and mutable lets the script use setters on that
             // copy. The call was due in frame 6; three rounds of 0.5 s move it to 1.5 s, which is
             // frame 16. It runs once at the end, not once per round.
             return [call](int frame) mutable {
                 if (frame == 4)
                     call.SetLoops(3);
             };
         },
         {"call@16"}},
        {"fewer rounds, the end already passed",
         [&](World& world, Journal& journal) {
             Tween call = world.GetService<Tweens>()
                              .DelayedCall(0.5f, note(world, journal, "call"))
                              .SetLoops(3);
             // Three rounds would end in frame 16. By frame 9, 0.8 s have passed, more than the
             // single round of 0.5 s now asked for, so the call runs in that very frame.
             return [call](int frame) mutable {
                 if (frame == 9)
                     call.SetLoops(1);
             };
         },
         {"call@9"}},
        {"told of updates from then on",
         [&](World& world, Journal& journal) {
             Tween call =
                 world.GetService<Tweens>().DelayedCall(0.6f, note(world, journal, "call"));
             // 0.6 s is frame 7. Updates are heard from the frame stepped next, 4, and in the last
             // frame the update comes before the call.
             return [&, call](int frame) mutable {
                 if (frame == 4)
                     call.OnUpdate(note(world, journal, "update"));
             };
         },
         {"update@4", "update@5", "update@6", "update@7", "call@7"}},
        {"its target destroyed",
         [&](World& world, Journal& journal) {
             SceneObject& target = world.CreateObject("target");
             Tweens& tweens = world.GetService<Tweens>();
             tweens.DelayedCall(0.5f, note(world, journal, "call")).SetTarget(target);
             // `target` is used in frame 3 only, as the object may be gone once that frame is
             // over. A playing count of zero before frame 4 is stepped shows that the waiting call
             // went with it.
             return [&tweens, &target, &journal](int frame) {
                 if (frame == 3)
                     target.Destroy();
                 if (frame == 4 && tweens.PlayingCount() == 0)
                     journal.push_back("gone in frame 3");
             };
         },
         {"gone in frame 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own world, so its frames count from 1.
        HeadlessWorld headless(0.1);
        Journal journal;
        const std::function<void(int)> script = c.make(headless.World(), journal);
        // Twenty frames run past the latest expected entry, frame 16, so an unwanted extra call
        // soon after it would be seen too.
        for (int frame = 1; frame <= 20; ++frame) {
            script(frame);
            headless.Step();
        }
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(TweenTest, ChampionHopsInAParabolaWhileMovingStraightAcross) {
    SceneObject& champion = world.CreateObject("champion");
    Transform& transform = champion.GetTransform();
    // Each move tween here writes one axis, so several can share a transform without undoing each
    // other's work.
    tweens.MoveXTo(transform, 4.f, 0.4f).SetEase(Ease::Linear);
    tweens.MoveZTo(transform, 2.f, 0.4f).SetEase(Ease::Linear);
    // QuadOut slows towards the top and QuadIn starts down slowly, so together they make a
    // parabola. The second tween starts from the height reached, 1, not from the 0 at which it was
    // made.
    tweens.CreateSequence()
        .Append(tweens.MoveYTo(transform, 1.f, 0.2f).SetEase(Ease::QuadOut))
        .Append(tweens.MoveYTo(transform, 0.f, 0.2f).SetEase(Ease::QuadIn));
    // At 0.1 s, x and z are a quarter of the way, 1 and 0.5, while the rise is at its half, where
    // QuadOut gives 0.75.
    headless.Step(2);
    EXPECT_NEAR(transform.Position().x, 1.f, 1e-4f);
    EXPECT_NEAR(transform.Position().y, 0.75f, 1e-4f);
    EXPECT_NEAR(transform.Position().z, 0.5f, 1e-4f);
    headless.Step();
    EXPECT_NEAR(transform.Position().y, 1.f, 1e-4f);
    headless.Step();
    EXPECT_NEAR(transform.Position().y, 0.75f, 1e-4f);  // coming down slowly at first
    headless.Step();
    EXPECT_EQ(transform.Position(), glm::vec3(4.f, 0.f, 2.f));
}

TEST_F(TweenTest, PopUpScalesInPastFullSizeAndLandsOnIt) {
    Transform& popup = world.CreateObject("popup").GetTransform();
    popup.SetLocalScale(glm::vec3(0.f));
    tweens.ScaleTo(popup, glm::vec3(1.f), 1.f).SetEase(Ease::BackOut);
    headless.Step();
    float largest = 0.f;
    // The step before started the clock, so these ten frames cover the full second. Half time
    // alone already reaches about 1.088, beyond the 1.05 asked for.
    for (int frame = 0; frame < 10; ++frame) {
        headless.Step();
        largest = std::max(largest, popup.LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_EQ(popup.LocalScale(), glm::vec3(1.f));
}

TEST_F(TweenTest, RotateToTurnsAtAnEvenRateAlongTheShortestArc) {
    struct Case {
        float targetDegrees;
        float quarterDegrees;  // the heading a quarter of the way through
    };
    const Case cases[] = {{90.f, 22.5f}, {270.f, -22.5f}};  // 270 is reached by turning -90
    for (const Case& each : cases) {
        SCOPED_TRACE(each.targetDegrees);
        Transform& turret = world.CreateObject("turret").GetTransform();
        tweens
            .RotateTo(turret,
                      glm::angleAxis(glm::radians(each.targetDegrees), glm::vec3(0.f, 1.f, 0.f)),
                      0.4f)
            .SetEase(Ease::Linear);
        // The first of the two frames starts the clock and the second brings 0.1 s of 0.4 s, a
        // quarter.
        headless.Step(2);
        const glm::vec3 forward = turret.Forward();
        // A heading of 0 looks along +z, so a heading h has x = sin h and z = cos h. For the 90
        // degree turn an even rate gives 22.5 degrees here; a normalised linear blend of the two
        // quaternions would give about 21.6 and fail.
        EXPECT_NEAR(forward.x, std::sin(glm::radians(each.quarterDegrees)), 1e-4f);
        EXPECT_NEAR(forward.z, std::cos(glm::radians(each.quarterDegrees)), 1e-4f);
    }
}

TEST_F(TweenTest, LoopsRestartOrComeBackAndCompleteAfterTheLastRound) {
    struct Case {
        LoopType type;
        int loops;
        // At 1.3 s the second round is 0.3 s in: Restart has begun again from 0 and stands at 0.3,
        // while Yoyo is on its way back from 1 and stands at 0.7.
        float atOnePointThree;
        float atEnd;
    };
    const Case cases[] = {{LoopType::Restart, 3, 0.3f, 1.f}, {LoopType::Yoyo, 2, 0.7f, 0.f}};
    for (const Case& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.type));
        // Lives for one case, so the tween that refers to it has to finish before the loop goes
        // on.
        float value = 0.f;
        int completions = 0;
        FloatTween(value, 1.f, 1.f).SetLoops(each.loops, each.type).OnComplete([&] {
            ++completions;
        });
        headless.Step();
        headless.StepSeconds(1.3);
        EXPECT_NEAR(value, each.atOnePointThree, 1e-4f);
        // Steps through what is left of the total: 1.7 s for three rounds, 0.7 s for two.
        headless.StepSeconds(each.loops - 1.3);
        EXPECT_NEAR(value, each.atEnd, 1e-6f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, TweensRunInOrderOfMakingAndOnesMadeInCallbacksStartNextFrame) {
    Journal journal;
    float value = 0.f;
    // A duration of 0 completes in the first update. The tween made in this callback must wait for
    // the next frame, or the value would already be 3 after the first step. One made in OnFrame
    // does start in the same frame, as the timing test shows.
    FloatTween(value, 1.f, 0.f).OnComplete([&] {
        journal.push_back("zero@" + std::to_string(world.GetTime().FrameCount()));
        FloatTween(value, 3.f, 0.f).OnComplete(Note(journal, "made in callback"));
    });
    FloatTween(value, 2.f, 0.f).OnComplete(Note(journal, "later"));
    headless.Step();
    // Both tweens write in this frame; 2 shows that the one made later wrote last.
    EXPECT_EQ(value, 2.f);
    headless.Step();
    EXPECT_EQ(value, 3.f);
    EXPECT_EQ(journal, (Journal{"zero@1", "later@1", "made in callback@2"}));
    EXPECT_EQ(tweens.PlayingCount(), 0u);
}

TEST_F(TweenTest, MisuseIsLoggedAndHarmless) {
    float value = 0.f;
    // A default-made handle refers to no tween: its calls do nothing and can still be chained.
    Tween empty;
    empty.Kill(true);
    empty.SetEase(Ease::BackOut).SetDelay(1.f).OnComplete([] {});
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(tweens
                     .FloatTo(
                         nullptr, [](float) {}, 1.f, 1.f)
                     .IsActive());
    EXPECT_FALSE(tweens.DelayedCall(1.f, nullptr).IsActive());

    Tween playing = FloatTween(value, 1.f, 1.f);
    // Brings 0.1 s of play, so the tween counts as started for both misuses below.
    headless.Step(2);
    playing.SetDelay(5.f);
    tweens.CreateSequence().Append(playing);
    headless.Step(3);
    EXPECT_NEAR(value, 0.4f, 1e-4f);  // neither the delay nor the sequence took it over

    // The texts are spelled out here, so a change of wording in the engine needs the same change
    // in this test.
    auto& log = headless.LogLines();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "A float tween needs both a getter and a setter; none was started."));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "A delayed call needs something to call; none was started."));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "A tween's delay can only be set before it starts playing; the delay was ignored."));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "Only a fresh tween can be added to a sequence: this one is empty, playing, finished "
        "or in another sequence."));
}

TEST_F(TweenTest, AFailingCallbackStopsOnlyItsOwnTween) {
    float failing = 0.f;
    float healthy = 0.f;
    FloatTween(failing, 1.f, 1.f).OnUpdate([] { throw std::runtime_error("bad frame"); });
    FloatTween(healthy, 1.f, 1.f);
    // There is no separate first step: the first of the five frames starts the clock, so the
    // healthy tween reaches 0.4, not 0.5. The failing one throws in that first frame, so its value
    // stays 0.
    headless.StepSeconds(0.5);
    EXPECT_EQ(failing, 0.f);
    EXPECT_NEAR(healthy, 0.4f, 1e-4f);
    // A tween left running would throw again in the following frames and be logged more than once.
    EXPECT_EQ(
        headless.LogLines().Count(LogLevel::Error, "A tween failed and was stopped: bad frame"), 1);
}

TEST(TweenHandles, OutliveTheirWorld) {
    // Declared outside the block so that the handles remain after the world and its tweens are
    // destroyed.
    Tween tween;
    Sequence sequence;
    {
        HeadlessWorld headless;
        float value = 0.f;
        Tweens& tweens = headless.World().GetService<Tweens>();
        tween = tweens.FloatTo([&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f);
        sequence = tweens.CreateSequence();
        headless.Step();
    }
    // Everything died with the world; the value they animated is gone too and stays untouched.
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    tween.Kill(true);
    sequence.Kill(true);
    // No value is checked after these calls; they pass by not crashing.
    sequence.Append(tween).AppendCallback([] {});
}

TEST(TweenTargets, ABehaviourDestroyedOnItsOwnStopsItsTweenAtOnce) {
    HeadlessWorld headless;
    float value = 0.f;
    class Flash : public Behaviour {};
    SceneObject& champion = headless.World().CreateObject("champion");
    Flash& flash = champion.AddComponent<Flash>();
    Tween tween = headless.World().GetService<Tweens>().FloatTo(
        [&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f);
    // The lambdas touch nothing but a local, so the named target is what has to stop this tween.
    tween.SetTarget(Ref<Object>(flash));
    headless.Step(3);
    const float before = value;
    // The component goes but its object stays, so a check of the object alone would let the tween
    // run on.
    flash.Destroy();
    headless.Step();
    EXPECT_EQ(value, before);
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
}  // namespace engine
