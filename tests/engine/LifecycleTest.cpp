/*
 * Plays small scenes in a headless world and compares the exact sequence of lifecycle steps with a
 * written list. Behaviours append strings such as "a:frame" to a journal the test owns, while
 * creating, switching, stepping and destroying objects drives them. Tests clear the journal
 * between phases so that a comparison covers one phase alone. Behaviours hold the journal by
 * reference, so it has to be declared before the world. The longest test plays each hierarchy
 * change in two worlds, one of them made to count its stepping order afresh, and compares the two
 * journals.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

// Writes every lifecycle step it receives into a shared journal.
class Journal : public Behaviour {
public:
    // The vector is kept by reference, so entries land in the caller's journal. An empty tag means
    // that entries carry the object's name; tests that put several journals on one object pass
    // tags to tell them apart.
    explicit Journal(std::vector<std::string>& journal, std::string tag = "")
        : journal_(journal), tag_(std::move(tag)) {}
    // Public so that a test can set it after AddComponent returns. The create entry prints it,
    // which shows the value it had at that moment.
    std::string field = "default";

protected:
    // On an object named "a" an untagged journal writes "a:enable"; with the tag "root.1" it
    // writes "root.1:enable" whatever the object is called.
    void Note(const std::string& step) {
        journal_.push_back((tag_.empty() ? GetName() : tag_) + ":" + step);
    }
    void OnCreate() override { Note("create(" + field + ")"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnEndOfFrame() override { Note("end"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnAppQuit() override { Note("quit"); }

private:
    std::vector<std::string>& journal_;
    std::string tag_;
};

using Steps = std::vector<std::string>;

// Create and enable run inside AddComponent on an active object, the first-frame step comes once
// ahead of the first frame step, and disable precedes destroy.
TEST(Lifecycle, StepsRunInTheirFixedOrder) {
    Steps journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld headless;
    SceneObject& object = headless.World().CreateObject("a");
    object.AddComponent<Journal>(journal);
    // No frame has run yet, so both entries must come from AddComponent itself.
    EXPECT_EQ(journal, (Steps{"a:create(default)", "a:enable"}));
    journal.clear();

    // Two frames tell the one-time step from the repeated ones: one "first" and twice the three
    // frame steps make seven entries.
    headless.Step(2);
    EXPECT_EQ(journal,
              (Steps{"a:first", "a:frame", "a:late", "a:end", "a:frame", "a:late", "a:end"}));
    journal.clear();

    headless.World().SetAppPaused(true);
    headless.World().SetAppPaused(false);
    // Asked for before the frame starts, so the frame that follows adds disable and destroy but no
    // frame, late or end entry.
    object.Destroy();
    headless.Step();
    EXPECT_EQ(journal, (Steps{"a:pause", "a:resume", "a:disable", "a:destroy"}));
}

TEST(Lifecycle, PreOrderOverTheHierarchyAndAttachmentOrderWithinAnObject) {
    Steps journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld headless;
    World& world = headless.World();
    SceneObject& root = world.CreateObject("root");
    SceneObject& child = world.CreateObject("child", root);
    SceneObject& grandchild = world.CreateObject("grandchild", child);
    SceneObject& second = world.CreateObject("second");
    // The behaviours are attached in an order unlike the expected one, so attachment order across
    // objects cannot produce the result. It decides only between root.1 and root.2, which share an
    // object.
    second.AddComponent<Journal>(journal, "second");
    grandchild.AddComponent<Journal>(journal, "grandchild");
    root.AddComponent<Journal>(journal, "root.1");
    root.AddComponent<Journal>(journal, "root.2");
    child.AddComponent<Journal>(journal, "child");
    // Drops the create and enable entries, which follow the order of the AddComponent calls above.
    journal.clear();

    headless.Step();
    Steps frames;
    // The step also journals first, late and end entries; only the frame step's are kept, in the
    // order they came.
    for (const auto& entry : journal)
        if (entry.ends_with(":frame"))
            frames.push_back(entry);
    EXPECT_EQ(frames, (Steps{"root.1:frame", "root.2:frame", "child:frame", "grandchild:frame",
                             "second:frame"}));
}

TEST(Lifecycle, ActivationRunsCreateOnceAndEnableDisableDownTheHierarchy) {
    Steps journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld headless;
    World& world = headless.World();
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& child = world.CreateObject("child", parent);
    SceneObject& off = world.CreateObject("off", parent);
    // Both objects are switched off before they get a behaviour, because AddComponent on an active
    // object would run create and enable at once.
    parent.SetActive(false);
    off.SetActive(false);
    child.AddComponent<Journal>(journal);
    off.AddComponent<Journal>(journal);
    EXPECT_TRUE(journal.empty()) << "nothing runs on an inactive object";

    // The child is switched on itself and slept only because of its parent, so it wakes now. The
    // other object has its own switch off and needs more than an active parent.
    parent.SetActive(true);
    EXPECT_EQ(journal, (Steps{"child:create(default)", "child:enable"}))
        << "a child switched off itself stays asleep";
    journal.clear();

    // Going off and on again brings disable and enable without a second create, which runs once in
    // a behaviour's life.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(journal, (Steps{"child:disable", "child:enable"}));
    journal.clear();

    // This behaviour has not had a frame yet, so its first-frame step is still owed. The step
    // while it is disabled must not use it up: "first" appears only after it is enabled again.
    Journal& late = *child.GetComponent<Journal>();
    late.SetEnabled(false);
    headless.Step();
    EXPECT_EQ(journal, (Steps{"child:disable"})) << "a disabled behaviour gets no frame steps";
    journal.clear();
    late.SetEnabled(true);
    headless.Step();
    EXPECT_EQ(journal,
              (Steps{"child:enable", "child:first", "child:frame", "child:late", "child:end"}));
}

TEST(Lifecycle, ConstructionScopeLetsBuildersSetFieldsBeforeCreate) {
    Steps journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld headless;
    {
        // While the scope lives, AddComponent holds create and enable back; both run when the
        // scope ends at the closing brace. The inner block is there to fix that moment.
        World::ConstructionScope scope(headless.World());
        SceneObject& object = headless.World().CreateObject("built");
        // The field is set after AddComponent has returned. Without the scope, create would
        // already have journaled "create(default)" by then.
        object.AddComponent<Journal>(journal).field = "authored";
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (Steps{"built:create(authored)", "built:enable"}));
}

TEST(Lifecycle, ABehaviourAddedDuringAFrameStartsOnTheNextFrame) {
    Steps journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld headless;

    // Adds one journaling object from inside its own frame step, which is the moment under test.
    class Spawner : public Behaviour {
    public:
        explicit Spawner(Steps& journal) : journal_(journal) {}
        void OnFrame() override {
            // Keeps the second step from making another object, whose create and enable entries
            // would mix with those of the first.
            if (!spawned_)
                GetWorld().CreateObject("spawned").AddComponent<Journal>(journal_);
            spawned_ = true;
        }

    private:
        Steps& journal_;
        bool spawned_ = false;
    };
    headless.World().CreateObject("spawner").AddComponent<Spawner>(journal);
    // The new behaviour is created and enabled during this frame, but gets none of its frame
    // steps, not even late and end, which were still to come when it was added.
    headless.Step();
    EXPECT_EQ(journal, (Steps{"spawned:create(default)", "spawned:enable"}));
    journal.clear();
    headless.Step();
    EXPECT_EQ(journal, (Steps{"spawned:first", "spawned:frame", "spawned:late", "spawned:end"}));
}

TEST(Lifecycle, DestroyDuringAFrameStopsStepsAtOnceAndDeletesAtTheEnd) {
    Steps journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld headless;
    World& world = headless.World();

    // Destroys its victim from inside a frame step and records at once what the world then answers
    // about it.
    class Destroyer : public Behaviour {
    public:
        Ref<SceneObject> victim;
        // Both flags start at the opposite of what the test expects, so a destroyer that never
        // acted would fail the checks.
        bool resolvedAfterRequest = false;
        bool foundAfterRequest = true;
        void OnFrame() override {
            // The handle is empty in the warm-up step, before the test hands over a victim, and
            // again after the reset below.
            if (!victim)
                return;
            victim->Destroy();
            resolvedAfterRequest = static_cast<bool>(victim);
            // The journal sits on a child of the destroyed parent, so finding none shows that a
            // pending destruction covers the objects below as well.
            foundAfterRequest = GetWorld().FindObjectOfType<Journal>() != nullptr;
            victim.Reset();
        }
    };
    // Created first so that it steps before the child in the same frame. The other way round,
    // "child:frame" would be in the journal before the request was made.
    Destroyer& destroyer = world.CreateObject("destroyer").AddComponent<Destroyer>();
    SceneObject& parent = world.CreateObject("parent");
    Journal& behaviour = world.CreateObject("child", parent).AddComponent<Journal>(journal);
    Ref<SceneObject> parentRef(parent);
    Ref<Journal> behaviourRef(behaviour);
    // Uses up the child's first-frame step, so that later entries can only come from the
    // destruction.
    headless.Step();
    journal.clear();

    destroyer.victim = parentRef;
    headless.Step();
    EXPECT_TRUE(destroyer.resolvedAfterRequest);
    EXPECT_FALSE(destroyer.foundAfterRequest) << "an object pending destruction is not found";
    EXPECT_EQ(journal, (Steps{"child:disable", "child:destroy"}))
        << "no frame steps after the request";
    // Once the frame has ended, the handle to the parent and the one to the behaviour on its child
    // are both empty, though nobody reset them.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(behaviourRef);
}

TEST(Lifecycle, HandlesStillResolveUntilTheEndOfTheFrame) {
    HeadlessWorld headless;
    World& world = headless.World();
    SceneObject& object = world.CreateObject("doomed");
    Ref<SceneObject> handle(object);
    // Destroy only marks the object here; it can still be reached through the handle until a frame
    // has run to its end.
    object.Destroy();
    EXPECT_TRUE(handle) << "still there until the frame ends";
    EXPECT_TRUE(handle->IsDestroying());
    headless.Step();
    EXPECT_FALSE(handle);
    // A handle whose object is gone compares equal to nullptr without having been reset.
    EXPECT_EQ(handle, nullptr);
}

TEST(Lifecycle, AHandleStaysEmptyWhenItsObjectsMemoryIsReused) {
    Steps journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld headless;
    World& world = headless.World();
    SceneObject& first = world.CreateObject("first");
    Journal& firstBehaviour = first.AddComponent<Journal>(journal);
    // Addresses are kept as plain void pointers, for comparison only. They are never dereferenced,
    // since the objects behind them are deleted below.
    const void* objectBlock = &first;
    const void* behaviourBlock = &firstBehaviour;
    Ref<SceneObject> objectHandle(first);
    Ref<Journal> behaviourHandle(firstBehaviour);
    first.Destroy();
    headless.Step();

    // Deleted objects give their blocks back for the next of their size to take.
    SceneObject& second = world.CreateObject("second");
    Journal& secondBehaviour = second.AddComponent<Journal>(journal);
    // The test needs the new object and behaviour to sit at the old addresses. If they do not, the
    // checks below would prove nothing, so it stops here.
    ASSERT_EQ(static_cast<const void*>(&second), objectBlock);
    ASSERT_EQ(static_cast<const void*>(&secondBehaviour), behaviourBlock);
    // A live object now stands at the address the old handle was made for, yet the handle stays
    // empty. A handle therefore cannot judge by address alone.
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(behaviourHandle);
    EXPECT_FALSE(objectHandle == Ref<SceneObject>(second));
    // A handle made from the new behaviour at that same address does resolve, and to the new
    // owner.
    EXPECT_EQ(Ref<Journal>(secondBehaviour)->GetName(), "second");
}

TEST(Lifecycle, QuitSendsQuitThenDestroysEverything) {
    Steps journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld headless;
    World& world = headless.World();
    world.CreateObject("a").AddComponent<Journal>(journal);
    SceneObject& kept = world.CreateObject("kept");
    kept.AddComponent<Journal>(journal);
    // Surviving scene loads does not spare an object from quitting: "kept" is told to quit and
    // destroyed like the other one.
    kept.MarkSurviveSceneLoads();
    journal.clear();
    // Both objects hear quit before either is disabled; after that each gets disable and destroy
    // together, one object after the other.
    world.Quit();
    EXPECT_EQ(journal, (Steps{"a:quit", "kept:quit", "a:disable", "a:destroy", "kept:disable",
                              "kept:destroy"}));
    EXPECT_TRUE(world.HasQuit());
}

TEST(Lifecycle, FailingBehaviourIsLoggedAndTheOthersRunOn) {
    Steps journal;  // outlives the world, whose teardown still writes to it
    HeadlessWorld headless;
    // Throws in every frame step. The override is private, which does not matter to a virtual call
    // made through the base class.
    class Failing : public Behaviour {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    // Made before "good", so its failure comes first in the frame step and would cost the other
    // its step if it stopped the loop.
    headless.World().CreateObject("bad").AddComponent<Failing>();
    headless.World().CreateObject("good").AddComponent<Journal>(journal);
    headless.Step();
    // The line names the object, the type and the exception's text. The type is a class local to
    // this test, so renaming the test or the namespace changes the expected string.
    EXPECT_TRUE(headless.LogLines().Contains(
        LogLevel::Error,
        "bad (engine::(anonymous "
        "namespace)::Lifecycle_FailingBehaviourIsLoggedAndTheOthersRunOn_Test::TestBody()::Failing)"
        " failed in a lifecycle step: boom"));
    // Searches for one entry instead of comparing the journal, which also holds create, enable and
    // the other steps.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "good:frame"), journal.end());
}

// The frame loop passes a behaviour by for the frame steps it leaves at their default; the
// steps it does override keep coming, in stepping order, also after the hierarchy changes.
TEST(Lifecycle, BehavioursGetTheFrameStepsTheyOverride) {
    Steps journal;
    HeadlessWorld headless;
    // Overrides the frame step alone. Watcher inherits that override and adds first and late, so
    // the two take part in different sets of steps.
    class Walker : public Behaviour {
    public:
        Walker(Steps& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    protected:
        void OnFrame() override { journal_.push_back(tag_ + ":frame"); }
        Steps& journal_;
        std::string tag_;
    };
    class Watcher : public Walker {
    public:
        using Walker::Walker;

    protected:
        void OnFirstFrame() override { journal_.push_back(tag_ + ":first"); }
        void OnLateFrame() override { journal_.push_back(tag_ + ":late"); }
    };
    SceneObject& object = headless.World().CreateObject("a");
    object.AddComponent<Walker>(journal, "walker");
    auto& watcher = object.AddComponent<Watcher>(journal, "watcher");
    // Disabled before any frame, so its first-frame step is still waiting when it is enabled
    // further down.
    watcher.SetEnabled(false);
    headless.Step(2);
    EXPECT_EQ(journal, (Steps{"walker:frame", "walker:frame"}));

    journal.clear();
    watcher.SetEnabled(true);
    // A second root, created after the first frames, has to step behind both behaviours of the
    // older root.
    headless.World().CreateObject("b").AddComponent<Walker>(journal, "late walker");
    headless.Step(2);
    // The first frame gives one first, three frame and one late entry, the second the same without
    // first: nine in all. Walkers leave no late entry because they do not override that step.
    EXPECT_EQ(journal, (Steps{"watcher:first", "walker:frame", "watcher:frame", "late walker:frame",
                              "watcher:late", "walker:frame", "watcher:frame", "late walker:frame",
                              "watcher:late"}));

    journal.clear();
    // Takes walker and watcher away together; only the behaviour on the other root is left to
    // step.
    object.Destroy();
    headless.Step();
    EXPECT_EQ(journal, (Steps{"late walker:frame"}));
}

TEST(Lifecycle, ASwitchedOffBehaviourRejoinsItsStepsInOrderAndOnce) {
    Steps journal;
    HeadlessWorld headless;
    // Switches the next behaviour off in its frame step and on again in its late step, when told.
    class Switch : public Behaviour {
    public:
        // Must be set before flicker is turned on, because both steps use it without a check.
        Behaviour* target = nullptr;
        bool flicker = false;

    protected:
        void OnFrame() override {
            if (flicker)
                target->SetEnabled(false);
        }
        void OnLateFrame() override {
            if (flicker)
                target->SetEnabled(true);
        }
    };
    SceneObject& object = headless.World().CreateObject("o");
    // Attached ahead of the target, so it acts before the target's turn within a step. Switching
    // off thus comes in time for the target to miss that frame step, and switching on in time for
    // it to get the late step.
    auto& toggle = object.AddComponent<Switch>();
    auto& a = object.AddComponent<Journal>(journal, "a");
    object.AddComponent<Journal>(journal, "b");
    toggle.target = &a;
    // Spends the first-frame steps of both journals so that they do not appear in the lists below.
    headless.Step();
    journal.clear();

    // Off for whole frames, then on again: it takes its place before b in every step.
    a.SetEnabled(false);
    headless.Step(2);
    a.SetEnabled(true);
    headless.Step();
    EXPECT_EQ(journal,
              (Steps{"a:disable", "b:frame", "b:late", "b:end", "b:frame", "b:late", "b:end",
                     "a:enable", "a:frame", "b:frame", "a:late", "b:late", "a:end", "b:end"}));

    // Switched off in one frame's frame step and on in its late step: the frame step misses it,
    // the later steps of that frame do not, and the next frame has it once in each.
    journal.clear();
    // On for one frame only. The quiet frame after it shows that the target was put back once and
    // not twice.
    toggle.flicker = true;
    headless.Step();
    toggle.flicker = false;
    headless.Step();
    EXPECT_EQ(journal,
              (Steps{"a:disable", "b:frame", "a:enable", "a:late", "b:late", "a:end", "b:end",
                     "a:frame", "b:frame", "a:late", "b:late", "a:end", "b:end"}));
}

// A world that nothing draws passes picture-only behaviours by for their per-frame steps, and
// for nothing else; drawn again, it steps them in their place from the next step on.
TEST(Lifecycle, AWorldNotDrawnLeavesPictureOnlyBehavioursOutOfTheFrameSteps) {
    Steps journal;
    HeadlessWorld headless;
    World& world = headless.World();
    class Picture : public Journal {
    public:
        // Marked in the constructor, so the mark is already there when create and enable run.
        explicit Picture(Steps& journal) : Journal(journal, "picture") { MarkPictureOnly(); }
    };
    // Switches the world's drawing on or off in its frame step, when told.
    class Switch : public Behaviour {
    public:
        // Below zero leaves the world alone, 0 stops the drawing and 1 starts it. The value stays
        // set, so it is applied again in each later frame until the test changes it.
        int drawnInFrame = -1;

    protected:
        void OnFrame() override {
            if (drawnInFrame >= 0)
                GetWorld().SetDrawn(drawnInFrame == 1);
        }
    };
    EXPECT_TRUE(world.IsDrawn());
    world.SetDrawn(false);
    SceneObject& object = world.CreateObject("o");
    // Attached first, so it changes the drawing while the frame step is under way and before the
    // picture's turn in it.
    auto& toggle = object.AddComponent<Switch>();
    auto& picture = object.AddComponent<Picture>(journal);
    EXPECT_TRUE(picture.IsPictureOnly());
    object.AddComponent<Journal>(journal, "game");
    headless.Step();
    // Going off and on again while nothing is drawn must not bring the picture back into the frame
    // steps. It still gets its disable and enable.
    picture.SetEnabled(false);
    picture.SetEnabled(true);
    headless.Step();
    // The picture has create, enable and first like the other behaviour, and no frame, late or end
    // entry in either frame.
    EXPECT_EQ(journal, (Steps{"picture:create(default)", "picture:enable", "game:create(default)",
                              "game:enable", "picture:first", "game:first", "game:frame",
                              "game:late", "game:end", "picture:disable", "picture:enable",
                              "game:frame", "game:late", "game:end"}));

    journal.clear();
    world.SetDrawn(true);
    headless.Step();
    EXPECT_EQ(journal, (Steps{"picture:frame", "game:frame", "picture:late", "game:late",
                              "picture:end", "game:end"}));

    // Switched off during a frame step: that step still has it, the later ones do not.
    journal.clear();
    // The toggle acts before the picture in the frame step, yet "picture:frame" still comes: a
    // step keeps to the behaviours it began with.
    toggle.drawnInFrame = 0;
    headless.Step();
    EXPECT_EQ(journal, (Steps{"picture:frame", "game:frame", "game:late", "game:end"}));
    journal.clear();
    // The mirror case: the frame step began without the picture and goes on without it, and the
    // late step of the same frame has it again.
    toggle.drawnInFrame = 1;
    headless.Step();
    EXPECT_EQ(journal,
              (Steps{"game:frame", "picture:late", "game:late", "picture:end", "game:end"}));
}

// A hierarchy change played in a world: its objects by name, each with two journaling actors.
class Stage {
public:
    // Journals its steps and runs the change it is handed in the step it is handed to.
    class Actor : public Journal {
    public:
        using Journal::Journal;
        std::function<void()> first, frame, late;  // each runs once, in its step

    protected:
        void OnFirstFrame() override {
            // Journals before running the change, so the actor's own entry stands ahead of
            // whatever the change brings about.
            Journal::OnFirstFrame();
            Run(first);
        }
        void OnFrame() override {
            Journal::OnFrame();
            Run(frame);
        }
        void OnLateFrame() override {
            Journal::OnLateFrame();
            Run(late);
        }

    private:
        // The slot is emptied before the call, so the change runs once even though the step comes
        // round every frame, and a change may put a new one in the slot. An empty slot does
        // nothing.
        static void Run(std::function<void()>& change) {
            if (auto run = std::exchange(change, nullptr))
                run();
        }
    };

    // The scratch object is made whether or not the stage recounts, so that the hierarchies of
    // both variants are the same.
    Stage(HeadlessWorld& headless, Steps& journal, bool recount)
        : headless_(headless),
          journal_(journal),
          recount_(recount),
          scratch_(headless.World().CreateObject("scratch")) {}

    World& GetWorld() { return headless_.World(); }
    // An object with two actors, under a parent or at the root of the active scene.
    SceneObject& Add(const std::string& name, SceneObject* parent = nullptr, bool active = true) {
        // Without a parent the object becomes a root.
        SceneObject& made =
            parent ? GetWorld().CreateObject(name, *parent) : GetWorld().CreateObject(name);
        // Switched before the actors are added, so an inactive object journals no create or enable
        // until something wakes it.
        made.SetActive(active);
        made.AddComponent<Actor>(journal_, name);
        // The second actor shows whether the behaviours of one object move together and keep their
        // order.
        made.AddComponent<Actor>(journal_, name + ".2");
        // A plain pointer that nobody clears when the object is deleted, so a name may be used
        // only while its object exists. A name given again replaces the earlier entry.
        objects_[name] = &made;
        return made;
    }
    // An object without behaviours of its own.
    SceneObject& AddBare(const std::string& name, SceneObject& parent) {
        return *(objects_[name] = &GetWorld().CreateObject(name, parent));
    }
    // An unknown name throws from at(), where the map's own operator would quietly add a null
    // entry.
    SceneObject& operator[](const std::string& name) { return *objects_.at(name); }
    Actor& ActorOf(const std::string& name) { return *objects_.at(name)->GetComponent<Actor>(); }
    // Moves an object; the world that recounts is then made to count its whole order afresh
    // by a change it cannot follow in place.
    void Move(const std::string& name, SceneObject* parent) {
        (*this)[name].SetParent(parent);
        // Silent overrides nothing and journals nothing, so the extra component leaves no trace in
        // the journal that is compared.
        if (recount_)
            scratch_.AddComponent<Silent>();
    }
    void Step(int frames = 1) { headless_.Step(frames); }

private:
    class Silent : public Behaviour {};

    HeadlessWorld& headless_;
    Steps& journal_;
    bool recount_;
    SceneObject& scratch_;
    std::map<std::string, SceneObject*> objects_;
};

// A shot leaving its shooter for the root in its first frame: the rest of that step keeps the
// order it began with, and from the next step on the shot steps last, as the last root.
TEST(Lifecycle, AMovedObjectTakesItsNewPlaceFromTheNextStep) {
    Steps journal;
    HeadlessWorld headless;
    // No recount here, so the expected order has to come from following the move itself.
    Stage stage(headless, journal, false);
    SceneObject& shooter = stage.Add("shooter");
    stage.Add("shot", &shooter);
    stage.Add("c");
    stage.ActorOf("shot").first = [&] { stage.Move("shot", nullptr); };
    journal.clear();
    headless.Step();
    // Six actors in four steps make 24 entries. In the first block the shot still stands before c;
    // from the frame block on, both its actors follow those of c.
    EXPECT_EQ(journal,
              (Steps{"shooter:first", "shooter.2:first", "shot:first",    "shot.2:first",
                     "c:first",       "c.2:first",       "shooter:frame", "shooter.2:frame",
                     "c:frame",       "c.2:frame",       "shot:frame",    "shot.2:frame",
                     "shooter:late",  "shooter.2:late",  "c:late",        "c.2:late",
                     "shot:late",     "shot.2:late",     "shooter:end",   "shooter.2:end",
                     "c:end",         "c.2:end",         "shot:end",      "shot.2:end"}));
}

// Every change of parent keeps the stepping order a full count of the hierarchy gives: each case
// is played twice, once counting the order afresh after each move, and both must step alike (and
// pause alike, which walks the whole order).
TEST(Lifecycle, AMovedSubtreeStepsWhereAFullCountPutsIt) {
    struct Case {
        const char* name;
        // Runs once per variant on a fresh stage, so it must do exactly the same each time and
        // keep nothing between runs.
        std::function<void(Stage&)> play;
    };
    const Case cases[] = {
        {"a shot leaves its shooter for the root on its first frame",
         [](Stage& stage) {
             stage.Add("a");
             SceneObject& shooter = stage.Add("shooter");
             // Inactive during the step below, so that its first frame comes later, among objects
             // that are already running.
             stage.Add("shot", &shooter, false);
             stage.Add("c");
             stage.Step();
             stage.ActorOf("shot").first = [&] { stage.Move("shot", nullptr); };
             stage["shot"].SetActive(true);
             stage.Step(2);
         }},
        {"two shots leave in the same frame, one of them twice",
         [](Stage& stage) {
             SceneObject& shooter = stage.Add("shooter");
             stage.Add("one", &shooter);
             stage.Add("two", &shooter);
             stage.Add("c");
             // Runs after both actors of "one" have had their first-frame step. The moves leave
             // the roots as shooter, c, one, two.
             stage.ActorOf("two").first = [&] {
                 stage.Move("two", nullptr);
                 stage.Move("one", nullptr);
                 stage.Move("two", &stage["shooter"]);
                 stage.Move("two", nullptr);
             };
             stage.Step(2);
         }},
        {"a move, then a change of drawing that counts the order again before the next step",
         [](Stage& stage) {
             stage.Add("a");
             SceneObject& shooter = stage.Add("shooter");
             stage.Add("shot", &shooter);
             stage.Add("c");
             stage.Add("d");
             stage.Step();
             stage.Move("shot", nullptr);
             stage.GetWorld().SetDrawn(false);
             stage.GetWorld().SetDrawn(true);
             stage.Step(2);
         }},
        {"between parents, forwards and backwards, outside and inside frames",
         [](Stage& stage) {
             SceneObject& a = stage.Add("a");
             stage.Add("a1", &a);
             stage.Add("a2", &a);
             SceneObject& b = stage.Add("b");
             stage.Add("b1", &b);
             SceneObject& c = stage.Add("c");
             stage.Step();
             // One object goes to a later root and the next to an earlier one, so the order shifts
             // both ways before a single frame.
             stage.Move("a1", &c);
             stage.Move("b1", &a);
             stage.Step();
             // The moved object stepped before b in this frame step and now belongs behind it. If
             // the running step followed the new order, it would step twice.
             stage.ActorOf("b").frame = [&] { stage.Move("a2", &stage["b"]); };
             // The opposite risk: a1 comes after c and has not had its late step yet, and moving
             // it ahead of c must not cost it that step.
             stage.ActorOf("c").late = [&] { stage.Move("a1", &stage["a"]); };
             stage.Step(2);
         }},
        {"a deep subtree, moved whole and in part",
         [](Stage& stage) {
             SceneObject& a = stage.Add("a");
             SceneObject& x = stage.Add("x", &a);
             SceneObject& y = stage.Add("y", &x);
             stage.Add("z", &y);
             stage.Add("x2", &x);
             SceneObject& c = stage.Add("c");
             stage.Add("w", &c);
             stage.Step();
             stage.Move("x", &c);
             stage.Step();
             // The change runs in z, deep inside the subtree that it moves.
             stage.ActorOf("z").frame = [&] { stage.Move("x", nullptr); };
             // Takes y, with z below it, out of x one step after x itself has moved.
             stage.ActorOf("w").late = [&] { stage.Move("y", &stage["a"]); };
             stage.Step(2);
         }},
        {"inactive objects, and moves that switch a subtree on or off",
         [](Stage& stage) {
             SceneObject& off = stage.Add("off", nullptr, false);
             // This object and the one below it are switched on themselves and sleep only because
             // of "off".
             SceneObject& p = stage.Add("p", &off);
             stage.Add("q", &p);
             stage.Add("b");
             stage.Add("idle", nullptr, false);
             stage.Step();
             stage.Move("p", &stage["b"]);
             stage.Step();
             // The actor's own move puts it under an inactive parent, so it is switched off in the
             // middle of its frame step.
             stage.ActorOf("q").frame = [&] { stage.Move("p", &stage["off"]); };
             stage.Step();
             // Its own switch is off, so the active parent does not wake it.
             stage.Move("idle", &stage["b"]);
             stage.Move("p", nullptr);
             stage.Step(2);
         }},
        {"objects made, destroyed or without behaviours of their own, in the same frame",
         [](Stage& stage) {
             SceneObject& a = stage.Add("a");
             stage.Add("doomed", &a);
             SceneObject& host = stage.Add("host");
             SceneObject& bare = stage.AddBare("bare", host);
             stage.Add("inner", &bare);
             stage.Add("c");
             stage.Step();
             stage.ActorOf("a").frame = [&] {
                 stage["doomed"].Destroy();
                 // Already asked to be destroyed, but still there until the frame ends, so it can
                 // be looked up and moved.
                 stage.Move("doomed", &stage["c"]);
                 // Leaves first, so the object without behaviours moves with no actor below it.
                 stage.Move("inner", &stage["a"]);
                 stage.Move("bare", &stage["c"]);
             };
             stage.ActorOf("c").late = [&] {
                 // Made in a late step and moved at once, before it has had a frame of its own.
                 stage.Add("fresh", &stage["a"]);
                 stage.Move("fresh", nullptr);
             };
             stage.Step(2);
             stage.ActorOf("a").frame = [&] {
                 stage["host"].Destroy();
                 // The new parent is already waiting for destruction. The test only asks that both
                 // variants agree on what becomes of the object.
                 stage.Move("c", &stage["host"]);
             };
             stage.Step(2);
         }},
        {"roots of a later scene and of the persistent scene",
         [](Stage& stage) {
             World& world = stage.GetWorld();
             stage.Add("a");
             // The world keeps this builder and it fills the scene on loading, using the stage and
             // world that it captured by reference.
             world.RegisterScene("later", [&](Scene&) {
                 SceneObject& holder = world.CreateObject("holder");
                 stage.Add("held", &holder);
             });
             world.LoadScene("later", LoadMode::Additive);
             stage.Step();
             stage.ActorOf("held").frame = [&] { stage.Move("held", nullptr); };
             stage.Step(2);
             SceneObject& shelf = world.CreateObject("shelf");
             // Marked before it gets a child, so the actor added next starts out below an object
             // that survives scene loads.
             shelf.MarkSurviveSceneLoads();
             stage.Add("kept", &shelf);
             stage.Step();
             stage.Move("kept", nullptr);
             stage.Step();
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Lives outside the inner loop, so entries written while each world is torn down are part
        // of the comparison too.
        Steps journals[2];
        for (const bool recount : {false, true}) {
            // The flag doubles as the index: 0 is the run that follows moves in place, 1 the one
            // that counts afresh.
            Steps& journal = journals[recount];
            HeadlessWorld headless;
            Stage stage(headless, journal, recount);
            each.play(stage);
            headless.World().SetAppPaused(true);
            // A behaviour that throws is logged and the frame goes on, so a failure inside a case
            // would show only here.
            EXPECT_TRUE(headless.LogLines().Messages(LogLevel::Error).empty());
        }
        const Steps& moved = journals[0];
        // Two empty journals would also be equal; this makes sure that the case really stepped
        // something.
        ASSERT_GT(moved.size(), 20u);
        EXPECT_EQ(moved, journals[1]);
    }
}

}  // namespace
}  // namespace engine
