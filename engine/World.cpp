#include "engine/World.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "engine/BlockPool.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"

namespace engine {
namespace {

World* currentWorld = nullptr;

// Room in keys between two behaviours at a count of the stepping order, and the most a moved
// behaviour takes of the room it moves into: enough for thousands of moves to the same place
// before the order needs counting again.
constexpr std::uint64_t kOrderRoom = std::uint64_t{1} << 32;
constexpr std::uint64_t kMovedRoom = std::uint64_t{1} << 16;

void PreOrder(SceneObject& object, ObjectList& out) {
    out.push_back(&object);
    for (SceneObject* child : object.Children())
        PreOrder(*child, out);
}

// The same, passing by the subtrees of children that are switched off themselves.
void ActivePreOrder(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* child : object.Children())
        if (child->IsActiveSelf())
            ActivePreOrder(*child, out);
}

}  // namespace

World::World(WorldConfig config) : config_(std::move(config)) {
    clock_ = config_.clock ? std::move(config_.clock) : std::make_unique<FixedClock>();
    if (currentWorld)
        Log::Warning("A second world was made while another exists; the new one is current now.");
    currentWorld = this;
    persistentScene_ = std::make_unique<Scene>(*this, "Persistent", -1);
    persistent_ = persistentScene_.get();
    persistent_->loaded_ = true;
    Scene& untitled = MakeScene("Untitled", -1);
    untitled.loaded_ = true;
    activeScene_ = &untitled;
    routines_.clock = {};
}

World::~World() {
    Shutdown();
    // Services go in the reverse order of their making.
    // A service asked for while the others go is made afresh and goes too.
    while (!serviceOrder_.empty()) {
        serviceSlots_[serviceOrder_.back().first] = nullptr;
        auto last = std::move(serviceOrder_.back().second);
        serviceOrder_.pop_back();
        last.reset();
    }
    if (currentWorld == this)
        currentWorld = nullptr;
}

std::size_t World::NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

World& World::Current() {
    return *currentWorld;
}

bool World::Exists() {
    return currentWorld != nullptr;
}

void World::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void World::Step() {
    if (shutDown_)
        return;
    inFrame_ = true;
    time_.BeginFrame(clock_->NextFrame());
    routines_.clock = {time_.FrameCount(), time_.GameTime(), time_.RealTime(), false, true};

    RunHooks(FramePhase::Begin);
    RunFirstFrames();
    RunBehaviours<kFrameList, &Behaviour::OnFrame>();
    RunHooks(FramePhase::AfterFrame);
    routines_.RunFrameStep();
    RunBehaviours<kLateFrameList, &Behaviour::OnLateFrame>();
    RunHooks(FramePhase::AfterLateFrame);
    RunHooks(FramePhase::Render);
    routines_.clock.inEndOfFrame = true;
    routines_.RunEndOfFrameStep();
    RunBehaviours<kEndOfFrameList, &Behaviour::OnEndOfFrame>();
    RunHooks(FramePhase::End);
    CarryOutDestructions();
    RunSceneRequests();
    AdvanceBackgroundLoads();

    routines_.clock.inEndOfFrame = false;
    routines_.clock.inFrame = false;
    inFrame_ = false;
    if (quitRequested_)
        Quit();
}

// --- Scene objects ---

SceneObject& World::CreateObject(std::string name) {
    Scene& scene = buildingScene_ ? *buildingScene_ : *activeScene_;
    auto object = std::make_unique<SceneObject>(*this, scene, std::move(name));
    SceneObject& made = *object;
    scene.objects_.push_back(std::move(object));
    scene.roots_.push_back(&made);
    StructureChanged();
    return made;
}

SceneObject& World::CreateObject(std::string name, SceneObject& parent) {
    Scene& scene = *parent.scene_;
    auto object = std::make_unique<SceneObject>(*this, scene, std::move(name));
    SceneObject& made = *object;
    scene.objects_.push_back(std::move(object));
    made.parent_ = &parent;
    if (parent.children_.capacity() == 0)
        parent.children_.reserve(SceneObject::kFewChildren);
    parent.children_.push_back(&made);
    made.activeSelf_ = true;
    StructureChanged();
    return made;
}

void World::Destroy(SceneObject& object) {
    if (object.destroying_)
        return;
    ObjectList subtree;
    PreOrder(object, subtree);
    for (SceneObject* each : subtree) {
        each->destroying_ = true;
        for (const auto& component : each->components_) {
            component->destroying_ = true;
            component->StopAllRoutines();
        }
    }
    destroyObjects_.emplace_back(object);
}

void World::Destroy(Behaviour& behaviour) {
    if (behaviour.destroying_)
        return;
    behaviour.destroying_ = true;
    behaviour.StopAllRoutines();
    destroyBehaviours_.emplace_back(behaviour);
}

// --- Scenes ---

int World::RegisterScene(std::string name, SceneBuilder builder) {
    registry_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(registry_.size()) - 1;
}

int World::SceneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < registry_.size(); ++i)
        if (registry_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool World::LoadScene(const std::string& name, LoadMode mode) {
    const int index = SceneIndex(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return false;
    }
    return LoadScene(index, mode);
}

bool World::LoadScene(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= RegisteredSceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been registered.");
        return false;
    }
    if (inFrame_)
        sceneRequests_.push_back({buildIndex, mode, {}});
    else
        LoadNow(buildIndex, mode);
    return true;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& name, LoadMode mode) {
    const int index = SceneIndex(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= RegisteredSceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex_ = buildIndex;
    load->mode_ = mode;
    backgroundLoads_.push_back(load);
    return load;
}

bool World::UnloadScene(Scene& scene) {
    if (&scene == persistent_ || !scene.loaded_) {
        Log::Warning("Scene '" + scene.GetName() +
                     "' cannot be unloaded: it is not a loaded scene.");
        return false;
    }
    if (scenes_.size() <= 1) {
        Log::Warning("Scene '" + scene.GetName() +
                     "' cannot be unloaded: it is the last loaded scene.");
        return false;
    }
    if (inFrame_)
        sceneRequests_.push_back({-1, LoadMode::Additive, Ref<Scene>(scene)});
    else
        UnloadNow(scene, true);
    return true;
}

bool World::SetActiveScene(Scene& scene) {
    if (!scene.loaded_ || &scene == persistent_)
        return false;
    if (activeScene_ != &scene) {
        Scene* previous = activeScene_;
        activeScene_ = &scene;
        ActiveSceneChanged.Raise(previous, &scene);
    }
    return true;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_)
        if (scene->loaded_)
            loaded.push_back(scene.get());
    return loaded;
}

Scene* World::FindLoadedScene(const std::string& name) const {
    for (Scene* scene : LoadedScenes())
        if (scene->GetName() == name)
            return scene;
    return nullptr;
}

void World::MarkSurviveSceneLoads(SceneObject& object) {
    SceneObject& root = object.Root();
    if (root.scene_ == persistent_)
        return;
    auto& roots = root.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    MoveToScene(root, *persistent_);
    persistent_->roots_.push_back(&root);
    StructureChanged();
}

// --- Application ---

void World::SetAppPaused(bool paused) {
    paused_ = paused;
    // A paused game may be killed without warning, so what was stored must be on disk.
    if (paused && settings_)
        settings_->Save();
    const std::vector<Behaviour*> all = SteppingOrder();
    for (Behaviour* behaviour : all) {
        if (!behaviour->created_ || behaviour->destroying_ ||
            !behaviour->owner_->IsActiveInHierarchy())
            continue;
        try {
            behaviour->OnAppPause(paused);
        } catch (const std::exception& e) {
            Log::Error(behaviour->ToString() + " failed on application pause: " + e.what());
        }
    }
}

void World::Quit() {
    if (shutDown_)
        return;
    // Quitting from inside a frame waits for the frame to finish, so nothing is deleted
    // under a running behaviour.
    if (inFrame_) {
        quitRequested_ = true;
        return;
    }
    const std::vector<Behaviour*> all = SteppingOrder();
    for (Behaviour* behaviour : all)
        if (behaviour->created_ && !behaviour->destroying_)
            CallHook(*behaviour, &Behaviour::OnAppQuit);
    if (settings_)
        settings_->Save();
    Shutdown();
}

void World::SetDrawn(bool drawn) {
    if (drawn_ == drawn)
        return;
    drawn_ = drawn;
    // The step lists are made again before the next step walks them.
    orderDirty_ = true;
}

const std::filesystem::path& World::PersistentDataPath() {
    if (config_.dataDir.empty())
        config_.dataDir = std::filesystem::temp_directory_path() / "fuzzbolt";
    if (!dataDirReady_) {
        std::error_code error;
        std::filesystem::create_directories(config_.dataDir, error);
        if (error)
            Log::Warning("Could not create the data folder " + config_.dataDir.string() + ": " +
                         error.message());
        dataDirReady_ = !error;
    }
    return config_.dataDir;
}

StoredSettings& World::Settings() {
    if (!settings_) {
        if (config_.settingsFile.empty())
            config_.settingsFile = PersistentDataPath() / "settings.json";
        settings_ = std::make_unique<StoredSettings>(config_.settingsFile);
        settings_->Load();
    }
    return *settings_;
}

// --- Engine services ---

int World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHookId_++;
    HooksOf(phase).push_back({id, std::make_unique<std::function<void()>>(std::move(hook))});
    return id;
}

void World::RemoveFrameHook(int id) {
    for (auto& phase : hooks_)
        for (auto& hook : phase)
            if (hook.id == id) {
                hook.removed = true;
                hooksRemoved_ = true;
            }
    if (runningHooks_ == 0)
        DropRemovedHooks();
}

void World::DropRemovedHooks() {
    if (!hooksRemoved_)
        return;
    for (auto& phase : hooks_)
        std::erase_if(phase, [](const FrameHook& hook) { return hook.removed; });
    hooksRemoved_ = false;
}

World::ConstructionScope::ConstructionScope(World& world) : world_(world) {
    ++world_.constructionDepth_;
}

World::ConstructionScope::~ConstructionScope() {
    if (--world_.constructionDepth_ > 0)
        return;
    std::vector<Ref<Behaviour>> held;
    held.swap(world_.heldBack_);
    for (auto& behaviour : held)
        if (behaviour)
            world_.WakeComponent(*behaviour);
    // The room stays for the next scope (a board builds its champions one scope each).
    held.clear();
    if (world_.heldBack_.empty())
        world_.heldBack_.swap(held);
}

// --- Lifecycle plumbing ---

void World::WakeComponent(Behaviour& behaviour) {
    if (behaviour.destroying_ || !behaviour.owner_->IsActiveInHierarchy())
        return;
    if (constructionDepth_ > 0) {
        heldBack_.emplace_back(behaviour);
        return;
    }
    if (!behaviour.created_) {
        behaviour.created_ = true;
        CallHook(behaviour, &Behaviour::OnCreate);
    }
    // OnCreate may have disabled, deactivated or destroyed it.
    if (behaviour.enabled_ && !behaviour.enableActive_ && !behaviour.destroying_ &&
        behaviour.owner_->IsActiveInHierarchy()) {
        behaviour.enableActive_ = true;
        // One left out of the step lists while it slept joins them now.
        if (behaviour.dormant_) {
            behaviour.dormant_ = false;
            JoinStepLists(behaviour);
        }
        CallHook(behaviour, &Behaviour::OnEnable);
    }
}

void World::SleepComponent(Behaviour& behaviour) {
    if (!behaviour.enableActive_)
        return;
    behaviour.enableActive_ = false;
    behaviour.StopAllRoutines();
    CallHook(behaviour, &Behaviour::OnDisable);
}

void World::ActivationChanged(SceneObject& object, bool active) {
    // Gathered first, as the steps may change the hierarchy.
    const std::size_t first = activating_.size();
    ActivePreOrder(object, activating_);
    const std::size_t end = activating_.size();
    for (std::size_t at = first; at < end; ++at) {
        SceneObject* each = activating_[at];
        // Waking a behaviour may attach others, which wake on their own; none is taken off the
        // list before the frame ends, so the first `count` stay where they are.
        const std::size_t count = each->components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour& component = *each->components_[i];
            if (active)
                WakeComponent(component);
            else
                SleepComponent(component);
        }
    }
    activating_.resize(first);
}

void World::CallHook(Behaviour& behaviour, void (Behaviour::*hook)()) {
    Guarded(behaviour, [&] { (behaviour.*hook)(); });
}

template <void (Behaviour::*Hook)()>
void World::CallStep(Behaviour& behaviour) {
    Guarded(behaviour, [&] { (behaviour.*Hook)(); });
}

template <typename Call>
void World::Guarded(const Behaviour& behaviour, Call&& call) {
    // No failure of one behaviour may break the frame for the others.
    try {
        call();
    } catch (const std::exception& e) {
        ReportFailure(behaviour, e.what());
    } catch (...) {
        ReportFailure(behaviour, nullptr);
    }
}

void World::ReportFailure(const Behaviour& behaviour, const char* what) {
    if (what)
        Log::Error(behaviour.ToString() + " failed in a lifecycle step: " + what);
    else
        Log::Error(behaviour.ToString() + " failed in a lifecycle step.");
}

void World::RunDestroyHooks(SceneObject& object) {
    ObjectList subtree;
    PreOrder(object, subtree);
    for (SceneObject* each : subtree) {
        each->destroying_ = true;
        for (Behaviour* component : each->Components()) {
            component->destroying_ = true;
            SleepComponent(*component);
        }
    }
    for (SceneObject* each : subtree)
        for (Behaviour* component : each->Components())
            if (component->created_) {
                component->created_ = false;
                CallHook(*component, &Behaviour::OnDestroy);
            }
}

void World::DestroyNow(SceneObject& object) {
    RunDestroyHooks(object);
    DetachFromScene(object);
}

void World::DestroyNow(Behaviour& behaviour) {
    SleepComponent(behaviour);
    if (behaviour.created_) {
        behaviour.created_ = false;
        CallHook(behaviour, &Behaviour::OnDestroy);
    }
    behaviour.StopAllRoutines();
    SceneObject& owner = *behaviour.owner_;
    auto& components = owner.components_;
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& each) { return each.get() == &behaviour; });
    StructureChanged();
    if (it != components.end()) {
        // Deletes the behaviour.
        components.erase(it);
        ++owner.componentsVersion_;
    }
}

void World::DetachFromScene(SceneObject& object) {
    SceneObject* const one[] = {&object};
    DetachFromScene(*object.scene_, one);
}

void World::DetachFromScene(Scene& scene, std::span<SceneObject* const> tops) {
    // Every object of the subtrees, one subtree after the other, each in pre-order.
    ObjectList subtrees;
    subtrees.reserve(tops.size() == 1 ? 16 : scene.objects_.size());
    std::vector<std::size_t> ends;
    for (SceneObject* top : tops) {
        auto& siblings = top->parent_ ? top->parent_->children_ : scene.roots_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), top), siblings.end());
        PreOrder(*top, subtrees);
        ends.push_back(subtrees.size());
    }
    for (SceneObject* each : subtrees)
        for (Behaviour* component : each->Components())
            component->StopAllRoutines();
    // Deleted subtree by subtree, each deepest first, so no object outlives its parent: each is
    // ranked by its turn ...
    std::size_t begin = 0;
    for (const std::size_t end : ends) {
        for (std::size_t i = begin; i < end; ++i)
            subtrees[i]->detachRank_ = begin + (end - 1 - i);
        begin = end;
    }
    // ... and taken out of the scene in one pass over its objects (a whole scene unloads in time
    // linear in its size), the others keeping their order.
    std::vector<std::unique_ptr<SceneObject>> doomed(subtrees.size());
    auto kept = scene.objects_.begin();
    for (auto& each : scene.objects_) {
        if (each->detachRank_ != SceneObject::kNotDetaching)
            doomed[each->detachRank_] = std::move(each);
        else
            *kept++ = std::move(each);
    }
    scene.objects_.erase(kept, scene.objects_.end());
    // One the scene did not own is left as it was, unmarked.
    for (SceneObject* each : subtrees)
        each->detachRank_ = SceneObject::kNotDetaching;
    StructureChanged();
    doomed.clear();
}

void World::MoveToScene(SceneObject& object, Scene& scene) {
    ObjectList subtree;
    PreOrder(object, subtree);
    for (SceneObject* each : subtree) {
        Scene& from = *each->scene_;
        auto owned = std::find_if(from.objects_.begin(), from.objects_.end(),
                                  [&](const auto& entry) { return entry.get() == each; });
        if (owned != from.objects_.end()) {
            scene.objects_.push_back(std::move(*owned));
            from.objects_.erase(owned);
        }
        each->scene_ = &scene;
    }
    StructureChanged();
}

// --- Frame plumbing ---

void World::RefreshOrder() {
    // A phase walks its list in place; the new order waits until the walk is over.
    if (walkingOrder_)
        return;
    if (!orderDirty_) {
        SortStepLists();
        return;
    }
    joining_.clear();
    for (auto& list : stepLists_)
        list.clear();
    // Whatever moved before is sorted with everything else now (a change of drawing counts the
    // order again without a change of structure).
    reorderedBehaviours_.clear();
    movedBlocks_.clear();
    movesTangled_ = false;
    ++orderCount_;
    std::uint64_t key = 0;
    VisitObjects(true, [&](SceneObject& object) {
        for (const auto& component : object.components_) {
            Behaviour* behaviour = component.get();
            key += kOrderRoom;
            behaviour->orderIndex_ = key;
            behaviour->listIndex_ = key;
            behaviour->orderCount_ = orderCount_;
            behaviour->reordered_ = false;
            // Never started and not enabled (pooled objects, closed panels): nothing to step
            // until it wakes, which brings the lists up to date again.
            behaviour->dormant_ = !behaviour->started_ && !behaviour->enableActive_;
            if (behaviour->dormant_)
                continue;
            if (!behaviour->started_ && !(behaviour->unusedSteps_ & Behaviour::kFirstFrameStep))
                stepLists_[kFirstFrameList].push_back(behaviour);
            for (const StepKind& kind : kStepKinds)
                if (TakesStep(*behaviour, kind))
                    stepLists_[kind.list].push_back(behaviour);
        }
        return true;
    });
    orderDirty_ = false;
}

std::vector<Behaviour*> World::SteppingOrder() const {
    std::vector<Behaviour*> all;
    VisitObjects(true, [&](SceneObject& object) {
        for (const auto& component : object.components_)
            all.push_back(component.get());
        return true;
    });
    return all;
}

void World::SubtreeMoved(SceneObject& object) {
    ++structureVersion_;
    if (!orderDirty_ && !MoveInOrder(object))
        StructureChanged();
}

bool World::MoveInOrder(SceneObject& object) {
    // Under an object being destroyed a subtree has no steps; a scene not loaded has no order.
    if (!object.scene_->loaded_)
        return false;
    for (const SceneObject* above = object.parent_; above; above = above->parent_)
        if (above->destroying_)
            return false;
    moving_.clear();
    if (!GatherSubtree(object))
        return false;
    if (moving_.empty())
        return true;
    for (const Behaviour* behaviour : moving_)
        if (!IsOrdered(*behaviour))
            return false;
    // The new keys are spread out after the key before, short of the key after.
    const Behaviour* before = OrderedBefore(object);
    const Behaviour* after = OrderedAfter(object);
    const std::uint64_t low = before ? before->orderIndex_ : 0;
    const std::uint64_t count = moving_.size();
    std::uint64_t step = kMovedRoom;
    if (after)
        step = std::min(step, (after->orderIndex_ - low) / (count + 1));
    else if (low > ~std::uint64_t{0} - (count + 1) * step)
        step = 0;
    if (step == 0)
        return false;
    movedBlocks_.push_back({reorderedBehaviours_.size(), moving_.size(),
                            moving_.front()->orderIndex_, moving_.back()->orderIndex_});
    std::uint64_t key = low;
    for (Behaviour* behaviour : moving_) {
        key += step;
        behaviour->orderIndex_ = key;
        if (behaviour->reordered_) {
            movesTangled_ = true;
            continue;
        }
        behaviour->reordered_ = true;
        reorderedBehaviours_.push_back(behaviour);
    }
    return true;
}

bool World::GatherSubtree(const SceneObject& object) {
    if (object.destroying_)
        return false;
    for (const auto& component : object.components_)
        moving_.push_back(component.get());
    for (const SceneObject* child : object.children_)
        if (!GatherSubtree(*child))
            return false;
    return true;
}

const Behaviour* World::OrderedBefore(const SceneObject& object) const {
    // Back through the earlier siblings of the object and of each of its ancestors.
    const SceneObject* at = &object;
    for (;;) {
        const auto& siblings = at->parent_ ? at->parent_->children_ : at->scene_->roots_;
        const auto self = std::find(siblings.rbegin(), siblings.rend(), at);
        for (auto each = std::next(self); each != siblings.rend(); ++each)
            if (const Behaviour* found = LastOrderedIn(**each))
                return found;
        if (!at->parent_)
            break;
        at = at->parent_;
        if (const Behaviour* own = LastOrderedOwn(*at))
            return own;
    }
    // Then the scenes stepped before its own: loaded scenes in load order, the persistent last.
    const Scene* scene = at->scene_;
    bool earlier = scene == persistent_;
    for (auto each = scenes_.rbegin(); each != scenes_.rend(); ++each) {
        if (!earlier) {
            earlier = each->get() == scene;
            continue;
        }
        if (!(*each)->loaded_)
            continue;
        const auto& roots = (*each)->roots_;
        for (auto root = roots.rbegin(); root != roots.rend(); ++root)
            if (const Behaviour* found = LastOrderedIn(**root))
                return found;
    }
    return nullptr;
}

const Behaviour* World::OrderedAfter(const SceneObject& object) const {
    // On through the later siblings of the object and of each of its ancestors.
    const SceneObject* at = &object;
    for (;;) {
        const auto& siblings = at->parent_ ? at->parent_->children_ : at->scene_->roots_;
        // Looked for from the end, where a moved object lands.
        const auto next = std::find(siblings.rbegin(), siblings.rend(), at).base();
        for (auto each = next; each != siblings.end(); ++each)
            if (const Behaviour* found = FirstOrderedIn(**each))
                return found;
        if (!at->parent_)
            break;
        at = at->parent_;
    }
    // Then the scenes stepped after its own.
    const Scene* scene = at->scene_;
    if (scene == persistent_)
        return nullptr;
    bool later = false;
    for (const auto& each : scenes_) {
        if (!later) {
            later = each.get() == scene;
            continue;
        }
        if (each->loaded_)
            for (const SceneObject* root : each->roots_)
                if (const Behaviour* found = FirstOrderedIn(*root))
                    return found;
    }
    for (const SceneObject* root : persistent_->roots_)
        if (const Behaviour* found = FirstOrderedIn(*root))
            return found;
    return nullptr;
}

const Behaviour* World::LastOrderedIn(const SceneObject& object) const {
    const auto& children = object.children_;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (const Behaviour* found = LastOrderedIn(**child))
            return found;
    return LastOrderedOwn(object);
}

const Behaviour* World::LastOrderedOwn(const SceneObject& object) const {
    const auto& components = object.components_;
    for (auto component = components.rbegin(); component != components.rend(); ++component)
        if (IsOrdered(**component))
            return component->get();
    return nullptr;
}

const Behaviour* World::FirstOrderedIn(const SceneObject& object) const {
    for (const auto& component : object.components_)
        if (IsOrdered(*component))
            return component.get();
    for (const SceneObject* child : object.children_)
        if (const Behaviour* found = FirstOrderedIn(*child))
            return found;
    return nullptr;
}

void World::SortStepLists() {
    if (reorderedBehaviours_.empty() || orderDirty_)
        return;
    if (movesTangled_) {
        MergeStepLists();
    } else {
        // Each move took a block of behaviours that stood together in the order and lands
        // together: in each list it is one run, turned to its new place. The moves are sorted in
        // in the order they were made, so the lists stay sorted by listIndex_ all along.
        const auto below = [](const Behaviour* each, std::uint64_t key) {
            return each->listIndex_ < key;
        };
        for (const MovedBlock& block : movedBlocks_) {
            const std::uint64_t to = reorderedBehaviours_[block.first]->orderIndex_;
            for (auto& list : stepLists_) {
                const auto from = std::lower_bound(list.begin(), list.end(), block.low, below);
                const auto end = std::lower_bound(from, list.end(), block.high + 1, below);
                if (from == end)
                    continue;
                if (to > block.high)
                    std::rotate(from, end, std::lower_bound(end, list.end(), to, below));
                else
                    std::rotate(std::lower_bound(list.begin(), from, to, below), from, end);
            }
            for (std::size_t i = block.first; i < block.first + block.count; ++i)
                reorderedBehaviours_[i]->listIndex_ = reorderedBehaviours_[i]->orderIndex_;
        }
    }
    for (Behaviour* behaviour : reorderedBehaviours_) {
        behaviour->listIndex_ = behaviour->orderIndex_;
        behaviour->reordered_ = false;
    }
    reorderedBehaviours_.clear();
    movedBlocks_.clear();
    movesTangled_ = false;
}

void World::MergeStepLists() {
    const auto byOrder = [](const Behaviour* a, const Behaviour* b) {
        return a->orderIndex_ < b->orderIndex_;
    };
    std::vector<Behaviour*> moved;
    for (auto& list : stepLists_) {
        // The moved ones are lifted out, the others are still in order, and the two are merged.
        moved.clear();
        auto kept = list.begin();
        for (Behaviour* behaviour : list) {
            if (behaviour->reordered_)
                moved.push_back(behaviour);
            else
                *kept++ = behaviour;
        }
        if (moved.empty())
            continue;
        std::sort(moved.begin(), moved.end(), byOrder);
        std::size_t write = list.size();
        std::size_t keptCount = static_cast<std::size_t>(kept - list.begin());
        std::size_t movedCount = moved.size();
        while (movedCount > 0) {
            if (keptCount > 0 && byOrder(moved[movedCount - 1], list[keptCount - 1]))
                list[--write] = list[--keptCount];
            else
                list[--write] = moved[--movedCount];
        }
    }
}

void World::RunFirstFrames() {
    // Once started, a behaviour leaves the list of first frames.
    WalkStepList(kFirstFrameList, Behaviour::kFirstFrameStep, [](Behaviour& behaviour) {
        if (!behaviour.enableActive_ || behaviour.started_ || behaviour.destroying_)
            return false;
        behaviour.started_ = true;
        CallStep<&Behaviour::OnFirstFrame>(behaviour);
        return true;
    });
}

template <World::StepList List, void (Behaviour::*Hook)()>
void World::RunBehaviours() {
    WalkStepList(List, kStepKinds[List - kFrameList].bit, [](Behaviour& behaviour) {
        if (behaviour.enableActive_ && !behaviour.destroying_ && behaviour.started_)
            CallStep<Hook>(behaviour);
        return false;
    });
}

template <typename Visit>
void World::WalkStepList(StepList list, std::uint8_t unusedBit, Visit&& visit) {
    RefreshOrder();
    // Behaviours added during the walk wait for the next phase, and none is deleted before the
    // frame ends, so the list stays valid while it is walked in place.
    std::vector<Behaviour*>& behaviours = stepLists_[list];
    walkingOrder_ = true;
    bool leaving = false;
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour& behaviour = *behaviours[i];
        const bool done = visit(behaviour);
        // Started and switched off since (a pooled damage number, a closed panel): it sleeps out
        // of the step lists until it is enabled again, each list letting it go when it meets it.
        if (!behaviour.enableActive_ && behaviour.started_ && !behaviour.destroying_)
            behaviour.dormant_ = true;
        leaving = leaving || done || behaviour.dormant_ || (behaviour.unusedSteps_ & unusedBit);
    }
    walkingOrder_ = false;
    if (leaving) {
        const bool firstFrames = list == kFirstFrameList;
        std::erase_if(behaviours, [&](const Behaviour* behaviour) {
            return behaviour->dormant_ || (behaviour->unusedSteps_ & unusedBit) ||
                   (firstFrames && behaviour->started_);
        });
    }
    // What moved in the order during the walk takes its new place before anything joins.
    SortStepLists();
    const std::vector<Behaviour*> woken = std::move(joining_);
    joining_.clear();
    for (Behaviour* behaviour : woken)
        JoinStepLists(*behaviour);
}

void World::JoinStepLists(Behaviour& behaviour) {
    // A rebuild to come takes it in anyway; a walk going on must not see its list change.
    if (orderDirty_)
        return;
    if (walkingOrder_) {
        joining_.push_back(&behaviour);
        return;
    }
    SortStepLists();
    // A list that has not yet met it asleep holds it still.
    auto insert = [&](std::vector<Behaviour*>& list) {
        const auto at = std::lower_bound(
            list.begin(), list.end(), behaviour.listIndex_,
            [](const Behaviour* each, std::uint64_t key) { return each->listIndex_ < key; });
        if (at == list.end() || *at != &behaviour)
            list.insert(at, &behaviour);
    };
    if (!behaviour.started_ && !(behaviour.unusedSteps_ & Behaviour::kFirstFrameStep))
        insert(stepLists_[kFirstFrameList]);
    for (const StepKind& kind : kStepKinds)
        if (TakesStep(behaviour, kind))
            insert(stepLists_[kind.list]);
}

void World::RunHooks(FramePhase phase) {
    ++runningHooks_;
    std::vector<FrameHook>& hooks = HooksOf(phase);
    const std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (hooks[i].removed)
            continue;
        std::function<void()>& call = *hooks[i].call;
        try {
            call();
        } catch (const std::exception& e) {
            Log::Error(std::string("An engine frame step failed: ") + e.what());
        }
    }
    --runningHooks_;
    if (runningHooks_ == 0)
        DropRemovedHooks();
}

void World::CarryOutDestructions() {
    // Destroy hooks may request more destructions; those are carried out in the same pass.
    for (int round = 0; round < 64 && !(destroyObjects_.empty() && destroyBehaviours_.empty());
         ++round) {
        auto objects = std::move(destroyObjects_);
        auto behaviours = std::move(destroyBehaviours_);
        destroyObjects_.clear();
        destroyBehaviours_.clear();
        for (auto& object : objects)
            if (object)
                DestroyNow(*object);
        for (auto& behaviour : behaviours)
            if (behaviour)
                DestroyNow(*behaviour);
    }
}

void World::RunSceneRequests() {
    auto requests = std::move(sceneRequests_);
    sceneRequests_.clear();
    for (auto& request : requests) {
        if (request.unload) {
            if (request.unload->loaded_ && scenes_.size() > 1)
                UnloadNow(*request.unload, true);
        } else {
            LoadNow(request.buildIndex, request.mode);
        }
    }
}

void World::AdvanceBackgroundLoads() {
    if (backgroundLoads_.empty())
        return;
    // Loads finish one after the other: a held-back load holds back those behind it.
    auto load = backgroundLoads_.front();
    const double seconds = std::max(config_.backgroundLoadSeconds, 1e-6);
    load->progress_ =
        std::min(SceneLoad::kHeldProgress,
                 load->progress_ + static_cast<float>(time_.UnscaledDeltaTime() / seconds) *
                                       SceneLoad::kHeldProgress);
    if (load->progress_ < SceneLoad::kHeldProgress - 1e-4f || !load->allowActivation_)
        return;
    load->progress_ = SceneLoad::kHeldProgress;
    backgroundLoads_.erase(backgroundLoads_.begin());
    LoadNow(load->buildIndex_, load->mode_);
    load->scene_ = scenes_.empty() ? Ref<Scene>() : Ref<Scene>(*scenes_.back());
    load->progress_ = 1;
    load->done_ = true;
    load->Completed.Raise();
}

Scene& World::MakeScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
    return *scenes_.back();
}

void World::LoadNow(int buildIndex, LoadMode mode) {
    const SceneEntry& entry = registry_[buildIndex];
    Scene& scene = MakeScene(entry.name, buildIndex);
    Scene* outerBuilding = buildingScene_;
    // Objects made while the old scenes go away land in the new one.
    buildingScene_ = &scene;
    if (mode == LoadMode::Single) {
        for (Scene* old : LoadedScenes())
            UnloadNow(*old, true);
    }
    {
        ConstructionScope scope(*this);
        try {
            entry.builder(scene);
        } catch (const std::exception& e) {
            Log::Error("Scene '" + entry.name + "' failed while it was being built: " + e.what());
        }
    }
    buildingScene_ = outerBuilding;
    scene.loaded_ = true;
    StructureChanged();
    if (mode == LoadMode::Single || activeScene_ == persistent_)
        SetActiveScene(scene);
    SceneLoaded.Raise(scene, mode);
}

void World::UnloadNow(Scene& scene, bool raiseEvent) {
    // Destroy hooks may create objects in this scene; those go too.
    for (int round = 0; round < 64 && !scene.roots_.empty(); ++round) {
        const ObjectList roots = scene.roots_;
        for (SceneObject* root : roots)
            RunDestroyHooks(*root);
        DetachFromScene(scene, roots);
    }
    scene.loaded_ = false;
    auto owned = std::find_if(scenes_.begin(), scenes_.end(),
                              [&](const auto& each) { return each.get() == &scene; });
    std::unique_ptr<Scene> keep;
    if (owned != scenes_.end()) {
        keep = std::move(*owned);
        scenes_.erase(owned);
    }
    if (activeScene_ == &scene) {
        const auto loaded = LoadedScenes();
        activeScene_ = buildingScene_    ? buildingScene_
                       : !loaded.empty() ? loaded.back()
                                         : persistent_;
    }
    StructureChanged();
    if (raiseEvent)
        SceneUnloaded.Raise(scene);
}

void World::Shutdown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    for (Scene* scene : LoadedScenes())
        UnloadNow(*scene, false);
    // Whatever the last destroy hooks made is gone with the scenes too.
    for (auto& scene : scenes_)
        UnloadNow(*scene, false);
    scenes_.clear();
    activeScene_ = persistent_;
    UnloadNow(*persistent_, false);
    CarryOutDestructions();
    backgroundLoads_.clear();
    sceneRequests_.clear();
}

}  // namespace engine
