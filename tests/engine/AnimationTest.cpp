/*
 * Exercises animation clips, the state machine that plays them and a plain clip player, in a
 * headless world whose frame lengths the tests choose. The usual path is to author a controller
 * from states, transitions and parameters, give it to an Animator on an object, drive it with
 * parameters or Play, and advance time with Step. What comes out is checked as state names,
 * normalized time (in clip lengths, whole loops included), logged messages, and key names caught
 * by relays on the same object. Recording lambdas and behaviours write straight into local lists,
 * so those lists must exist for as long as steps run.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/AnimationEventRelay.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/ClipPlayer.h"
#include "engine/StateBehaviour.h"
#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;
using Names = std::vector<std::string>;
using Clip = std::shared_ptr<const AnimationClip>;

// The clip is filled while still mutable and handed out as pointer to const, so states and
// controllers can share it but no key can be added through the result. Keys are pairs of seconds
// and name, so {{0.5f, "Hit"}} on a clip of length 2 lies a quarter of the way in.
Clip MakeClip(std::string name, float length, bool loop,
              std::vector<std::pair<float, std::string>> keys = {}) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop);
    // The vector was passed by value, so moving the names out of it leaves the caller's data
    // alone.
    for (auto& [time, key] : keys)
        clip->AddEvent(time, std::move(key));
    return clip;
}

// Writes every key frame that reaches the object into a list.
void RecordKeys(SceneObject& object, Names& keys) {
    // A KeyFrame listener hears keys of any name, unlike a handler given to On, which is bound to
    // one name. Each call adds a further relay, so two calls on one object give two independent
    // recorders. The list is held by reference and must outlive the last key that can fire.
    object.AddComponent<AnimationEventRelay>().KeyFrame.AddListener(
        [&keys](const AnimationEvent& key) { keys.push_back(key.name); });
}

// Notes enters and exits in a shared journal.
class StateJournal : public StateBehaviour {
public:
    explicit StateJournal(Names* journal) : journal_(journal) {}
    void OnStateEnter(Animator&, const StateInfo& state) override {
        journal_->push_back("enter " + std::string(state.name));
    }
    void OnStateExit(Animator&, const StateInfo& state) override {
        journal_->push_back("exit " + std::string(state.name));
    }

private:
    // Not owned. It is usually shared by several states and animators, which is what makes the
    // order of their notes comparable.
    Names* journal_;
};

// Counts entries in its own member and shows the count through a parameter, so a test can
// see which instance ran.
class EntryCounter : public StateBehaviour {
public:
    // Writes to the parameter "entries", so the controller must declare an integer of that name; a
    // write to an unknown parameter changes nothing and only warns.
    void OnStateEnter(Animator& animator, const StateInfo&) override {
        animator.SetInteger("entries", ++entries_);
    }

private:
    // Never reset, so it counts over the whole life of this instance. Two animators sharing one
    // instance would see each other's entries in it.
    int entries_ = 0;
};

// Asks for another state as soon as its own state is entered.
class MoveOn : public StateBehaviour {
public:
    explicit MoveOn(std::string next) : next_(std::move(next)) {}
    // Calls Play from inside the entering of a state, so the animator has to finish telling the
    // remaining behaviours of that state before it switches.
    void OnStateEnter(Animator& animator, const StateInfo&) override { animator.Play(next_); }

private:
    std::string next_;
};

// The shape of a champion's controller: idle and walk loop, a one-second attack with a hit
// half way (counting its entries), and death from any state. With a journal, every state
// notes its enters and exits there.
std::shared_ptr<AnimatorController> ChampionController(Names* journal = nullptr) {
    // The order of the calls below matters: the first state added becomes the default one.
    auto controller = std::make_shared<AnimatorController>("Champion");
    controller->AddTrigger("attack");
    controller->AddBool("walk");
    controller->AddBool("dead");
    // No transition tests this one; it is only the place where EntryCounter shows its count.
    controller->AddInteger("entries");
    // Hands the builder back so that a caller can go on adding to the state. The journal is
    // attached first and therefore stands before behaviours added afterwards, such as the counter
    // of Attack.
    const auto state = [&](const char* name, Clip clip) {
        auto builder = controller->AddState(name, std::move(clip));
        if (journal)
            builder.AddBehaviour<StateJournal>(journal);
        return builder;
    };
    state("Idle", MakeClip("idle", 1, true));
    state("Walk", MakeClip("walk", 1, true));
    state("Attack", MakeClip("attack", 1, false, {{0.5f, "Hit"}})).AddBehaviour<EntryCounter>();
    state("Dead", MakeClip("dead", 1, false));
    // Also holds while the champion is in Dead itself, but without CanTransitionToSelf it does not
    // enter Dead again and again while the bool stays set.
    controller->AddAnyStateTransition("Dead").When("dead", ConditionMode::True);
    controller->AddTransition("Idle", "Walk").When("walk", ConditionMode::True);
    controller->AddTransition("Walk", "Idle").When("walk", ConditionMode::False);
    controller->AddTransition("Idle", "Attack").When("attack", ConditionMode::True);
    // Has no condition, so the attack leaves by time alone, once its whole clip has played. A
    // trigger set meanwhile is not looked at here and stays set for Idle.
    controller->AddTransition("Attack", "Idle").ExitTime(1);
    return controller;
}

// The cast lets results be compared with plain int literals; std::count returns the iterators'
// difference type.
int Count(const Names& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// --- Clips ---

TEST(AnimationClip, KeysOutsideTheClipAreDroppedAndAClipWithoutLengthCannotLoop) {
    LogCapture log;
    AnimationClip clip("swing", 1, true);
    // Three of these four are refused, each with its own warning: -0.1 lies before the clip, 1.5
    // beyond its length of 1, and the last has no name. Only "Hit" stays.
    clip.AddEvent(0.5f, "Hit").AddEvent(-0.1f, "Early").AddEvent(1.5f, "Late").AddEvent(0.2f, "");
    // Added out of time order: "Wind" at 0.25 has to move in front of "Hit", while "Grunt" shares
    // 0.5 with "Hit" and stays behind it.
    clip.AddEvent(0.25f, "Wind").AddEvent(0.5f, "Grunt");
    Names order;
    for (const AnimationEvent& key : clip.Events())
        order.push_back(key.name);
    EXPECT_EQ(order, (Names{"Wind", "Hit", "Grunt"})) << "time order, equal times as added";
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 3u);

    // Looping is asked for but turned off, since passes of no length could never use up a frame's
    // time.
    const AnimationClip empty("blink", 0, true);
    EXPECT_FALSE(empty.IsLooping());
    // A negative length is taken as 0 instead of being kept.
    const AnimationClip broken("glitch", -2, false);
    EXPECT_EQ(broken.Length(), 0);
}

TEST(AnimationClip, AStateWithoutLengthCountsAsPlayedAndFiresItsKeysOnce) {
    Names keys;
    HeadlessWorld headless;
    auto blink = std::make_shared<AnimationClip>("blink", 0);
    // In a clip of length 0 this key lies at the start and at the end at once, so it could be
    // fired twice by mistake.
    blink->AddEvent(0, "Flash");
    auto controller = std::make_shared<AnimatorController>("Blinker");
    controller->AddState("Blink", blink);
    controller->AddState("Rest", nullptr);
    // Exit times count in clip lengths. With a length of 0 there is nothing to divide by, so the
    // state has to report 1 for this to open.
    controller->AddTransition("Blink", "Rest").ExitTime(1);
    SceneObject& blinker = headless.World().CreateObject("blinker");
    RecordKeys(blinker, keys);
    Animator& animator = blinker.AddComponent<Animator>(controller);
    // Checked before the first step: the time is already 1 on entry, not only after an update.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1);

    // More frames than the key and the switch need, so a second "Flash" would show up.
    headless.Step(3);
    EXPECT_EQ(keys, (Names{"Flash"}));
    EXPECT_TRUE(animator.IsInState("Rest"));
}

TEST(AnimationClip, AHugeFrameOverATinyLoopDoesNotStall) {
    Names keys;
    // One frame of 100 seconds over a loop of a thousandth of a second makes about 100,000 passes.
    // Without a limit, this single update would call the listener that many times.
    HeadlessWorld headless(100);
    auto controller = std::make_shared<AnimatorController>("Buzzer");
    controller->AddState("Buzz", MakeClip("buzz", 0.001f, true, {{0, "Tick"}}));
    SceneObject& buzzer = headless.World().CreateObject("buzzer");
    RecordKeys(buzzer, keys);
    buzzer.AddComponent<Animator>(controller);

    headless.Step();
    EXPECT_GT(keys.size(), 0u);
    // A thousand passes give a thousand ticks, and one more is allowed for a key on the edge of
    // that range.
    EXPECT_LE(keys.size(), 1001u) << "only the last thousand loops fire";
    ASSERT_EQ(headless.LogLines().Messages(LogLevel::Warning).size(), 1u);
}

// --- Transitions ---

TEST(AnimatorTransitions, ATriggerFiresItsTransitionOnceAndIsConsumedOnlyByIt) {
    Names keys;
    HeadlessWorld headless(0.1);
    SceneObject& champion = headless.World().CreateObject("champion");
    RecordKeys(champion, keys);
    Animator& animator = champion.AddComponent<Animator>(ChampionController());
    EXPECT_TRUE(animator.IsInState("Idle")) << "the default state is entered at once";

    // Setting a trigger switches nothing by itself; the transition is taken by the update in the
    // next step.
    animator.SetTrigger("attack");
    headless.Step();
    EXPECT_TRUE(animator.IsInState("Attack"));
    EXPECT_FALSE(animator.GetBool("attack")) << "the firing transition consumes its trigger";

    // Attack tests no trigger: one set now waits until Idle is back and then attacks again.
    animator.SetTrigger("attack");
    // Half a second more leaves the one-second attack unfinished, and the waiting trigger must
    // neither restart it nor be used up.
    headless.Step(5);
    EXPECT_TRUE(animator.IsInState("Attack"));
    EXPECT_TRUE(animator.GetBool("attack"));
    // Enough to pass the end of the first attack and go through Idle, where the waiting trigger is
    // finally consumed.
    headless.Step(6);
    EXPECT_TRUE(animator.IsInState("Attack")) << "back to Idle, then straight into Attack";
    EXPECT_FALSE(animator.GetBool("attack"));
    // Long enough for the second attack to end as well. With no trigger left, Idle then holds, and
    // one hit per attack makes two.
    headless.Step(12);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_EQ(Count(keys, "Hit"), 2);

    animator.SetTrigger("attack");
    // Withdrawn before an update could see it, so the step below finds nothing to fire.
    animator.ResetTrigger("attack");
    headless.Step();
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST(AnimatorTransitions, AnyStateTransitionsWinAndReenterOnlyWhenAllowed) {
    Names journal;
    HeadlessWorld headless;
    auto controller = ChampionController();
    // This counter writes to the same "entries" as the one on Attack. Attack is not entered in
    // this test, so the numbers read below are Flinch's own.
    controller->AddState("Flinch", MakeClip("flinch", 1, false)).AddBehaviour<EntryCounter>();
    controller->AddTrigger("hurt");
    controller->AddTrigger("stagger");
    // Two any-state transitions lead to the same state and differ only in trigger and permission:
    // this one may not re-enter Flinch, the next one may.
    controller->AddAnyStateTransition("Flinch").When("hurt", ConditionMode::True);
    controller->AddAnyStateTransition("Flinch")
        .When("stagger", ConditionMode::True)
        .CanTransitionToSelf();
    Animator& animator =
        headless.World().CreateObject("champion").AddComponent<Animator>(controller);

    // Both the any-state death and Idle's own walk transition hold: death goes first.
    animator.SetBool("walk", true);
    animator.SetBool("dead", true);
    headless.Step();
    EXPECT_TRUE(animator.IsInState("Dead"));
    // Left set, the condition would hold from Flinch too and pull the champion back to Dead.
    animator.SetBool("dead", false);

    animator.SetTrigger("hurt");
    headless.Step();
    EXPECT_TRUE(animator.IsInState("Flinch"));
    EXPECT_EQ(animator.GetInteger("entries"), 1);

    animator.SetTrigger("hurt");
    headless.Step(3);
    EXPECT_EQ(animator.GetInteger("entries"), 1) << "no re-entry without permission";
    EXPECT_TRUE(animator.GetBool("hurt")) << "a transition that did not fire keeps its trigger";

    // Clears the trigger still waiting from above, so that "stagger" is the only one asking.
    animator.ResetTrigger("hurt");
    animator.SetTrigger("stagger");
    headless.Step();
    EXPECT_EQ(animator.GetInteger("entries"), 2) << "re-entered the state it was in";
    EXPECT_FALSE(animator.GetBool("stagger"));
}

TEST(AnimatorTransitions, ExitTimeHoldsTheTransitionUntilTheClipHasReachedIt) {
    HeadlessWorld headless(0.1);
    auto controller = std::make_shared<AnimatorController>("Door");
    controller->AddBool("close");
    controller->AddState("Opening", MakeClip("opening", 1, false));
    controller->AddState("Open", MakeClip("open", 1, true));
    controller->AddState("Closed", nullptr);
    // Without a condition, time alone opens this one; the next transition needs both its exit time
    // and "close".
    controller->AddTransition("Opening", "Open").ExitTime(0.75f);
    controller->AddTransition("Open", "Closed").ExitTime(0.5f).When("close", ConditionMode::True);
    Animator& animator = headless.World().CreateObject("door").AddComponent<Animator>(controller);

    float lastSeen = 0;
    // The bound on the frame count ends the loop if the transition never opens, so a failure shows
    // as a failed check and not as a hang.
    while (animator.IsInState("Opening") && headless.World().GetTime().FrameCount() < 50) {
        // Read before the step, so it ends up as the time at which the switching update began.
        // Tenths give 0.7, still short of 0.75, then 0.8, and the step after that leaves the
        // state.
        lastSeen = animator.NormalizedTime();
        headless.Step();
    }
    EXPECT_NEAR(lastSeen, 0.8f, 1e-4) << "the first update at or past 0.75 switches";

    // Looping: the condition alone is not enough before half way through the first loop ...
    animator.SetBool("close", true);
    headless.Step(3);
    EXPECT_TRUE(animator.IsInState("Open"));
    // Three frames were too few to reach 0.5; three more carry the loop past it, and the condition
    // has been set all along.
    headless.Step(3);
    EXPECT_TRUE(animator.IsInState("Closed"));

    // ... once reached, it stays reached over later loops; but a state entered past its exit
    // time still plays one update first.
    animator.Play("Open", 3.2f);
    headless.Step();
    EXPECT_TRUE(animator.IsInState("Open"));
    headless.Step();
    EXPECT_TRUE(animator.IsInState("Closed"));
}

TEST(AnimatorTransitions, AnAnimatorAtRestStillTakesAnyStateExitTimesButNeverReentersUnasked) {
    HeadlessWorld headless(0.1);
    auto controller = std::make_shared<AnimatorController>("Top");
    controller->AddInteger("entries");
    controller->AddState("Spin", MakeClip("spin", 1, true)).AddBehaviour<EntryCounter>();
    controller->AddState("Wobble", MakeClip("wobble", 1, true));
    // From Spin, the only way out is to Wobble; the any-state way back to Spin may not re-enter.
    controller->AddAnyStateTransition("Spin").ExitTime(0.3f);
    // An exit time above 1 counts loops: 2.5 is half way through the third pass of the one-second
    // clip.
    controller->AddTransition("Spin", "Wobble").ExitTime(2.5f);
    Animator& animator = headless.World().CreateObject("top").AddComponent<Animator>(controller);

    // Nothing but time changes: the any-state exit time to Spin, open from 0.3 on, never
    // re-enters Spin, and Wobble opens on the first update at or past two and a half loops.
    int steps = 0;
    // Stops after a hundred steps if Wobble never opens.
    while (animator.IsInState("Spin") && steps < 100) {
        headless.Step();
        ++steps;
    }
    // Twenty-five tenths of a second bring Spin to 2.5, and the following update takes the
    // transition.
    EXPECT_EQ(steps, 26);
    // Still the single entry made when the animator was added, although the any-state exit time
    // has stood open for most of these steps.
    EXPECT_EQ(animator.GetInteger("entries"), 1);
    // In Wobble the any-state exit time leads back to Spin once 0.3 of its clip has played.
    headless.Step(3);
    EXPECT_TRUE(animator.IsInState("Wobble"));
    headless.Step();
    EXPECT_TRUE(animator.IsInState("Spin"));
    // The counter belongs to this animator's Spin and carries on over the visit to Wobble, from 1
    // to 2.
    EXPECT_EQ(animator.GetInteger("entries"), 2);
}

// --- Key frames ---

TEST(AnimatorKeyFrames, ALoopingKeyFiresOncePerPassWhateverTheFrameLengths) {
    // 210 frames of a sixtieth make 3.5 seconds, the same total as the other cases: 0.1 + 0.1 +
    // 3.2 + 0.1 and 1 + 1 + 1 + 0.5. Only the way the time is cut up differs.
    std::vector<double> sixtieths(210, 1.0 / 60.0);
    struct Case {
        const char* what;
        std::vector<double> frames;
    };
    const Case cases[] = {
        {"one frame over three and a half loops", {3.5}},
        {"sixtieths of a second", sixtieths},
        {"a hitch among short frames", {0.1, 0.1, 3.2, 0.1}},
        {"whole loops", {1, 1, 1, 0.5}},
    };
    // Three full passes of three keys, then "Step" at 3.0 and "Quarter" at 3.25. The fourth "Late"
    // would be due at 3.75, past the end at 3.5.
    const Names expected = {"Step", "Quarter", "Late", "Step", "Quarter", "Late",
                            "Step", "Quarter", "Late", "Step", "Quarter"};
    for (const Case& c : cases) {
        Names keys;
        // With a base frame of 0, a step lasts just what AddToNextFrame puts into it.
        HeadlessWorld headless(0);
        auto controller = std::make_shared<AnimatorController>("Runner");
        controller->AddState(
            "Run", MakeClip("run", 1, true, {{0, "Step"}, {0.25f, "Quarter"}, {0.75f, "Late"}}));
        SceneObject& runner = headless.World().CreateObject("runner");
        RecordKeys(runner, keys);
        Animator& animator = runner.AddComponent<Animator>(controller);
        for (double frame : c.frames) {
            headless.Clock().AddToNextFrame(frame);
            headless.Step();
        }
        EXPECT_EQ(keys, expected) << c.what;
        // The time keeps the whole passes, so it reads 3.5 and not 0.5; the tolerance takes up the
        // rounding of many short frames.
        EXPECT_NEAR(animator.NormalizedTime(), 3.5f, 1e-4) << c.what;
    }
}

// The animator looks for keys only once a frame reaches the next one: a frame ending exactly on a
// key fires it, and a key at a loop's end fires once at every pass, never at the next start too.
TEST(AnimatorKeyFrames, AFrameEndingExactlyOnAKeyFiresItOnce) {
    Names keys;
    HeadlessWorld headless(0);
    auto controller = std::make_shared<AnimatorController>("Pulse");
    controller->AddState("Pulse", MakeClip("pulse", 0.5f, true, {{0.5f, "End"}}));
    SceneObject& pulse = headless.World().CreateObject("pulse");
    RecordKeys(pulse, keys);
    pulse.AddComponent<Animator>(controller);
    // Pairs of frame length and number of keys heard so far. The clock reaches 0.25, 0.5, 0.75,
    // 1.0, 1.5 and 1.625, and the key is due at 0.5, 1.0 and 1.5. These values are exact in
    // binary, so the frames end on the key and not merely near it.
    const std::pair<double, std::size_t> frames[] = {{0.25, 0}, {0.25, 1}, {0.25, 1},
                                                     {0.25, 2}, {0.5, 3},  {0.125, 3}};
    for (const auto& [seconds, fired] : frames) {
        headless.Clock().AddToNextFrame(seconds);
        headless.Step();
        EXPECT_EQ(keys.size(), fired) << "after a frame of " << seconds;
    }
}

TEST(AnimatorKeyFrames, ANonLoopingClipFiresEachKeyOncePerEntry) {
    struct Case {
        const char* what;
        double frame;
        int frames;
    };
    // Both cases run five seconds, five times the clip, so a key fired again after the end would
    // be noticed.
    const Case cases[] = {{"one long frame", 5, 1}, {"short frames", 0.1, 50}};
    for (const Case& c : cases) {
        Names keys;
        HeadlessWorld headless(c.frame);
        auto controller = std::make_shared<AnimatorController>("Striker");
        // Keys at both ends of the clip: "Windup" must not be missed on the first update, and
        // "Done" must fire although playing stops there.
        controller->AddState(
            "Attack", MakeClip("attack", 1, false, {{0, "Windup"}, {0.5f, "Hit"}, {1, "Done"}}));
        SceneObject& striker = headless.World().CreateObject("striker");
        RecordKeys(striker, keys);
        Animator& animator = striker.AddComponent<Animator>(controller);

        headless.Step(c.frames);
        EXPECT_EQ(keys, (Names{"Windup", "Hit", "Done"})) << c.what;
        EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1) << c.what;

        keys.clear();
        // Plays the state the animator is already in. That counts as a new entry, so the keys
        // start over.
        animator.Play("Attack");
        headless.Step(c.frames);
        EXPECT_EQ(keys, (Names{"Windup", "Hit", "Done"})) << c.what << ": entered again";

        keys.clear();
        // "Windup" at 0 lies behind this start and is skipped, while "Hit" lies exactly on it and
        // still fires.
        animator.Play("Attack", 0.5f);
        headless.Step(c.frames);
        EXPECT_EQ(keys, (Names{"Hit", "Done"})) << c.what << ": a key at the start time fires";
    }
}

TEST(AnimatorKeyFrames, AHandlerThatSwitchesStateEndsTheOldStatesKeys) {
    Names keys;
    // One frame spans the whole aim clip, so both of its keys fall due in the same update.
    HeadlessWorld headless(1);
    auto controller = std::make_shared<AnimatorController>("Shooter");
    controller->AddState("Aim", MakeClip("aim", 1, false, {{0.2f, "Release"}, {0.4f, "Reload"}}));
    controller->AddState("Recoil", MakeClip("recoil", 1, false, {{0, "Kick"}}));
    SceneObject& shooter = headless.World().CreateObject("shooter");
    RecordKeys(shooter, keys);
    Animator& animator = shooter.AddComponent<Animator>(controller);
    // Goes on the relay that RecordKeys added, so the recorder and this handler both hear
    // "Release".
    shooter.GetComponent<AnimationEventRelay>()->On(
        "Release", [&animator](const AnimationEventArgs&) { animator.Play("Recoil"); });

    headless.Step();
    // "Reload" at 0.4 was inside this frame as well, but its state had already been left. "Kick"
    // at the start of Recoil waits for the next update.
    EXPECT_EQ(keys, (Names{"Release"}));
    EXPECT_TRUE(animator.IsInState("Recoil"));
    headless.Step();
    EXPECT_EQ(keys, (Names{"Release", "Kick"}));
}

TEST(AnimatorKeyFrames, RelaysGetTheArgumentsAndUnheardKeysWarnOncePerAnimator) {
    Names keys;
    std::vector<AnimationEventArgs> hits;
    HeadlessWorld headless(0.25);
    auto swing = std::make_shared<AnimationClip>("swing", 1, true);
    // The key's arguments are text, float and integer, in the order they are read back below.
    swing->AddEvent(0.5f, "Hit", {"sword", 2.5f, 3}).AddEvent(0.75f, "Whoosh");
    auto controller = std::make_shared<AnimatorController>("Fighter");
    controller->AddState("Swing", swing);

    SceneObject& fighter = headless.World().CreateObject("fighter");
    RecordKeys(fighter, keys);
    auto& relay = fighter.AddComponent<AnimationEventRelay>();
    relay.On("Hit", [&hits](const AnimationEventArgs& args) { hits.push_back(args); });
    // Has the same handler as the relay above but is switched off, so a relay called regardless of
    // its enabled flag would raise the number of hits from two to four.
    auto& off = fighter.AddComponent<AnimationEventRelay>();
    off.On("Hit", [&hits](const AnimationEventArgs& args) { hits.push_back(args); });
    off.SetEnabled(false);
    fighter.AddComponent<Animator>(controller);
    SceneObject& mute = headless.World().CreateObject("mute");
    // Has no relay at all, so none of its keys can be heard. It shares the controller with the
    // fighter, yet the warnings are counted for each animator.
    mute.AddComponent<Animator>(controller);

    // Eight quarter seconds are two loops: "Hit" at 0.5 and 1.5, "Whoosh" at 0.75 and 1.75. The
    // mute animator misses four keys but warns only twice.
    headless.Step(8);
    EXPECT_EQ(keys, (Names{"Hit", "Whoosh", "Hit", "Whoosh"}));
    ASSERT_EQ(hits.size(), 2u) << "a disabled relay hears nothing";
    EXPECT_EQ(hits[0].stringValue, "sword");
    EXPECT_EQ(hits[0].floatValue, 2.5f);
    EXPECT_EQ(hits[0].intValue, 3);
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Warning),
              (Names{"mute (engine::Animator): key frame 'Hit' reached no handler.",
                     "mute (engine::Animator): key frame 'Whoosh' reached no handler."}))
        << "the fighter's listener hears every key; the mute one warns once per key";
}

// The relays of an object are found again when its own behaviours change, not only at the start.
TEST(AnimatorKeyFrames, ARelayAddedOrRemovedLaterIsHeardFromTheNextKey) {
    Names first;
    Names second;
    // A frame is exactly one loop of the clip, so each step brings one "Beat".
    HeadlessWorld headless(0.5);
    auto controller = std::make_shared<AnimatorController>("Drummer");
    controller->AddState("Drum", MakeClip("drum", 0.5f, true, {{0.25f, "Beat"}}));
    SceneObject& drummer = headless.World().CreateObject("drummer");
    RecordKeys(drummer, first);
    drummer.AddComponent<Animator>(controller);
    headless.Step();
    // Added after the animator has already fired a key, so a list of relays gathered once at the
    // start would miss it.
    RecordKeys(drummer, second);
    headless.Step();
    EXPECT_EQ(first, (Names{"Beat", "Beat"}));
    EXPECT_EQ(second, (Names{"Beat"}));
    drummer.GetComponent<AnimationEventRelay>()->Destroy();
    headless.Step();  // deleted at the end of this frame
    // Counted only after the frame in which the relay is deleted, so the test does not depend on
    // whether it still hears that frame's key.
    const std::size_t heard = first.size();
    headless.Step();
    EXPECT_EQ(first.size(), heard) << "a deleted relay hears nothing more";
    // One beat for each of the three steps since it was added; removing the other relay did not
    // disturb it.
    EXPECT_EQ(second, (Names{"Beat", "Beat", "Beat"}));
}

// --- State behaviours ---

TEST(AnimatorStateBehaviours, ExitComesBeforeEnterAndEveryAnimatorHasItsOwnInstances) {
    Names journal;  // outlives the world, whose animators hold behaviours writing to it
    HeadlessWorld headless(0.1);
    auto controller = ChampionController(&journal);
    World& world = headless.World();
    Animator& first = world.CreateObject("first").AddComponent<Animator>(controller);
    Animator& second = world.CreateObject("second").AddComponent<Animator>(controller);
    // Adding the component enters the default state at once, before any step.
    EXPECT_EQ(journal, (Names{"enter Idle", "enter Idle"}));
    journal.clear();

    first.SetTrigger("attack");
    headless.Step();
    EXPECT_EQ(journal, (Names{"exit Idle", "enter Attack"}));
    // Runs the attack out with a limit on frames; the journal then shows the way back in the same
    // order, exit before enter.
    while (!first.IsInState("Idle") && world.GetTime().FrameCount() < 50)
        headless.Step();
    EXPECT_EQ(journal, (Names{"exit Idle", "enter Attack", "exit Attack", "enter Idle"}));

    first.SetTrigger("attack");
    // This is the second attack for one animator and the first for the other. A single shared
    // counter would have reached 3 here.
    second.SetTrigger("attack");
    headless.Step();
    EXPECT_EQ(first.GetInteger("entries"), 2);
    EXPECT_EQ(second.GetInteger("entries"), 1) << "the counter of the second animator is its own";
}

TEST(AnimatorStateBehaviours, APlayFromAStateBehaviourWaitsForTheRestOfTheState) {
    Names journal;  // outlives the world, whose animators hold behaviours writing to it
    HeadlessWorld headless;
    auto controller = std::make_shared<AnimatorController>("Jumper");
    controller->AddState("Idle", MakeClip("idle", 1, true)).AddBehaviour<StateJournal>(&journal);
    // The behaviour that switches away stands between two journals, so the first is told of the
    // enter before Play is called and the second after it.
    controller->AddState("Land", MakeClip("land", 1, false))
        .AddBehaviour<StateJournal>(&journal)
        .AddBehaviour<MoveOn>("Idle")
        .AddBehaviour<StateJournal>(&journal);
    // Entering this state asks for the same state again, without end; the animator has to break
    // the chain off itself.
    controller->AddState("Loop", nullptr).AddBehaviour<MoveOn>("Loop");
    Animator& animator = headless.World().CreateObject("jumper").AddComponent<Animator>(controller);
    // Drops the "enter Idle" noted when the animator was added.
    journal.clear();

    animator.Play("Land");
    // No step in between: both switches are done by the time Play returns.
    EXPECT_TRUE(animator.IsInState("Idle"));
    // Switching in the middle of MoveOn would put the exits and "enter Idle" ahead of the second
    // "enter Land".
    EXPECT_EQ(journal, (Names{"exit Idle", "enter Land", "enter Land", "exit Land", "exit Land",
                              "enter Idle"}))
        << "every behaviour of Land sees its enter and its exit";

    animator.Play("Loop");
    EXPECT_TRUE(animator.IsInState("Loop"));
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Error),
              (Names{"jumper (engine::Animator): state behaviours keep switching states; "
                     "stopped in 'Loop'."}));
}

// --- Time ---

TEST(AnimatorTime, TimeScaleZeroFreezesGameTimeAnimatorsWhileRealTimeOnesGoOn) {
    Names gameKeys;
    Names realKeys;
    HeadlessWorld headless(0.1);
    auto controller = std::make_shared<AnimatorController>("Pulse");
    controller->AddTrigger("go");
    controller->AddState("Pulse", MakeClip("pulse", 1, true, {{0.5f, "Beat"}}));
    controller->AddState("Gone", nullptr);
    controller->AddTransition("Pulse", "Gone").When("go", ConditionMode::True);
    SceneObject& gameObject = headless.World().CreateObject("game");
    RecordKeys(gameObject, gameKeys);
    Animator& game = gameObject.AddComponent<Animator>(controller);
    SceneObject& menuObject = headless.World().CreateObject("menu");
    RecordKeys(menuObject, realKeys);
    Animator& menu = menuObject.AddComponent<Animator>(controller);
    // Only this animator follows real time; the other one, on the same controller, follows the
    // scaled game time.
    menu.SetUpdateInRealTime(true);
    headless.Step(2);

    headless.World().GetTime().SetTimeScale(0);
    // Set while time stands still. It has to wait through the ten frozen frames and still be there
    // when time runs again.
    game.SetTrigger("go");
    headless.Step(10);
    EXPECT_NEAR(game.NormalizedTime(), 0.2f, 1e-4);
    EXPECT_TRUE(game.IsInState("Pulse")) << "a frozen animator takes no transition";
    EXPECT_TRUE(gameKeys.empty());
    // Two frames before the freeze and ten during it make 1.2 loops, which passes the beat at 0.5
    // once; the next would come at 1.5.
    EXPECT_NEAR(menu.NormalizedTime(), 1.2f, 1e-4);
    EXPECT_EQ(realKeys, (Names{"Beat"}));

    headless.World().GetTime().SetTimeScale(1);
    headless.Step();
    EXPECT_TRUE(game.IsInState("Gone"));
}

TEST(AnimatorTime, AnimatorAndStateSpeedsMultiplyAndADisabledAnimatorWaits) {
    HeadlessWorld headless(0.1);
    auto controller = std::make_shared<AnimatorController>("Sprinter");
    // State speed 4 times the animator's 0.5 gives 2, so five tenths of a second play one second
    // of the two-second clip.
    controller->AddState("Sprint", MakeClip("sprint", 2, true)).Speed(4);
    Animator& animator =
        headless.World().CreateObject("sprinter").AddComponent<Animator>(controller);
    animator.SetSpeed(0.5f);
    headless.Step(5);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4) << "0.5 s at twice the speed of a 2 s clip";

    // The five frames while disabled add nothing, nor are they caught up later. The one frame
    // afterwards adds 0.1 s * 2 / 2 s = 0.1, from 0.5 to 0.6.
    animator.SetEnabled(false);
    headless.Step(5);
    animator.SetEnabled(true);
    headless.Step();
    EXPECT_NEAR(animator.NormalizedTime(), 0.6f, 1e-4);
}

// --- Sleep ---

// A small scene of animators and what is done to them on given frames.
struct SleepScene {
    // Not owned; they belong to the world they were built in. Their order is the order of the
    // lines in the journal.
    std::vector<Animator*> animators;
    // Called before the step of each frame, counted from 0. It may be left empty.
    std::function<void(int frame)> script;
};

// Writes down, frame by frame, every key frame heard and each animator's state and exact time,
// over forty frames of a tenth of a second; with `keepAwake`, none of the animators may sleep or
// take a quick frame at rest. `slept` tells whether one did sleep.
Names SleepJournal(const std::function<SleepScene(World&, Names&)>& build, bool keepAwake,
                   bool& slept) {
    // World and scene are made afresh in each call, so two runs of the same build share no state
    // and their journals can be compared line by line.
    HeadlessWorld headless(0.1);
    Names journal;
    SleepScene scene = build(headless.World(), journal);
    slept = false;
    for (int frame = 0; frame < 40; ++frame) {
        for (Animator* animator : scene.animators)
            animator->KeepAwake(keepAwake);
        // Calling an empty std::function would throw.
        if (scene.script)
            scene.script(frame);
        // Written before the step, so keys heard during it stand between the frame's number and
        // its state lines, and a key moved to another frame shows as a difference.
        journal.push_back("frame " + std::to_string(frame));
        headless.Step();
        for (Animator* animator : scene.animators) {
            // Nine significant digits tell any two different 32-bit floats apart, so even a
            // difference in the last bit of the time is seen.
            journal.push_back(fmt::format("{} {} {:.9g}", animator->GetName(),
                                          animator->CurrentStateName(),
                                          animator->NormalizedTime()));
            // Asked after each step and kept once true, because an animator that slept may be
            // awake again by the last frame.
            slept = slept || animator->IsAsleep();
        }
    }
    return journal;
}

// An animator on its own object whose key frames go into the journal under the object's name.
Animator& JournaledAnimator(World& world, const std::string& name,
                            std::shared_ptr<const AnimatorController> controller, Names& journal) {
    SceneObject& object = world.CreateObject(name);
    // The name is captured by copy because the listener outlives this call; the journal is
    // captured by reference and must outlive the steps.
    object.AddComponent<AnimationEventRelay>().KeyFrame.AddListener(
        [&journal, name](const AnimationEvent& key) { journal.push_back(name + " " + key.name); });
    return object.AddComponent<Animator>(std::move(controller));
}

// Falls from a loop into a one-second fall with its key at the very end; "up" stands it up.
std::shared_ptr<AnimatorController> FallController() {
    auto controller = std::make_shared<AnimatorController>("Faller");
    controller->AddTrigger("fall");
    controller->AddBool("up");
    controller->AddState("Stand", MakeClip("stand", 1, true, {{0.5f, "Step"}}));
    // With the key at the very end, an animator that went to sleep a moment too early would lose
    // "Thud".
    controller->AddState("Fall", MakeClip("fall", 1, false, {{1, "Thud"}}));
    // May not re-enter Fall, so a "fall" trigger set while already falling or lying stays
    // unconsumed.
    controller->AddAnyStateTransition("Fall").When("fall", ConditionMode::True);
    controller->AddTransition("Fall", "Stand").When("up", ConditionMode::True);
    return controller;
}

// Runs a looping clip with two keys at a state speed; "swing" plays a swing whose first exit
// time opens only while "back" is set, and which otherwise runs to its end and stops there.
std::shared_ptr<AnimatorController> RunController() {
    auto controller = std::make_shared<AnimatorController>("Runner");
    controller->AddTrigger("swing");
    controller->AddBool("back");
    // At this speed a frame of a tenth plays 0.13 s of the 0.7 s clip, about 0.186 of a pass.
    controller->AddState("Run", MakeClip("run", 0.7f, true, {{0.2f, "Left"}, {0.65f, "Right"}}))
        .Speed(1.3f);
    controller->AddState("Swing", MakeClip("swing", 0.9f, false, {{0.3f, "Swish"}}));
    controller->AddState("Done", MakeClip("done", 0.4f, false));
    controller->AddAnyStateTransition("Swing").When("swing", ConditionMode::True);
    controller->AddTransition("Swing", "Run").ExitTime(0.5f).When("back", ConditionMode::True);
    controller->AddTransition("Swing", "Done").ExitTime(1);
    return controller;
}

TEST(AnimatorSleep, ASleepingAnimatorLeavesTheSamePosesKeysAndStatesAsOneKeptAwake) {
    using Build = std::function<SleepScene(World&, Names&)>;
    // One faller, with what happens to it.
    const auto faller = [](std::function<void(Animator&, int)> script) -> Build {
        // Each case is built twice, once free to sleep and once kept awake, so the builder makes
        // its own controller each time and holds the script by copy.
        return [script](World& world, Names& journal) {
            Animator& animator = JournaledAnimator(world, "faller", FallController(), journal);
            return SleepScene{{&animator},
                              [&animator, script](int frame) { script(animator, frame); }};
        };
    };
    struct Case {
        const char* what;
        Build build;
    };
    const std::vector<Case> cases = {
        {"a fall played to its end, stood up by a parameter", faller([](Animator& a, int frame) {
             // The fall takes about ten frames, so it has long ended when "up" is set at frame 25.
             if (frame == 2)
                 a.SetTrigger("fall");
             if (frame == 25)
                 a.SetBool("up", true);
         })},
        {"woken by a state played, and again by a trigger", faller([](Animator& a, int frame) {
             // Starting half way leaves half a second to play, and starting at 0.9 only a tenth,
             // so the animator is at rest again well before the next call.
             if (frame == 1)
                 a.Play("Fall", 0.5f);
             if (frame == 15)
                 a.Play("Fall", 0.9f);
             // The animator is already in Fall, which may not re-enter itself, so this trigger
             // causes no switch and must leave the journal as if nobody had slept.
             if (frame == 30)
                 a.SetTrigger("fall");
         })},
        {"a parameter set to the value it has, and one no transition asks for",
         faller([](Animator& a, int frame) {
             if (frame == 0)
                 a.Play("Fall");
             // "up" is false from the start, so this write changes no value.
             if (frame == 20)
                 a.SetBool("up", false);
             if (frame == 22) {
                 // Set and taken back between two steps, so no update ever sees the trigger.
                 a.SetTrigger("fall");
                 a.ResetTrigger("fall");
             }
         })},
        {"switched off and on again while asleep", faller([](Animator& a, int frame) {
             if (frame == 0)
                 a.Play("Fall");
             // Off for the steps of frames 20 to 23. Waking at frame 30 must still work after the
             // animator was switched off in its sleep.
             if (frame == 20)
                 a.SetEnabled(false);
             if (frame == 24)
                 a.SetEnabled(true);
             if (frame == 30)
                 a.SetBool("up", true);
         })},
        {"a new controller while asleep", faller([](Animator& a, int frame) {
             if (frame == 0)
                 a.Play("Fall");
             if (frame == 20)
                 a.SetController(FallController());
         })},
        {"an exit time reached whose condition waits, then a state without a clip",
         [](World& world, Names& journal) {
             auto controller = std::make_shared<AnimatorController>("Sitter");
             controller->AddBool("rest");
             // Played out after about five frames. From then on the exit time is met, and only the
             // bool set at frame 20 is lacking.
             controller->AddState("Sit", MakeClip("sit", 0.5f, false, {{0, "Down"}}));
             controller->AddState("Rest", nullptr);
             controller->AddState("Never", MakeClip("never", 1, false, {{0, "Wrong"}}));
             controller->AddTransition("Sit", "Rest").ExitTime(1).When("rest", ConditionMode::True);
             // A finished clip stays at 1: this exit time is never reached.
             controller->AddTransition("Rest", "Never").ExitTime(1.5f);
             Animator& animator = JournaledAnimator(world, "sitter", controller, journal);
             return SleepScene{{&animator}, [&animator](int frame) {
                                   if (frame == 20)
                                       animator.SetBool("rest", true);
                               }};
         }},
        {"a clip without length and its key at the start",
         [](World& world, Names& journal) {
             auto controller = std::make_shared<AnimatorController>("Popper");
             controller->AddInteger("pops");
             controller->AddState("Pop", MakeClip("pop", 0, false, {{0, "Pop"}}));
             // "pops" is never raised above 0, so this way back into the same state stays shut and
             // only Play enters Pop again.
             controller->AddTransition("Pop", "Pop").When("pops", ConditionMode::Greater, 2);
             Animator& animator = JournaledAnimator(world, "popper", controller, journal);
             return SleepScene{{&animator}, [&animator](int frame) {
                                   if (frame == 10 || frame == 20)
                                       animator.Play("Pop");
                               }};
         }},
        {"loops and exit times at changing speeds, the last one run to its end",
         [](World& world, Names& journal) {
             Animator& animator = JournaledAnimator(world, "runner", RunController(), journal);
             return SleepScene{{&animator}, [&animator](int frame) {
                                   if (frame == 3)
                                       animator.SetSpeed(0.5f);
                                   // Together with the state's 1.3 this is 3.25, or 0.325 s a
                                   // frame: nearly half of the 0.7 s loop at once.
                                   if (frame == 8)
                                       animator.SetSpeed(2.5f);
                                   if (frame == 12)
                                       animator.SetTrigger("swing");
                                   if (frame == 13) {
                                       // Slows the swing to 0.03 s a frame, so a wrong guess about
                                       // when the exit time falls due would show over many frames.
                                       animator.SetSpeed(0.3f);
                                       animator.SetBool("back", true);
                                   }
                                   if (frame == 22) {
                                       animator.SetSpeed(2);
                                       // Shuts the exit at half way, so the swing has to run on to
                                       // its exit at 1 and into Done. At 0.2 s a frame, five
                                       // frames cover the 0.9 s clip.
                                       animator.SetBool("back", false);
                                       animator.SetTrigger("swing");
                                   }
                               }};
         }},
        {"woken in a step by another's key, one ahead of it in order and one behind",
         [](World& world, Names& journal) {
             // The order of creation is the point of this case: one sleeper is made before the
             // animator that wakes it and one after.
             Animator& ahead = JournaledAnimator(world, "ahead", FallController(), journal);
             auto poking = std::make_shared<AnimatorController>("Poker");
             // It pokes once the other two have fallen asleep.
             poking->AddState("Poke", MakeClip("poke", 2, false, {{1.55f, "Poke"}}));
             Animator& poker = JournaledAnimator(world, "poker", poking, journal);
             Animator& behind = JournaledAnimator(world, "behind", FallController(), journal);
             poker.GetSceneObject().GetComponent<AnimationEventRelay>()->On(
                 "Poke", [&ahead, &behind](const AnimationEventArgs&) {
                     // Both are woken in the middle of a step, by a handler of a third animator.
                     // Each must take its transition in the same frame as it would have if kept
                     // awake.
                     ahead.SetBool("up", true);
                     behind.SetBool("up", true);
                 });
             return SleepScene{{&ahead, &poker, &behind}, [&ahead, &behind](int frame) {
                                   if (frame == 0) {
                                       ahead.Play("Fall");
                                       behind.Play("Fall");
                                   }
                               }};
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to the failure messages of the checks below.
        SCOPED_TRACE(c.what);
        bool slept = false;
        bool sleptAwake = false;
        const Names sleeping = SleepJournal(c.build, false, slept);
        const Names awake = SleepJournal(c.build, true, sleptAwake);
        // Without a sleep in the first run, the comparison would set two waking runs side by side
        // and prove nothing.
        EXPECT_TRUE(slept) << "the case never put an animator to sleep";
        EXPECT_FALSE(sleptAwake);
        EXPECT_EQ(sleeping, awake);
    }
}

TEST(AnimatorSleep, OnlyAnAnimatorWithNothingLeftToPlaySleeps) {
    HeadlessWorld headless(0.1);
    Names journal;
    Animator& animator = JournaledAnimator(headless.World(), "faller", FallController(), journal);
    // Two full loops with no parameter set: waiting for a trigger alone is no reason to sleep
    // while keys can still come.
    headless.Step(20);
    EXPECT_FALSE(animator.IsAsleep()) << "a looping clip plays on";
    animator.SetTrigger("fall");
    // These ten frames include the one that takes the transition into the one-second fall.
    headless.Step(10);
    EXPECT_FALSE(animator.IsAsleep()) << "the fall has not ended yet";
    headless.Step(2);
    EXPECT_TRUE(animator.IsAsleep());
    // The key at the end has been fired exactly once by the time the animator sleeps.
    EXPECT_EQ(Count(journal, "faller Thud"), 1);
    animator.SetBool("up", true);
    // The write itself wakes the animator; the transition follows in the next step.
    EXPECT_FALSE(animator.IsAsleep());
    headless.Step();
    EXPECT_TRUE(animator.IsInState("Stand"));
}

// --- Parameters and authoring mistakes ---

TEST(AnimatorParameters, UnknownOrMistypedNamesChangeNothingAndWarnOncePerName) {
    HeadlessWorld headless;
    auto controller = ChampionController();
    World& world = headless.World();
    Animator& animator = world.CreateObject("champion").AddComponent<Animator>(controller);
    // Repeats the same mistakes over three frames, so a warning for each call would come out many
    // times over.
    for (int frame = 0; frame < 3; ++frame) {
        animator.SetBool("jump", true);
        EXPECT_FALSE(animator.GetBool("jump"));
        animator.SetFloat("walk", 1);
        // Reading the bool as an integer is a mistake as well, but it adds no warning, since one
        // has already been given for "walk".
        EXPECT_EQ(animator.GetInteger("walk"), 0);
        EXPECT_FALSE(animator.Play("Fly"));
        headless.Step();
    }
    EXPECT_FALSE(animator.GetBool("walk")) << "a mistyped write leaves the value alone";
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Warning),
              (Names{"champion (engine::Animator): no animator parameter 'jump'.",
                     "champion (engine::Animator): animator parameter 'walk' is a bool, not a "
                     "float.",
                     "champion (engine::Animator): no animator state 'Fly' to play."}));

    // An animator without a controller has no states and no parameters. Its calls are harmless:
    // the state name is empty, and a trigger only draws the usual warning.
    Animator& bare = world.CreateObject("bare").AddComponent<Animator>();
    bare.SetTrigger("attack");
    EXPECT_EQ(bare.CurrentStateName(), "");
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Warning, "bare (engine::Animator): no animator parameter 'attack'."));
}

TEST(AnimatorController, AuthoringMistakesAreLoggedAndBrokenTransitionsNeverFire) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing; their auto
        // parameter becomes TransitionBuilder on conversion.
        void (*author)(AnimatorController::TransitionBuilder&);
        const char* error;
    };
    const Case cases[] = {
        {[](auto& t) { t.When("jump", ConditionMode::True); }, "tests an unknown parameter 'jump'"},
        {[](auto& t) { t.When("walk", ConditionMode::Greater, 0); },
         "tests parameter 'walk' in a way that does not fit its type"},
        {[](auto& t) { t.When("attack", ConditionMode::False); },
         "tests parameter 'attack' in a way that does not fit its type"},
        {[](auto& t) { t.When("speed", ConditionMode::True); },
         "tests parameter 'speed' in a way that does not fit its type"},
        {[](auto& t) { t.ExitTime(-1); }, "has an invalid exit time -1"},
    };
    for (const Case& c : cases) {
        HeadlessWorld headless;
        auto controller = std::make_shared<AnimatorController>("Faulty");
        controller->AddTrigger("attack");
        controller->AddBool("walk");
        controller->AddFloat("speed");
        controller->AddState("Idle", MakeClip("idle", 1, true));
        controller->AddState("Other", MakeClip("other", 1, true));
        // Kept in a variable because the case's function takes the builder by non-const reference.
        auto transition = controller->AddTransition("Idle", "Other");
        c.author(transition);
        const std::string expected =
            std::string("Animator controller 'Faulty': transition Idle -> Other ") + c.error +
            "; it never fires.";
        // The error is there before any animator uses the controller, so it comes from the
        // authoring and not from playing.
        EXPECT_EQ(headless.LogLines().Messages(LogLevel::Error), (Names{expected}));

        Animator& animator =
            headless.World().CreateObject("faulty").AddComponent<Animator>(controller);
        // Read loosely, these values would open some of the faulty conditions, such as "walk"
        // greater than 0 or "speed" taken as true. The transition must stay shut all the same.
        animator.SetTrigger("attack");
        animator.SetBool("walk", true);
        animator.SetFloat("speed", 5);
        headless.Step(3);
        EXPECT_TRUE(animator.IsInState("Idle")) << c.error;
    }
}

TEST(AnimatorController, RefusedNamesAndStatesAreLogged) {
    LogCapture log;
    AnimatorController controller("Faulty");
    EXPECT_TRUE(controller.AddBool("walk"));
    EXPECT_FALSE(controller.AddFloat("walk"));
    EXPECT_FALSE(controller.AddTrigger(""));
    controller.AddState("Idle", nullptr);
    // The name is taken, so the state is refused, but a builder still comes back and the chained
    // Speed must not reach the first Idle.
    controller.AddState("Idle", nullptr).Speed(2);
    // Here only the speed is refused; the state itself is kept at speed 1.
    controller.AddState("Walk", nullptr).Speed(-1);
    controller.AddTransition("Idle", "Nowhere").When("walk", ConditionMode::True);
    EXPECT_FALSE(controller.SetDefaultState("Nowhere"));

    EXPECT_EQ(controller.Parameters().size(), 1u);
    ASSERT_EQ(controller.States().size(), 2u);
    EXPECT_EQ(controller.States()[0].speed, 1) << "a refused state's builder does nothing";
    EXPECT_EQ(controller.States()[1].speed, 1);
    EXPECT_TRUE(controller.States()[0].transitions.empty());
    // Index 0 is Idle, the first state added; the refused default leaves it in place.
    EXPECT_EQ(controller.DefaultState(), 0);
    // One each for the second "walk", the empty name, the second "Idle", the negative speed, the
    // transition to "Nowhere" and the default state "Nowhere".
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 6u);
}

// --- Clip player ---

TEST(ClipPlayer, PlaysLoopsStopsAtTheEndAndFiresKeys) {
    Names keys;
    HeadlessWorld headless(0.1);
    SceneObject& chest = headless.World().CreateObject("chest");
    RecordKeys(chest, keys);
    ClipPlayer& player = chest.AddComponent<ClipPlayer>();
    player.AddClip(MakeClip("open", 1, false, {{0, "Creak"}, {1, "Thud"}}));
    player.AddClip(MakeClip("glow", 0.5f, true, {{0, "Shine"}}));
    // Adding clips does not start one.
    EXPECT_FALSE(player.IsPlaying());

    EXPECT_TRUE(player.Play("open"));
    // Runs half a second past the end, so that a clip which failed to stop would go on and show
    // it.
    headless.Step(15);
    EXPECT_FALSE(player.IsPlaying()) << "a clip that does not loop stops at its end";
    EXPECT_FLOAT_EQ(player.NormalizedTime(), 1);
    EXPECT_EQ(keys, (Names{"Creak", "Thud"}));

    keys.clear();
    EXPECT_TRUE(player.Play("glow"));
    // 1.9 seconds over a half-second loop: "Shine" comes at 0, 0.5, 1.0 and 1.5, and the fifth
    // would be due at 2.0.
    headless.Step(19);
    EXPECT_TRUE(player.IsPlaying("glow"));
    EXPECT_FALSE(player.IsPlaying("open"));
    EXPECT_EQ(keys, (Names{"Shine", "Shine", "Shine", "Shine"}));

    player.Stop();
    headless.Step(5);
    EXPECT_FALSE(player.IsPlaying());
    // The time counts seconds over all loops, so it is 1.9 and not 0.4, the place within the
    // current pass.
    EXPECT_NEAR(player.ClipTime(), 1.9, 1e-4) << "a stopped clip holds its pose";
    EXPECT_EQ(keys.size(), 4u);

    EXPECT_FALSE(player.Play("close"));
    // The second call fails like the first, but the missing name is warned about only once.
    EXPECT_FALSE(player.Play("close"));
    EXPECT_EQ(headless.LogLines().Messages(LogLevel::Warning),
              (Names{"chest (engine::ClipPlayer): no clip 'close' to play."}));
}

}  // namespace
}  // namespace engine
