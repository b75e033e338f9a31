/*
 * Checks how a world registers, loads, replaces and unloads scenes, in which order objects are
 * deleted, and how objects and components are found by type. Small components write creations and
 * destructions into lists, so that tests can compare their order. A load requested between frames
 * happens at once, one requested within a frame waits for its end, and a background load advances
 * over several steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "support/HeadlessWorld.h"

namespace engine {
namespace {

using testing_support::HeadlessWorld;

class Marker : public Behaviour {
public:
    // Without a journal the marker writes nothing, which suits tests that only count or look up
    // markers.
    explicit Marker(std::vector<std::string>* journal = nullptr) : journal_(journal) {}

protected:
    void OnCreate() override {
        if (journal_)
            journal_->push_back("create " + GetName());
    }
    void OnDestroy() override {
        if (journal_)
            journal_->push_back("destroy " + GetName());
    }

private:
    // May be null. It is not owned, so the list has to outlive the marker.
    std::vector<std::string>* journal_;
};

class Settings : public Object {};

// Registers scenes "A" and "B", each with one object carrying a Marker.
struct TwoScenes {
    // Declared before the world and so destroyed after it, because markers may still write here
    // while the world is torn down.
    std::vector<std::string> journal;
    HeadlessWorld headless;
    TwoScenes() {
        // The name is captured by value, since the loop variable is gone by the time a scene is
        // built. The callback also keeps this pointer, so a TwoScenes must stay where it was made.
        for (std::string name : {"A", "B"})
            headless.World().RegisterScene(name, [this, name](Scene&) {
                headless.World().CreateObject("in " + name).AddComponent<Marker>(&journal);
            });
    }
    World& world() { return headless.World(); }
};

TEST(Scene, RegisteredScenesHaveBuildIndicesInOrder) {
    TwoScenes scenes;
    EXPECT_EQ(scenes.world().SceneIndex("A"), 0);
    EXPECT_EQ(scenes.world().SceneIndex("B"), 1);
    // Indices count from 0 in the order of registration, and -1 stands for a name that is not
    // registered.
    EXPECT_EQ(scenes.world().SceneIndex("C"), -1);
    EXPECT_FALSE(scenes.world().LoadScene("C"));
    EXPECT_TRUE(scenes.headless.LogLines().Contains(
        LogLevel::Error, "Scene 'C' couldn't be loaded because it has not been registered."));
}

TEST(Scene, SingleLoadReplacesEverythingButSurvivors) {
    TwoScenes scenes;
    World& world = scenes.world();
    std::vector<std::string> events;
    world.SceneUnloaded.AddListener(
        [&](Scene& scene) { events.push_back("unloaded " + scene.GetName()); });
    world.SceneLoaded.AddListener(
        [&](Scene& scene, LoadMode) { events.push_back("loaded " + scene.GetName()); });

    world.LoadScene("A");
    SceneObject& survivor = world.CreateObject("survivor");
    survivor.AddComponent<Marker>(&scenes.journal);
    survivor.MarkSurviveSceneLoads();
    // The Ref reads as null once its object is gone, so it can be tested after the load; a plain
    // reference could not.
    Ref<SceneObject> inA(world.ActiveScene().FindRoot("in A"));
    // Loads by build index; 1 is "B", the second scene registered.
    world.LoadScene(1);

    EXPECT_FALSE(inA);
    EXPECT_TRUE(Ref<SceneObject>(survivor)) << "marked objects survive a single load";
    EXPECT_EQ(&survivor.GetScene(), &world.PersistentScene());
    EXPECT_EQ(world.ActiveScene().GetName(), "B");
    // The persistent scene now holds the survivor, yet it is not counted among the loaded scenes.
    EXPECT_EQ(world.LoadedScenes().size(), 1u);
    EXPECT_EQ(scenes.journal, (std::vector<std::string>{"create in A", "create survivor",
                                                        "destroy in A", "create in B"}))
        << "the old scene goes before the new one is built";
    // The world starts with an active scene named "Untitled", which the first single load unloads.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Untitled", "loaded A", "unloaded A",
                                                "loaded B"}));
    // One marker on the survivor and one in scene B.
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 2u);
}

TEST(Scene, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
    TwoScenes scenes;
    World& world = scenes.world();
    world.LoadScene("A");
    world.LoadScene("B", LoadMode::Additive);
    EXPECT_EQ(world.LoadedScenes().size(), 2u);
    EXPECT_EQ(world.ActiveScene().GetName(), "A");
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 2u);

    // Unloading B leaves one loaded scene. The world refuses to unload that one and returns false.
    EXPECT_TRUE(world.UnloadScene(*world.FindLoadedScene("B")));
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_FALSE(world.UnloadScene(*world.FindLoadedScene("A"))) << "the last loaded scene stays";
}

TEST(Scene, LoadsRequestedDuringAFrameHappenAtItsEnd) {
    TwoScenes scenes;
    World& world = scenes.world();
    world.LoadScene("A");
    class Loader : public Behaviour {
    public:
        explicit Loader(bool& stillInA) : stillInA_(stillInA) {}
        void OnFrame() override {
            // The request returns before the scene changes, so the next line still finds A active.
            // The component can finish its own OnFrame() before the load destroys it.
            GetWorld().LoadScene("B");
            stillInA_ = GetWorld().ActiveScene().GetName() == "A";
        }

    private:
        bool& stillInA_;
    };
    bool stillInA = false;
    Ref<Loader> loader(world.CreateObject("loader").AddComponent<Loader>(stillInA));
    scenes.headless.Step();
    EXPECT_TRUE(stillInA) << "the load waits for the frame to end";
    EXPECT_EQ(world.ActiveScene().GetName(), "B");
    // The loader was created in scene A and went with it.
    EXPECT_FALSE(loader);
}

TEST(Scene, HeldBackBackgroundLoadStopsAtNinetyPercentUntilAllowed) {
    TwoScenes scenes;
    World& world = scenes.world();
    world.LoadScene("A");
    auto load = world.LoadSceneAsync("B");
    ASSERT_TRUE(load);
    // Set before the first step, so that the load cannot complete before the test has held it
    // back.
    load->SetAllowActivation(false);
    int completions = 0;
    load->Completed.AddListener([&] { ++completions; });

    // Five steps show that progress is gradual: above 0 but still below the 0.9 at which it is
    // held.
    scenes.headless.Step(5);
    EXPECT_GT(load->Progress(), 0.f);
    EXPECT_LT(load->Progress(), 0.9f);
    scenes.headless.StepSeconds(3);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(world.ActiveScene().GetName(), "A");

    load->SetAllowActivation(true);
    // With activation allowed, one step is enough to switch scenes, raise progress to 1 and report
    // completion once.
    scenes.headless.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(world.ActiveScene().GetName(), "B");
    EXPECT_EQ(load->LoadedScene(), &world.ActiveScene());
}

// Notes its object's name as it is deleted.
class DeletionNote : public Behaviour {
public:
    explicit DeletionNote(std::vector<std::string>& notes) : notes_(notes) {}
    // Written in the destructor, so the list shows the order of actual deletion. GetName() still
    // has to work here, which means the object's name must remain until its components are
    // deleted.
    ~DeletionNote() override { notes_.push_back(GetName()); }

private:
    std::vector<std::string>& notes_;
};

TEST(Scene, ADestroyedSubtreeIsDeletedDeepestFirstAndTheRestKeepsItsPlaces) {
    // Declared before the world, because the objects left at the end write their names here when
    // the world deletes them.
    std::vector<std::string> deleted;
    HeadlessWorld headless;
    World& world = headless.World();
    SceneObject& first = world.CreateObject("first");
    SceneObject& doomed = world.CreateObject("doomed");
    SceneObject& last = world.CreateObject("last");
    SceneObject& child = world.CreateObject("child", doomed);
    SceneObject& grandchild = world.CreateObject("grandchild", child);
    // Made after the others, but still inside the doomed subtree.
    SceneObject& lateChild = world.CreateObject("late child", doomed);
    for (SceneObject* object : {&doomed, &child, &grandchild, &lateChild, &first, &last})
        object->AddComponent<DeletionNote>(deleted);
    const std::size_t before = world.ActiveScene().ObjectCount();

    doomed.Destroy();
    headless.Step();

    // The expected order is the reverse of creation, which puts each child before its parent.
    // "late child" was made last and so goes first, although "grandchild" lies deeper.
    EXPECT_EQ(deleted, (std::vector<std::string>{"late child", "grandchild", "child", "doomed"}));
    // Four objects go: the doomed one and its three descendants. The two roots around it keep
    // their order.
    EXPECT_EQ(world.ActiveScene().ObjectCount(), before - 4);
    EXPECT_EQ(world.ActiveScene().Roots(), (ObjectList{&first, &last}));
    const Ref<SceneObject> kept(last);
    // Deleting another object afterwards shows that the scene still finds the right one after the
    // earlier removal.
    last.Destroy();
    headless.Step();
    EXPECT_FALSE(kept);
    EXPECT_EQ(deleted.back(), "last");
}

TEST(Scene, FindFunctionsSeeActiveObjectsAllObjectsAndAssets) {
    HeadlessWorld headless;
    World& world = headless.World();
    SceneObject& on = world.CreateObject("on");
    on.AddComponent<Marker>();
    SceneObject& off = world.CreateObject("off");
    off.AddComponent<Marker>();
    // An inactive object is skipped by the plain find functions and found by the FindAll ones.
    off.SetActive(false);
    Settings& asset = world.CreateAsset<Settings>("settings");

    EXPECT_EQ(world.FindObjectOfType<Marker>(), on.GetComponent<Marker>());
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.FindAllObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(world.FindAllObjectsOfType<Settings>(), std::vector<Settings*>{&asset});
    // The asset is not a scene object, so it does not add to this count.
    EXPECT_EQ(world.FindAllObjectsOfType<SceneObject>().size(), 2u);
}

// Lookups by type answer for exact types, base classes and interfaces alike, whatever order
// the types are first asked about in and whichever object asks.
class Heard {
public:
    virtual ~Heard() = default;
    virtual int Loudness() const = 0;
};
class LoudMarker : public Marker {};
// Heard is the second base, so a Heard pointer to an Ear may hold another address than the Ear
// itself. A lookup by interface has to convert the pointer, not just reinterpret it.
class Ear : public Behaviour, public Heard {
public:
    int Loudness() const override { return 7; }
};

TEST(Scene, ComponentLookupsFindExactTypesBasesAndInterfacesInOrder) {
    HeadlessWorld headless;
    World& world = headless.World();
    SceneObject& plain = world.CreateObject("plain");
    auto& marker = plain.AddComponent<Marker>();
    auto& ear = plain.AddComponent<Ear>();
    auto& loud = plain.AddComponent<LoudMarker>();
    // This object has the derived marker before the plain one, the opposite of the first object,
    // so a lookup that preferred exact types over order would show.
    SceneObject& loudFirst = world.CreateObject("loud first");
    auto& loudAgain = loudFirst.AddComponent<LoudMarker>();
    loudFirst.AddComponent<Marker>();

    // The second round asks the same questions again, so that answers must not depend on which
    // types were asked about before.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(plain.GetComponent<Marker>(), &marker);
        EXPECT_EQ(plain.GetComponent<LoudMarker>(), &loud);
        // Components come in the order they were added, derived types included; the Ear between
        // them is no Marker and is left out.
        EXPECT_EQ(plain.GetComponents<Marker>(), (std::vector<Marker*>{&marker, &loud}));
        EXPECT_EQ(loudFirst.GetComponent<Marker>(), &loudAgain) << "a derived type counts";
        ASSERT_NE(plain.GetComponent<Heard>(), nullptr);
        EXPECT_EQ(plain.GetComponent<Heard>()->Loudness(), 7);
        EXPECT_EQ(plain.GetComponent<Heard>(), static_cast<Heard*>(&ear));
        EXPECT_EQ(loudFirst.GetComponent<Heard>(), nullptr);
        EXPECT_EQ(loudFirst.GetComponent<Ear>(), nullptr);
        EXPECT_EQ(plain.GetComponents<Behaviour>().size(), 3u);
        EXPECT_EQ(world.FindObjectsOfType<LoudMarker>(),
                  (std::vector<LoudMarker*>{&loud, &loudAgain}));
    }
}

}  // namespace
}  // namespace engine
