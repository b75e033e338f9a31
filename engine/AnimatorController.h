#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/StateBehaviour.h"

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

// A parameter's value; which field counts depends on the parameter's type (flag for bools and
// triggers, number for floats, integer for ints).
struct AnimatorValue {
    bool flag = false;
    float number = 0;
    int integer = 0;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    AnimatorValue defaultValue;
};

// How a condition tests its parameter. True / False are for bools (True also means "set" for
// a trigger); the comparisons are for floats and ints against the condition's threshold.
enum class ConditionMode { True, False, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

// A switch to another state, taken at once when all its conditions hold.
struct AnimatorTransition {
    int to = 0;  // index of the destination state
    std::vector<AnimatorCondition> conditions;
    // When set, the transition waits until the state has played at least one update and its
    // normalised time has reached this.
    std::optional<float> exitTime;
    // For a transition from any state: whether it may re-enter the state it would leave.
    bool canTransitionToSelf = false;
    // Set when it was authored with a mistake (logged then); such a transition never fires.
    bool broken = false;
};

// Makes one animator's own instance of a state behaviour.
using StateBehaviourRecipe = std::function<std::unique_ptr<StateBehaviour>()>;

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that only waits
    float speed = 1;                            // multiplies the animator's speed
    std::vector<StateBehaviourRecipe> behaviours;
    std::vector<AnimatorTransition> transitions;  // checked in this order
};

// The authored state machine of an animated object: parameters with defaults, states, their
// transitions and the default state. Build it in code once, then share it read-only
// (std::shared_ptr<const AnimatorController>) between all animators that use it. Mistakes in
// the authoring are logged as errors and leave out (or switch off) the broken piece.
class AnimatorController {
public:
    class StateBuilder;
    class TransitionBuilder;

    explicit AnimatorController(std::string name = "Animator Controller");

    // Adds a parameter; false (and an error) for an empty or taken name.
    bool AddBool(std::string name, bool defaultValue = false);
    bool AddFloat(std::string name, float defaultValue = 0);
    bool AddInteger(std::string name, int defaultValue = 0);
    bool AddTrigger(std::string name);

    // Adds a state playing a clip (or none); the first state added is the default state.
    StateBuilder AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
    // Picks the state an animator starts in; false (and an error) for an unknown state.
    bool SetDefaultState(std::string_view name);
    // Adds a transition between two states, checked after the any-state transitions.
    TransitionBuilder AddTransition(std::string_view from, std::string_view to);
    // Adds a transition that may be taken from whatever state the animator is in.
    TransitionBuilder AddAnyStateTransition(std::string_view to);

    const std::string& Name() const { return name_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    // Transitions from any state, in the order they were added.
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return anyState_; }
    // Index of the default state, or -1 when there are no states.
    int DefaultState() const { return defaultState_; }
    // Index of a parameter by name, or -1.
    int FindParameter(std::string_view name) const;
    // Index of a state by name, or -1.
    int FindState(std::string_view name) const;

    // Sets up a state just added; calls on a builder of a state that was refused do nothing.
    class StateBuilder {
    public:
        // Multiplies playback speed in this state (0 or more).
        StateBuilder& Speed(float speed);
        // Attaches a state behaviour; every animator makes its own T from copies of the args.
        template <class T, class... Args>
        StateBuilder& AddBehaviour(Args&&... args) {
            static_assert(std::is_base_of_v<StateBehaviour, T>, "T must be a StateBehaviour");
            return AddRecipe([... values = std::forward<Args>(args)]() {
                return std::unique_ptr<StateBehaviour>(std::make_unique<T>(values...));
            });
        }

    private:
        friend class AnimatorController;
        StateBuilder(AnimatorController* controller, int state)
            : controller_(controller), state_(state) {}
        StateBuilder& AddRecipe(StateBehaviourRecipe recipe);

        AnimatorController* controller_;
        int state_;
    };

    // Sets up a transition just added; calls on a builder of a refused transition do nothing.
    class TransitionBuilder {
    public:
        // Adds a condition on a parameter; a condition that cannot work (unknown parameter,
        // test not fitting its type) is logged and the transition never fires.
        TransitionBuilder& When(std::string_view parameter, ConditionMode mode,
                                float threshold = 0);
        // Waits until the state has played and its normalised time has reached this (0 or more).
        TransitionBuilder& ExitTime(float normalizedTime);
        // For an any-state transition: allows re-entering the current state.
        TransitionBuilder& CanTransitionToSelf(bool allowed = true);

    private:
        friend class AnimatorController;
        TransitionBuilder(AnimatorController* controller, int from, int index)
            : controller_(controller), from_(from), index_(index) {}
        AnimatorTransition* Target() const;
        void Break(std::string_view why) const;

        AnimatorController* controller_;
        int from_;  // -1 for any state
        int index_;
    };

private:
    bool AddParameter(std::string name, AnimatorParameterType type, AnimatorValue defaultValue);
    std::string TransitionText(int from, int to) const;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
    int defaultState_ = -1;
};

}  // namespace engine
