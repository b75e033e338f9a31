#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

// How a scene load treats the scenes already loaded.
enum class LoadMode { Single, Additive };

// The steps of a frame where engine services (input, physics, tweens, the window) hook in.
enum class FramePhase {
    Begin,           // after time has advanced, before any behaviour runs
    AfterFrame,      // after every OnFrame, before the routine step
    AfterLateFrame,  // after every OnLateFrame
    Render,          // the window draws here
    End,             // after OnEndOfFrame, before destructions are carried out
};

// A scene load running in the background. Progress climbs to 0.9 while the scene "loads";
// there it waits until activation is allowed, then the scene is built, progress becomes 1
// and Completed is raised.
class SceneLoad {
public:
    // Where a load waits while its activation is held back: the scene has been read.
    static constexpr float kHeldProgress = 0.9f;

    // 0 to 0.9 while loading, 1 once the scene is active.
    float Progress() const { return progress_; }
    // True once the scene has been built and activated.
    bool IsDone() const { return done_; }
    // Whether the load may finish on reaching 0.9 (true unless held back).
    bool AllowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }
    // The scene, once done.
    Scene* LoadedScene() const { return scene_.Get(); }
    // Raised once when the load is done.
    Event<> Completed;

private:
    friend class World;
    int buildIndex_ = -1;
    LoadMode mode_ = LoadMode::Single;
    float progress_ = 0;
    bool allowActivation_ = true;
    bool done_ = false;
    Ref<Scene> scene_;
};

// Builds a scene's objects, the way an editor would have laid them out.
using SceneBuilder = std::function<void(Scene&)>;

// How a world is set up.
struct WorldConfig {
    // Frame timing; a fixed-step clock when left empty.
    std::unique_ptr<Clock> clock;
    // The persistent data folder (save files); created on first use.
    std::filesystem::path dataDir;
    // The stored settings file.
    std::filesystem::path settingsFile;
    // Real seconds a background scene load takes to reach 0.9.
    double backgroundLoadSeconds = 0.5;
};

// The running game: the frame loop, time, scenes and their objects, data assets, timed
// routines and the engine services. One world exists at a time and is reachable as
// World::Current(); a test makes its own.
//
// A frame (Step) runs, in this order: time advances; Begin hooks; OnFirstFrame of behaviours
// not yet started; OnFrame; AfterFrame hooks; the routine step; OnLateFrame; AfterLateFrame
// hooks; Render hooks; routines waiting for the end of the frame; OnEndOfFrame; End hooks;
// then requested destructions are carried out, and requested scene loads and unloads happen.
//
// Destruction: Destroy marks an object (and its subtree) at once; from then on it gets no
// lifecycle steps, is not found by the Find functions, and its behaviours host no routines,
// but handles to it still resolve and it keeps its place and data. At the end of the frame
// OnDisable and OnDestroy run and it is deleted; handles then read as empty. Outside a frame
// the same happens at the end of the next frame.
class StoredSettings;

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that exists now. There must be one.
    static World& Current();
    // True when a world exists.
    static bool Exists();

    // Runs one frame.
    void Step();
    // Runs n frames.
    void Step(int frames);

    Time& GetTime() { return time_; }
    Clock& GetClock() { return *clock_; }
    RoutineScheduler& Routines() { return routines_; }

    // --- Scene objects ---

    // Creates an active object at the root of the scene being built, or else of the active scene.
    SceneObject& CreateObject(std::string name = "New Object");
    // Creates an active object under a parent (in the parent's scene).
    SceneObject& CreateObject(std::string name, SceneObject& parent);
    // Requests destruction of an object and its subtree (see the class comment).
    void Destroy(SceneObject& object);
    // Requests destruction of one behaviour.
    void Destroy(Behaviour& behaviour);

    // The first T on an active, loaded object, in stepping order; nullptr when none.
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        VisitObjects(false, [&](SceneObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr || found->destroying_;
        });
        return found && !found->destroying_ ? found : nullptr;
    }
    // Every T on active, loaded objects, in stepping order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        return CollectObjects<T>(false);
    }
    // Every loaded object of type T: behaviours on inactive objects too, scene objects, and
    // data assets.
    template <class T>
    std::vector<T*> FindAllObjectsOfType() const {
        std::vector<T*> found;
        for (const auto& asset : assets_)
            if (auto* typed = dynamic_cast<T*>(asset.get()))
                found.push_back(typed);
        VisitObjects(true, [&](SceneObject& object) {
            if (auto* typed = dynamic_cast<T*>(static_cast<Object*>(&object)))
                found.push_back(typed);
            for (const auto& component : object.components_)
                if (auto* typed = detail::ComponentAs<T>(component.get()))
                    if (!component->destroying_)
                        found.push_back(typed);
            return true;
        });
        return found;
    }

    // --- Data assets ---

    // Adds a data asset, loaded for the whole run.
    template <class T, class... Args>
    T& CreateAsset(std::string name, Args&&... args) {
        auto asset = std::make_unique<T>(std::forward<Args>(args)...);
        asset->SetName(std::move(name));
        T& added = *asset;
        assets_.push_back(std::move(asset));
        return added;
    }

    // --- Scenes ---

    // Registers a scene; returns its build index (0, 1, 2 ... in order of registration).
    int RegisterScene(std::string name, SceneBuilder builder);
    // The build index of a registered scene name, or -1.
    int SceneIndex(const std::string& name) const;
    // How many scenes are registered.
    int RegisteredSceneCount() const { return static_cast<int>(registry_.size()); }
    // Loads a registered scene (at the end of the frame when called during one, else at once).
    // False, with an error logged, for an unknown scene.
    bool LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    bool LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    // Starts a background load; nullptr, with an error logged, for an unknown scene.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name,
                                              LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    // Unloads a loaded scene. The last loaded scene and the persistent scene cannot be unloaded.
    bool UnloadScene(Scene& scene);
    // The scene new objects go to.
    Scene& ActiveScene() const { return *activeScene_; }
    // Makes a loaded scene the active one.
    bool SetActiveScene(Scene& scene);
    // Loaded scenes in load order (the persistent scene not included).
    std::vector<Scene*> LoadedScenes() const;
    // A loaded scene by name, or nullptr.
    Scene* FindLoadedScene(const std::string& name) const;
    // The scene of objects that survive scene loads; never unloaded.
    Scene& PersistentScene() { return *persistent_; }
    // Moves an object's hierarchy into the persistent scene.
    void MarkSurviveSceneLoads(SceneObject& object);

    // Raised after a scene has been built and activated.
    Event<Scene&, LoadMode> SceneLoaded;
    // Raised after a scene's objects have been destroyed, while the Scene is still readable.
    Event<Scene&> SceneUnloaded;
    // Raised when the active scene changes (old, new).
    Event<Scene*, Scene*> ActiveSceneChanged;

    // --- Application ---

    // Tells every behaviour that the application was paused or resumed.
    void SetAppPaused(bool paused);
    bool IsAppPaused() const { return paused_; }
    // Quits: OnAppQuit to every behaviour, then every object is destroyed. Afterwards the
    // world does nothing more.
    void Quit();
    bool HasQuit() const { return shutDown_; }

    // The persistent data folder, created on first use.
    const std::filesystem::path& PersistentDataPath();
    // The stored settings, loaded on first use; saved when the application pauses or quits.
    StoredSettings& Settings();

    // --- Engine services ---

    // The world's one instance of a service, made on first use with the world as argument.
    template <class S>
    S& GetService() {
        // Found by a slot number per service type: asked for on every move, hit and shot.
        const std::size_t slot = ServiceSlot<S>();
        if (slot < serviceSlots_.size() && serviceSlots_[slot])
            return *static_cast<S*>(serviceSlots_[slot]);
        auto service = std::shared_ptr<S>(new S(*this));
        S& made = *service;
        if (slot >= serviceSlots_.size())
            serviceSlots_.resize(slot + 1, nullptr);
        serviceSlots_[slot] = &made;
        serviceOrder_.emplace_back(slot, std::move(service));
        return made;
    }
    // Hooks a call into a step of every frame; hooks of a step run in order of adding.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    // Removes a hook (also from within a hook).
    void RemoveFrameHook(int id);

    // Whether anything draws this world: true unless a run without a window says otherwise.
    bool IsDrawn() const { return drawn_; }
    // Tells the world whether it is drawn. While it is not, picture-only behaviours get no
    // per-frame steps; switched back on, they get them again from the next step on, in
    // stepping order.
    void SetDrawn(bool drawn);

    // True while a frame step is running.
    bool InFrame() const { return inFrame_; }
    // Changes whenever objects or components are added, removed or moved in the hierarchy, so
    // services can keep what they learnt about the hierarchy until it changes.
    std::uint64_t StructureVersion() const { return structureVersion_; }

    // Holds back OnCreate / OnEnable of everything created while it is open, so builders can
    // set fields first; closing the outermost scope runs them in order of attachment.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& world);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& world_;
    };

private:
    friend class SceneObject;
    friend class Behaviour;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct SceneRequest {
        int buildIndex = -1;
        LoadMode mode = LoadMode::Single;
        Ref<Scene> unload;  // set for an unload request
    };
    struct FrameHook {
        int id;
        // On the heap, so a running hook survives hooks added meanwhile; one removed is only
        // marked until no hook runs.
        std::unique_ptr<std::function<void()>> call;
        bool removed = false;
    };

    // A number of its own for each service type, the same in every world.
    static std::size_t NextServiceSlot();
    template <class S>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }

    // Lifecycle plumbing used by objects and behaviours.
    void WakeComponent(Behaviour& behaviour);
    void SleepComponent(Behaviour& behaviour);
    void ActivationChanged(SceneObject& object, bool active);
    void StructureChanged() {
        orderDirty_ = true;
        // The rebuild to come sorts everything; those waiting to be sorted may be deleted first.
        reorderedBehaviours_.clear();
        movedBlocks_.clear();
        movesTangled_ = false;
        ++structureVersion_;
    }
    // A subtree changed its place within its scene: its behaviours take their new place in the
    // stepping order at once, the rest keeping theirs, without counting the order afresh.
    void SubtreeMoved(SceneObject& object);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Behaviour& behaviour);
    void CallHook(Behaviour& behaviour, void (Behaviour::*hook)());
    // The same for a step known when compiling, called straight through the behaviour's table.
    template <void (Behaviour::*Hook)()>
    static void CallStep(Behaviour& behaviour);
    // Runs a call of a behaviour's step, logging what it throws.
    template <typename Call>
    static void Guarded(const Behaviour& behaviour, Call&& call);
    static void ReportFailure(const Behaviour& behaviour, const char* what);
    void DetachFromScene(SceneObject& object);
    // Takes subtrees of a scene out of it and deletes them, one after the other.
    void DetachFromScene(Scene& scene, std::span<SceneObject* const> tops);
    void MoveToScene(SceneObject& object, Scene& scene);

    // Frame plumbing.
    // The behaviours due for one frame step, each list in stepping order.
    enum StepList { kFirstFrameList, kFrameList, kLateFrameList, kEndOfFrameList, kStepListCount };
    // A per-frame step: its list and the bit its default sets.
    struct StepKind {
        StepList list;
        std::uint8_t bit;
    };
    static constexpr StepKind kStepKinds[] = {
        {kFrameList, Behaviour::kFrameStep},
        {kLateFrameList, Behaviour::kLateFrameStep},
        {kEndOfFrameList, Behaviour::kEndOfFrameStep},
    };

    void RefreshOrder();
    // Gives a subtree's behaviours keys at their new place in the stepping order, where a count
    // of the whole order would put them; false where the order cannot follow in place (it is then
    // counted afresh).
    bool MoveInOrder(SceneObject& object);
    // Gathers a subtree's behaviours into moving_ in pre-order; false if part of it is destroying.
    bool GatherSubtree(const SceneObject& object);
    // Whether a behaviour has a key from the last count (one on an object destroyed before it,
    // or made since, has none).
    bool IsOrdered(const Behaviour& behaviour) const {
        return behaviour.orderCount_ == orderCount_;
    }
    // The nearest behaviours with a key stepped before and after an object's subtree, or nullptr.
    const Behaviour* OrderedBefore(const SceneObject& object) const;
    const Behaviour* OrderedAfter(const SceneObject& object) const;
    // The last or first behaviour with a key in a subtree, or of an object alone; nullptr if none.
    const Behaviour* LastOrderedIn(const SceneObject& object) const;
    const Behaviour* LastOrderedOwn(const SceneObject& object) const;
    const Behaviour* FirstOrderedIn(const SceneObject& object) const;
    // Every behaviour of the loaded scenes in stepping order, as a count of the order finds them.
    std::vector<Behaviour*> SteppingOrder() const;
    // Puts the behaviours moved in the order back into their places in the step lists.
    void SortStepLists();
    // The same for moves that took what an earlier move had left unsorted: each list is sorted
    // in one pass.
    void MergeStepLists();
    // Whether a behaviour belongs in the list of a per-frame step now.
    bool TakesStep(const Behaviour& behaviour, const StepKind& kind) const {
        return !(behaviour.unusedSteps_ & kind.bit) && (drawn_ || !behaviour.pictureOnly_);
    }
    void RunFirstFrames();
    // Calls one per-frame step on the started, enabled behaviours of its list.
    template <StepList List, void (Behaviour::*Hook)()>
    void RunBehaviours();
    // Walks a step list in place with visit (which answers whether the behaviour is done with
    // the list), then drops those that are done or left the step at its default.
    template <typename Visit>
    void WalkStepList(StepList list, std::uint8_t unusedBit, Visit&& visit);
    // Puts a behaviour that woke from sleep into its step lists, in stepping order (after the
    // walk going on, if any).
    void JoinStepLists(Behaviour& behaviour);
    void RunHooks(FramePhase phase);
    std::vector<FrameHook>& HooksOf(FramePhase phase) {
        return hooks_[static_cast<std::size_t>(phase)];
    }
    void DropRemovedHooks();
    void CarryOutDestructions();
    void RunSceneRequests();
    void AdvanceBackgroundLoads();
    void LoadNow(int buildIndex, LoadMode mode);
    void UnloadNow(Scene& scene, bool raiseEvent);
    Scene& MakeScene(std::string name, int buildIndex);
    void Shutdown();
    void RunDestroyHooks(SceneObject& object);

    // Visits objects in stepping order (loaded scenes, then the persistent scene; pre-order);
    // the visitor returns false to stop.
    template <class F>
    void VisitObjects(bool includeInactive, F&& visit) const {
        std::vector<Scene*> scenes = LoadedScenes();
        scenes.push_back(persistent_);
        for (Scene* scene : scenes)
            for (SceneObject* root : scene->roots_)
                if (!VisitTree(*root, includeInactive, visit))
                    return;
    }
    template <class F>
    static bool VisitTree(SceneObject& object, bool includeInactive, F& visit) {
        if (object.destroying_ || (!includeInactive && !object.activeSelf_))
            return true;
        if (!visit(object))
            return false;
        for (SceneObject* child : object.children_)
            if (!VisitTree(*child, includeInactive, visit))
                return false;
        return true;
    }
    template <class T>
    std::vector<T*> CollectObjects(bool includeInactive) const {
        std::vector<T*> found;
        VisitObjects(includeInactive, [&](SceneObject& object) {
            for (T* typed : object.GetComponents<T>())
                if (!typed->destroying_)
                    found.push_back(typed);
            return true;
        });
        return found;
    }

    WorldConfig config_;
    std::unique_ptr<Clock> clock_;
    Time time_;
    RoutineScheduler routines_;

    std::vector<SceneEntry> registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes in load order
    Scene* persistent_ = nullptr;
    std::unique_ptr<Scene> persistentScene_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    std::vector<SceneRequest> sceneRequests_;
    std::vector<std::shared_ptr<SceneLoad>> backgroundLoads_;

    std::vector<std::unique_ptr<Object>> assets_;
    std::vector<void*> serviceSlots_;  // by ServiceSlot, nullptr until made
    // Owns them with their slots, in order of making.
    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> serviceOrder_;
    std::array<std::vector<FrameHook>, static_cast<std::size_t>(FramePhase::End) + 1>
        hooks_;                  // per phase, in order of adding
    int runningHooks_ = 0;       // hook calls under way
    bool hooksRemoved_ = false;  // some hook is marked removed
    int nextHookId_ = 1;
    bool dataDirReady_ = false;
    std::unique_ptr<StoredSettings> settings_;

    std::uint64_t orderCount_ = 1;  // counts of the whole stepping order so far, plus one
    std::array<std::vector<Behaviour*>, kStepListCount> stepLists_;
    bool walkingOrder_ = false;        // a step list is being walked in place
    std::vector<Behaviour*> joining_;  // woke during that walk, join after it
    // The objects whose activation is changing, one range per change under way (a change may
    // switch others on or off from the steps it calls).
    std::vector<SceneObject*> activating_;
    bool orderDirty_ = true;
    // Moved in the order since the step lists were last sorted (each with reordered_ set), one
    // block of them a move.
    std::vector<Behaviour*> reorderedBehaviours_;
    struct MovedBlock {
        std::size_t first;  // in reorderedBehaviours_
        std::size_t count;
        std::uint64_t low;  // the keys the block had before its move
        std::uint64_t high;
    };
    std::vector<MovedBlock> movedBlocks_;
    bool movesTangled_ = false;       // a move took behaviours still waiting from an earlier one
    std::vector<Behaviour*> moving_;  // the behaviours of a subtree being moved
    std::uint64_t structureVersion_ = 0;  // counts changes of objects and their components
    int constructionDepth_ = 0;
    std::vector<Ref<Behaviour>> heldBack_;  // wakes waiting for a construction scope to close
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Behaviour>> destroyBehaviours_;

    bool inFrame_ = false;
    bool drawn_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

}  // namespace engine
