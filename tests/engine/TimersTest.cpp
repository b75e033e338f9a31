/*
 * Drives a world in 0.1 s frames and checks the streams and calls that its timers run. A test
 * subscribes first, then steps frames; values reach the callbacks during those steps and are
 * compared with the expected ones, in some tests along with the real time. Other tests check how a
 * subscription ends: by completing, by being disposed, with its owner, through an exception in its
 * callback, or because the world is gone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Observable.h"
#include "engine/Timers.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;
using Journal = std::vector<std::string>;
using Emissions = std::vector<std::pair<std::int64_t, double>>;  // value, real time

// A behaviour that notes its frame steps and counts what reaches it.
class Listener : public Behaviour {
public:
    explicit Listener(Journal* journal = nullptr) : journal_(journal) {}
    int received = 0;

protected:
    void OnFrame() override {
        if (journal_)
            journal_->push_back("frame");
    }
    void OnLateFrame() override {
        if (journal_)
            journal_->push_back("late");
    }

private:
    // Not owned; null when a test needs only the count.
    Journal* journal_;
};

// A world on 0.1 s frames and its timers.
class TimersTest : public ::testing::Test {
protected:
    double Now() { return world.GetTime().RealTime(); }
    // The callback keeps a reference to the list, so the list must outlive the last emission. The
    // time noted is that of the frame that delivers the value, not the moment it was due.
    std::function<void(const std::int64_t&)> Record(Emissions& emissions) {
        return [this, &emissions](std::int64_t value) { emissions.push_back({value, Now()}); };
    }

    // Must stay the first member: the two references below are initialised from it, in order of
    // declaration.
    HeadlessWorld headless{0.1};
    World& world = headless.World();
    Timers& timers = world.GetService<Timers>();
};

void ExpectEmissions(const Emissions& actual, const Emissions& expected) {
    // A wrong size leaves this helper before the loop can index past the shorter list; the calling
    // test still runs on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].first, expected[i].first);
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-6) << "emission " << i;
    }
}

TEST_F(TimersTest, IntervalTicksOnRealTimeWhileTheGameIsPaused) {
    Emissions emissions;
    world.GetTime().SetTimeScale(0.f);
    headless.Step(2);  // subscribed at real time 0.2
    const Subscription ticks = timers.Interval(0.5f).Subscribe(Record(emissions));
    // From 0.2 the ticks fall due at 0.7, 1.2 and 1.7. The next, at 2.2, lies beyond this span.
    headless.StepSeconds(1.55);
    ExpectEmissions(emissions, {{0, 0.7}, {1, 1.2}, {2, 1.7}});
    EXPECT_FALSE(ticks.IsDisposed());
}

TEST_F(TimersTest, AFrameSpanningSeveralPeriodsEmitsEachOfThem) {
    Emissions emissions;
    timers.Interval(0.2f).Subscribe(Record(emissions));
    // Periods end at 0.2, 0.4 and 0.6, all inside this frame, so three values come out with the
    // same time, 0.6.
    headless.Clock().AddToNextFrame(0.5);  // one frame of 0.6 s
    headless.Step();
    ExpectEmissions(emissions, {{0, 0.6}, {1, 0.6}, {2, 0.6}});
    // Real time reaches 0.8, where the fourth period ends: catching up has not shifted the
    // schedule.
    headless.Step(2);
    ExpectEmissions(emissions, {{0, 0.6}, {1, 0.6}, {2, 0.6}, {3, 0.8}});
}

TEST_F(TimersTest, TimerEmitsOnceThenCompletesAndLetsGo) {
    Emissions emissions;
    int completions = 0;
    const Subscription once =
        timers.Timer(0.3f).Subscribe(Record(emissions), [&] { ++completions; });
    headless.Step(2);
    EXPECT_TRUE(emissions.empty());
    // Runs on to 0.7, well past the due time, so a second emission or completion would show.
    headless.Step(5);
    ExpectEmissions(emissions, {{0, 0.3}});
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(once.IsDisposed());
}

TEST_F(TimersTest, TimersFireAfterOnFrameAndBeforeOnLateFrame) {
    Journal journal;
    world.CreateObject("listener").AddComponent<Listener>(&journal);
    timers.EveryFrame().Take(2).Subscribe(
        [&](std::int64_t n) { journal.push_back("tick " + std::to_string(n)); });
    // Posted after the subscription was made, yet expected before its first tick: posted calls go
    // ahead of the stream in that frame.
    timers.Post([&] { journal.push_back("posted"); });
    headless.Step(3);
    // The third frame holds no tick, since the stream ended with its second value.
    EXPECT_EQ(journal, (Journal{"frame", "posted", "tick 0", "late", "frame", "tick 1", "late",
                                "frame", "late"}));
}

TEST_F(TimersTest, TakeCompletesAfterItsCountAndStopsTheSource) {
    struct Case {
        int take;
        std::vector<std::int64_t> expected;
    };
    // Zero is the edge case: no value comes through, but the stream still completes once.
    const Case cases[] = {{0, {}}, {1, {0}}, {3, {0, 1, 2}}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.take);
        std::vector<std::int64_t> values;
        int completions = 0;
        const Subscription taken = timers.EveryFrame().Take(each.take).Subscribe(
            [&](std::int64_t n) { values.push_back(n); }, [&] { ++completions; });
        // More frames than the largest count, so a source that kept running would show up as extra
        // values.
        headless.Step(5);
        EXPECT_EQ(values, each.expected);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(taken.IsDisposed());
    }
}

TEST_F(TimersTest, WhereLetsOnlyAcceptedValuesThroughAndTakeCountsThoseOnly) {
    std::vector<std::int64_t> values;
    // The order of the two operators matters: with Take first, only 0, 1 and 2 would reach the
    // filter and just 0 would pass. Here 1 and 2 don't use up the count.
    timers.EveryFrame()
        .Where([](std::int64_t n) { return n % 3 == 0; })
        .Take(3)
        .Subscribe([&](std::int64_t n) { values.push_back(n); });
    headless.Step(20);
    EXPECT_EQ(values, (std::vector<std::int64_t>{0, 3, 6}));
}

TEST_F(TimersTest, FromEventAddsAHandlerOnSubscribeAndRemovesItOnDispose) {
    std::vector<int> values;
    Event<int> goldChanged;
    // The first function adds the stream's handler to the event and returns its token; the second
    // gets that token back to remove the same handler. Both hold the event by reference, so it
    // must outlive the subscriptions.
    auto stream =
        FromEvent<int>([&](auto handler) { return goldChanged.AddListener(std::move(handler)); },
                       [&](ListenerToken token) { goldChanged.RemoveListener(token); });
    EXPECT_EQ(goldChanged.ListenerCount(), 0u);  // nothing happens before a subscription

    const Subscription gold = stream.Subscribe([&](int value) { values.push_back(value); });
    EXPECT_EQ(goldChanged.ListenerCount(), 1u);
    goldChanged.Raise(10);
    gold.Dispose();
    // Disposing again must change nothing.
    gold.Dispose();
    EXPECT_EQ(goldChanged.ListenerCount(), 0u);
    goldChanged.Raise(20);

    // Take(1) ends the subscription from inside the raise that delivered its value.
    stream.Take(1).Subscribe([&](int value) { values.push_back(value); });
    goldChanged.Raise(30);
    // The handler was removed during the raise of 30, so this value finds no listener.
    goldChanged.Raise(40);
    EXPECT_EQ(goldChanged.ListenerCount(), 0u);
    EXPECT_EQ(values, (std::vector<int>{10, 30}));
}

TEST_F(TimersTest, SubscriptionsTiedToAnObjectEndWhenItIsDestroyed) {
    // The callbacks write into the listener, so a call after its deletion is a use after free;
    // the count outside it is what the test reads.
    int calls = 0;
    Event<int> hit;
    SceneObject& champion = world.CreateObject("champion");
    Listener& listener = champion.AddComponent<Listener>();
    auto count = [&listener, &calls] {
        ++listener.received;
        ++calls;
    };
    timers.EveryFrame().Subscribe([count](std::int64_t) { count(); }).AddTo(champion);
    // Tied to the behaviour, while the ticks above are tied to the object itself; destroying the
    // object must end both.
    const Subscription hits =
        FromEvent<int>([&](auto handler) { return hit.AddListener(std::move(handler)); },
                       [&](ListenerToken token) { hit.RemoveListener(token); })
            .Subscribe([count](int) { count(); })
            .AddTo(listener);
    // Three ticks here and one raise below make the 4 calls.
    headless.Step(3);
    hit.Raise(1);
    ASSERT_EQ(calls, 4);

    champion.Destroy();
    hit.Raise(2);  // waiting to be deleted already counts as gone
    headless.Step();
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(hits.IsDisposed());
    EXPECT_EQ(hit.ListenerCount(), 0u);  // let go without waiting for another raise

    headless.Step(3);
    hit.Raise(3);
    EXPECT_EQ(calls, 4);
}

TEST_F(TimersTest, TyingToAnObjectAlreadyGoneDisposesAtOnce) {
    int received = 0;
    // With a null owner the subscription ends on the spot instead of running on without one.
    const Subscription ticks =
        timers.EveryFrame().Subscribe([&](std::int64_t) { ++received; }).AddTo(nullptr);
    EXPECT_TRUE(ticks.IsDisposed());
    headless.Step(2);
    EXPECT_EQ(received, 0);
}

TEST_F(TimersTest, CompositeSubscriptionDisposesEverythingItHoldsWhenDestroyed) {
    int received = 0;
    Subscription first;
    Subscription second;
    {
        // Leaving this scope destroys the holder and so ends both subscriptions. The handles
        // outside stay usable and report it.
        CompositeSubscription owned;
        first = timers.EveryFrame().Subscribe([&](std::int64_t) { ++received; });
        second = timers.Interval(0.1f).Subscribe([&](std::int64_t) { ++received; });
        owned.Add(first);
        owned.Add(second);
        // One frame of 0.1 s brings one value from each stream, hence 2.
        headless.Step();
        EXPECT_EQ(received, 2);
    }
    EXPECT_TRUE(first.IsDisposed());
    EXPECT_TRUE(second.IsDisposed());
    headless.Step(3);
    EXPECT_EQ(received, 2);
}

TEST_F(TimersTest, ASubscriptionMayDisposeItselfFromItsOwnCallback) {
    // The callback holds its own handle; the sanitizer build also proves that is no cycle.
    std::vector<std::int64_t> values;
    // The callback is built before Subscribe returns its handle, so it captures a shared pointer
    // and finds the handle through it once a value arrives.
    auto self = std::make_shared<Subscription>();
    *self = timers.Interval(0.1f).Subscribe([&values, self](std::int64_t n) {
        values.push_back(n);
        if (n == 1)
            self->Dispose();
    });
    headless.Clock().AddToNextFrame(0.5);  // this frame would emit six values
    headless.Step(3);
    // Disposing at value 1 must also cut short the catching up within the frame: 2 to 5 are never
    // delivered.
    EXPECT_EQ(values, (std::vector<std::int64_t>{0, 1}));
    EXPECT_TRUE(self->IsDisposed());
}

TEST_F(TimersTest, PostedCallsAndMicroRoutinesRunOnTheFollowingSteps) {
    Journal journal;
    timers.Post([&] {
        journal.push_back("posted@" + std::to_string(world.GetTime().FrameCount()));
        // A call posted from a posted call waits for the next step, frame 2 here, so one that
        // keeps posting itself can't hold up a frame.
        timers.Post([&] {
            journal.push_back("posted from posted@" + std::to_string(world.GetTime().FrameCount()));
        });
    });
    int steps = 0;
    // A routine runs once a step while it returns true. This one returns false on its third run
    // and is not called again.
    timers.StartMicroRoutine([&] { return ++steps < 3; });
    int stopped = 0;
    // Never returns false by itself, so only the disposal after two steps ends it.
    const Subscription routine = timers.StartMicroRoutine([&] { return ++stopped > 0; });
    headless.Step(2);
    routine.Dispose();
    headless.Step(5);
    EXPECT_EQ(journal, (Journal{"posted@1", "posted from posted@2"}));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(stopped, 2);
}

TEST_F(TimersTest, AFailingCallbackEndsOnlyItsOwnSubscription) {
    int healthy = 0;
    const Subscription failing =
        timers.EveryFrame().Subscribe([](std::int64_t) { throw std::runtime_error("bad tick"); });
    // Subscribed after the failing one, and must still get its tick in the frame where that one
    // throws.
    timers.EveryFrame().Subscribe([&](std::int64_t) { ++healthy; });
    headless.Step(3);
    EXPECT_TRUE(failing.IsDisposed());
    EXPECT_EQ(healthy, 3);
    // One line over three frames shows that the failing callback ran only once.
    EXPECT_EQ(headless.LogLines().Count(
                  LogLevel::Error, "A timer callback failed; its subscription was ended: bad tick"),
              1);
}

TEST_F(TimersTest, AnIntervalThatCannotTickIsEmpty) {
    int completions = 0;
    // Completes inside Subscribe: the count is read without a step in between.
    timers.Interval(0.f).Subscribe([](std::int64_t) { FAIL(); }, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Warning, "An interval of 0 seconds cannot tick; the stream is empty."));
}

// Doesn't use the fixture, whose world would live as long as the test.
TEST(TimerStreams, SubscribingAfterTheWorldIsGoneNeverFires) {
    // Declared outside the scope so that it outlives the world whose timers made it.
    Observable<std::int64_t> stream;
    {
        HeadlessWorld headless;
        stream = headless.World().GetService<Timers>().Timer(1.f);
    }
    // The world's own log went with it, so the warning needs a separate capture, set up before
    // subscribing.
    LogCapture log;
    const Subscription late = stream.Subscribe([](std::int64_t) { FAIL(); });
    EXPECT_TRUE(late.IsDisposed());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "A timer was subscribed after its world was gone; it never fires."));
}

}  // namespace
}  // namespace engine
