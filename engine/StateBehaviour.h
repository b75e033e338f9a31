#pragma once

#include <string_view>

namespace engine {

class Animator;
class AnimationClip;

// What a state behaviour is told about the state it is attached to.
struct StateInfo {
    // The state's name, as authored in the controller.
    std::string_view name;
    // The state's clip, or nullptr for a state without one.
    const AnimationClip* clip = nullptr;
    // Clip time over clip length at the moment of the call (see Animator::NormalizedTime).
    float normalizedTime = 0;
};

// Logic attached to a state of an animator controller, like "pick a random attack variant on
// entry". The controller only keeps a recipe; every animator makes its own instances, so a
// behaviour may keep per-object counters in its members.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;

    // Called when the animator has switched into the state, before its clip time advances.
    virtual void OnStateEnter(Animator& animator, const StateInfo& state) {
        (void)animator;
        (void)state;
    }
    // Called on every animator update spent in the state, after time and key frames.
    virtual void OnStateUpdate(Animator& animator, const StateInfo& state) {
        (void)animator;
        (void)state;
    }
    // Called when the animator leaves the state, before the next state's OnStateEnter.
    virtual void OnStateExit(Animator& animator, const StateInfo& state) {
        (void)animator;
        (void)state;
    }
};

}  // namespace engine
