#pragma once

#include "engine/FrameStepper.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationEventRelay.h"
#include "engine/AnimatorController.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/StateBehaviour.h"

namespace engine {

class AnimationClip;
struct AnimationEvent;
class World;

// Plays an animator controller on one object: its own parameter values, current state and
// clip time, and its own instances of the state behaviours. Animators are updated once per
// frame after every OnFrame (Animator::System); each update first takes at most one
// transition (any-state transitions first, then the current state's, in authored order),
// then advances the clip and sends the key frames passed to the AnimationEventRelays on the
// object, then calls OnStateUpdate. An animator that gets no time in a frame (time scale 0,
// speed 0) is frozen: it takes no transition and fires nothing. One that has come to rest for
// good (a clip that does not loop played to its end with no key frame left, or no clip; no
// state behaviour; no transition that could open without a parameter change) sleeps: it leaves
// the frame's updates, holding its pose, until a parameter changes, a state is played, its
// controller is replaced or it is switched on again, and then takes its place among the others
// as if it had never left.
class Animator : public Behaviour {
public:
    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // Switches to another controller (or none): parameters go back to their defaults, state
    // behaviours are made afresh and the default state is entered. Refused, with a warning,
    // from inside a state behaviour or key frame handler of this animator.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    // Parameter access. An unknown name or a parameter of another type changes nothing and
    // reads as false / 0; it is warned about once per name.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // The value of a bool, or whether a trigger is set.
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // The current state's name; empty without a controller or states.
    const std::string& CurrentStateName() const;
    // True when the current state has this name.
    bool IsInState(std::string_view name) const;
    // The current state's clip, or nullptr (for the renderer).
    const AnimationClip* CurrentClip() const;
    // Clip time over clip length. It keeps growing over the loops of a looping clip (2.25 is a
    // quarter into the third loop) and stops at 1 at the end of a clip that does not loop. A
    // state without a clip (or with a clip of no length) reads 1: it has nothing left to play.
    float NormalizedTime() const;
    // Switches to a state now, starting at this normalised time; key frames at exactly the
    // start time fire on the next update. False, with a warning once per name, for an unknown
    // state. Called from a state behaviour, the switch happens once that call is over.
    bool Play(std::string_view stateName, float normalizedTime = 0);

    // Multiplies the time this animator gets (0 or more; default 1).
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    // Whether the animation moves the object itself; kept for the renderer and game code.
    bool ApplyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
    // Whether the animator runs on real time (UI animation that plays on while the game is
    // paused) instead of game time.
    bool UpdateInRealTime() const { return updateInRealTime_; }
    void SetUpdateInRealTime(bool realTime) { updateInRealTime_ = realTime; }
    // Whether it is asleep, left out of the frame's updates until something wakes it.
    bool IsAsleep() const { return asleep_; }
    // Keeps it out of sleep (or lets it sleep again): an animator kept awake updates every
    // frame and looks at its whole state in each, which shows that sleeping and the quick frames
    // at rest change nothing.
    void KeepAwake(bool awake);

    // Steps the animators of a world once per frame.
    using System = FrameStepper<Animator>;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PendingPlay {
        int state;
        float normalizedTime;
    };
    // A transition that waits for an exit time, as PickTransition meets it from a state.
    struct TimedTransition {
        const AnimatorTransition* transition;
        bool fromAnyState;
    };
    using NameSet = std::set<std::string, std::less<>>;

    friend class FrameStepper<Animator>;
    // Most frames of an animator at rest only add to its time: those take no call.
    void Update(float frameSeconds) {
        const double seconds = static_cast<double>(frameSeconds) * speed_;
        if (!(seconds > 0))
            return;
        // The same sum as AdvanceAtRest's, so the time is to the bit what that would make it.
        const double time = time_ + seconds * restSpeed_;
        if (time < restUntil_) {
            time_ = time;
            return;
        }
        UpdateWith(seconds);
    }
    // The update of a frame that may need more than its time advancing.
    void UpdateWith(double seconds);
    // Works out restUntil_ for the state the animator is now in.
    void PlanRest();
    // The update of a frame that may take a transition or fire keys.
    void UpdateFully(double seconds);
    // A frame of a settled animator in which nothing but its time can change: advances it and
    // says true, falling asleep once the time has stopped too; false, changing nothing, when
    // the frame needs the full update.
    bool AdvanceAtRest(double seconds);
    // Leaves the frame's updates until a change of parameter or state (Unsettle) or OnEnable.
    void FallAsleep();
    // Notes that a parameter or the state changed, waking the animator when it sleeps.
    void Unsettle();
    void Start();
    const AnimatorState* CurrentState() const;
    StateInfo Info() const;
    double ExactNormalizedTime() const;
    const AnimatorTransition* PickTransition() const;
    bool Holds(const AnimatorTransition& transition) const;
    bool Holds(const AnimatorCondition& condition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    // Sets a parameter's value, noting a change for PickTransition.
    template <class T>
    void Write(T& value, T changed);
    void ChangeState(int state, float normalizedTime);
    void Enter(const PendingPlay& target);
    void Advance(double seconds);
    void FireKeys(std::uint64_t generation);
    void NotifyUpdate(std::uint64_t generation);
    // Index of the parameter when it has this type (or is a trigger, when allowed); else -1
    // after a warning once per name.
    int Find(std::string_view name, AnimatorParameterType type, bool orTrigger = false) const;
    void WarnOnce(NameSet& seen, std::string_view name, std::string_view text) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimatorValue> values_;                                     // per parameter
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;  // per state
    // Per state, what a frame at rest looks at, kept together. The timed transitions, in the
    // order PickTransition checks them, are the only ones that can open while the animator is
    // settled, none of them before the normalised time `soonest`.
    struct StatePlan {
        std::vector<TimedTransition> list;
        float soonest = std::numeric_limits<float>::infinity();
        // A play time below which the normalised time is surely short of `soonest`.
        double soonestBound = std::numeric_limits<double>::infinity();
        const AnimationClip* clip = nullptr;
        double length = 0;  // the clip's
        float speed = 1;    // the state's
        bool looping = false;
        bool told = false;  // it has state behaviours to tell of every update
    };
    std::vector<StatePlan> plans_;
    int current_ = -1;
    double time_ = 0;     // clip seconds since entering, growing over loops
    bool fresh_ = false;  // entered since the last advance: keys at the start time fire
    // Play time of the clip's next key frame after time_; a frame that ends before it fires none.
    double nextKey_ = 0;
    // While settled: a frame whose time ends below this play time passes no key, reaches no exit
    // time and no end of the clip, and tells no state behaviour, so it only advances the time
    // (by the state's speed); minus infinity when a frame needs AdvanceAtRest or more.
    double restUntil_ = -std::numeric_limits<double>::infinity();
    double restSpeed_ = 1;
    mutable bool settled_ = false;  // no transition held, and no parameter or state changed since
    std::uint64_t generation_ = 0;  // counts state entries, so loops notice a switch
    std::optional<PendingPlay> pending_;
    bool changing_ = false;
    bool updating_ = false;
    bool created_ = false;
    bool asleep_ = false;  // left the frame's updates (see AdvanceAtRest)
    bool keepAwake_ = false;
    std::uint64_t place_ = 0;  // its place among the world's animators, kept while asleep
    std::vector<const AnimationEvent*> passed_;  // reused key frame buffer
    float speed_ = 1;
    bool applyRootMotion_ = false;
    bool updateInRealTime_ = false;
    mutable NameSet warnedParameters_;
    mutable NameSet warnedStates_;
    mutable NameSet warnedKeys_;
    AnimationEventSender keySender_;
};

}  // namespace engine
