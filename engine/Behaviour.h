#pragma once

#include <cstdint>

#include "engine/BlockPool.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;

// A component attached to a scene object. Game logic and engine services alike are
// behaviours; the world calls their lifecycle steps in this fixed order:
//
//   OnCreate      once, when attached to an object that is active in the hierarchy, or when
//                 its object first becomes active (after a builder has set its fields)
//   OnEnable      each time it becomes enabled on an active object
//   OnFirstFrame  once, at the start of the first frame it is enabled, before its first OnFrame
//   OnFrame       every frame while enabled on an active object
//   OnLateFrame   every frame, after every OnFrame and the frame's routine step
//   OnEndOfFrame  every frame, at the end of the frame (after drawing)
//   OnDisable     each time it stops being enabled or active (also before OnDestroy)
//   OnDestroy     once, when it is deleted, if OnCreate ran
//   OnAppPause / OnAppQuit when the application is paused or resumed, or quits.
//
// Behaviours are stepped scene by scene in load order, over each hierarchy in pre-order, and
// within an object in the order of attachment.
//
// A picture-only behaviour (MarkPictureOnly) gets no OnFrame, OnLateFrame or OnEndOfFrame while
// its world is not drawn (World::SetDrawn).
class Behaviour : public Object {
public:
    ~Behaviour() override;

    // Made and deleted by the hundred as champions and shots come and go; a deleted behaviour
    // gives back the size of its own type.
    static void* operator new(std::size_t size) { return BlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        BlockPool::Give(block, size);
    }

    // The scene object this behaviour is attached to.
    SceneObject& GetSceneObject() const { return *owner_; }
    // The transform of that scene object.
    Transform& GetTransform() const { return *transform_; }
    // The world this behaviour lives in.
    World& GetWorld() const;

    // A behaviour shares the name of its scene object.
    const std::string& GetName() const override;
    void SetName(std::string name) override;

    // Whether the behaviour itself is switched on.
    bool IsEnabled() const { return enabled_; }
    // Switches the behaviour on or off (running OnEnable / OnDisable as due).
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy, and OnCreate has run.
    bool IsActiveAndEnabled() const { return enableActive_; }
    // Whether it only serves the picture: a world that is not drawn gives it no per-frame steps.
    bool IsPictureOnly() const { return pictureOnly_; }

    // Starts a timed routine hosted by this behaviour; it runs at once up to its first wait.
    // An inactive or disabled behaviour cannot host routines: nothing starts, a warning is logged.
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine started on any behaviour.
    void StopRoutine(const RoutineHandle& routine);
    // Stops every routine this behaviour hosts.
    void StopAllRoutines();

    // Requests the destruction of this behaviour at the end of the frame.
    void Destroy();
    // True once its destruction (or its object's) has been requested.
    bool IsDestroying() const { return destroying_; }

protected:
    Behaviour() = default;

    // Declares, in the constructor, that this behaviour only serves the picture (a camera man,
    // bars turned to the camera): nothing the game decides may rest on its per-frame steps.
    void MarkPictureOnly() { pictureOnly_ = true; }

    // The frame steps left at their default mark themselves unused when first called, and the
    // frame loop passes the behaviour by for them from then on: a behaviour pays only for the
    // steps it overrides.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() { unusedSteps_ |= kFirstFrameStep; }
    virtual void OnFrame() { unusedSteps_ |= kFrameStep; }
    virtual void OnLateFrame() { unusedSteps_ |= kLateFrameStep; }
    virtual void OnEndOfFrame() { unusedSteps_ |= kEndOfFrameStep; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool paused) { (void)paused; }
    virtual void OnAppQuit() {}

private:
    friend class SceneObject;
    friend class World;

    // Bits of unusedSteps_.
    static constexpr std::uint8_t kFirstFrameStep = 1;
    static constexpr std::uint8_t kFrameStep = 2;
    static constexpr std::uint8_t kLateFrameStep = 4;
    static constexpr std::uint8_t kEndOfFrameStep = 8;

    SceneObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, kept at hand: asked for all the time
    bool enabled_ = true;
    bool created_ = false;       // OnCreate has run
    bool enableActive_ = false;  // OnEnable ran without a matching OnDisable yet
    bool started_ = false;       // OnFirstFrame has run
    bool destroying_ = false;    // destruction requested
    bool hostsRoutines_ = false;
    bool pictureOnly_ = false;
    std::uint8_t unusedSteps_ = 0;  // frame steps found left at their default
    bool dormant_ = false;          // left out of the step lists until it is enabled
    // Its key in the world's stepping order: keys grow along the order, with room between them
    // for a subtree moved in, and the step lists are kept sorted by listIndex_, the key it had
    // when last sorted in (they differ only while reordered_).
    std::uint64_t orderIndex_ = 0;
    std::uint64_t listIndex_ = 0;
    std::uint64_t orderCount_ = 0;  // the count of the world's order that gave it a key; 0: none
    bool reordered_ = false;        // moved in the order since the step lists were last sorted
};

}  // namespace engine
