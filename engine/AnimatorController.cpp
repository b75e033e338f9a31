/*
 * Builds a state machine by appending to vectors and linking the pieces by index: a condition
 * holds its parameter's position, a transition its target state's. Names are resolved during the
 * call, so parameters and states must be added before the transitions that mention them. The calls
 * that add states and transitions return builders holding the controller and indices, through
 * which later settings reach the element. A refused addition yields a builder with index -1 whose
 * calls do nothing, while a bad condition or exit time marks the transition broken.
 */
#include "engine/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/AnimationClip.h"
#include "engine/Log.h"

namespace engine {
namespace {

// A trigger can be tested only for being set, so False is refused for it. Floats and ints accept
// all four comparisons, Equals and NotEqual included.
bool Fits(AnimatorParameterType type, ConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == ConditionMode::True || mode == ConditionMode::False;
        case AnimatorParameterType::Trigger:
            return mode == ConditionMode::True;
        case AnimatorParameterType::Float:
        case AnimatorParameterType::Int:
            return mode != ConditionMode::True && mode != ConditionMode::False;
    }
    return false;
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

bool AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Bool, {.flag = defaultValue});
}

bool AnimatorController::AddFloat(std::string name, float defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Float, {.number = defaultValue});
}

bool AnimatorController::AddInteger(std::string name, int defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Int, {.integer = defaultValue});
}

bool AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), AnimatorParameterType::Trigger, {});
}

bool AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                      AnimatorValue defaultValue) {
    // The search returns -1 for a free name, so 0 or more means taken. All types share one set of
    // names: a float cannot reuse a bool's name.
    if (name.empty() || FindParameter(name) >= 0) {
        Log::ErrorF("Animator controller '{}': parameter '{}' is unnamed or already taken.", name_,
                    name);
        return false;
    }
    parameters_.push_back({std::move(name), type, defaultValue});
    return true;
}

AnimatorController::StateBuilder AnimatorController::AddState(
    std::string name, std::shared_ptr<const AnimationClip> clip) {
    if (name.empty() || FindState(name) >= 0) {
        Log::ErrorF("Animator controller '{}': state '{}' is unnamed or already taken.", name_,
                    name);
        // With state -1, a chain such as AddState("Run", clip).Speed(2) on a taken name leaves the
        // existing "Run" as it was.
        return {this, -1};
    }
    AnimatorState& state = states_.emplace_back();
    state.name = std::move(name);
    state.clip = std::move(clip);
    // True only for the first state, because defaultState_ is never set back to -1. States added
    // later leave the default alone.
    if (defaultState_ < 0)
        defaultState_ = 0;
    return {this, static_cast<int>(states_.size()) - 1};
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    const int state = FindState(name);
    if (state < 0) {
        Log::ErrorF("Animator controller '{}': no state '{}' to start in.", name_, name);
        return false;
    }
    defaultState_ = state;
    return true;
}

AnimatorController::TransitionBuilder AnimatorController::AddTransition(std::string_view from,
                                                                        std::string_view to) {
    const int source = FindState(from);
    const int target = FindState(to);
    if (source < 0 || target < 0) {
        Log::ErrorF("Animator controller '{}': transition {} -> {} names an unknown state.", name_,
                    from, to);
        return {this, -1, -1};
    }
    auto& transitions = states_[static_cast<std::size_t>(source)].transitions;
    // The new transition starts with no conditions and no exit time; the returned builder fills
    // them in.
    transitions.emplace_back().to = target;
    return {this, source, static_cast<int>(transitions.size()) - 1};
}

AnimatorController::TransitionBuilder AnimatorController::AddAnyStateTransition(
    std::string_view to) {
    const int target = FindState(to);
    if (target < 0) {
        Log::ErrorF("Animator controller '{}': transition Any State -> {} names an unknown state.",
                    name_, to);
        return {this, -1, -1};
    }
    anyState_.emplace_back().to = target;
    // Source -1 stands for any state here. The index, 0 or more, is what tells this builder from a
    // refused one.
    return {this, -1, static_cast<int>(anyState_.size()) - 1};
}

// Searches from the front. Parameters are only appended, so an index already stored in a condition
// still fits after more are added.
int AnimatorController::FindParameter(std::string_view name) const {
    const auto it = std::find_if(parameters_.begin(), parameters_.end(),
                                 [&](const AnimatorParameter& p) { return p.name == name; });
    return it == parameters_.end() ? -1 : static_cast<int>(it - parameters_.begin());
}

int AnimatorController::FindState(std::string_view name) const {
    const auto it = std::find_if(states_.begin(), states_.end(),
                                 [&](const AnimatorState& s) { return s.name == name; });
    return it == states_.end() ? -1 : static_cast<int>(it - states_.begin());
}

std::string AnimatorController::TransitionText(int from, int to) const {
    const auto nameOf = [&](int state) -> std::string_view {
        if (state < 0)
            return "Any State";
        return states_[static_cast<std::size_t>(state)].name;
    };
    return fmt::format("transition {} -> {}", nameOf(from), nameOf(to));
}

// --- StateBuilder ---

AnimatorController::StateBuilder& AnimatorController::StateBuilder::Speed(float speed) {
    if (state_ < 0)
        return *this;
    AnimatorState& state = controller_->states_[static_cast<std::size_t>(state_)];
    // NaN compares false with 0, so the sign test alone would let it through. Zero is accepted,
    // and a refused value keeps the earlier speed.
    if (!std::isfinite(speed) || speed < 0) {
        Log::ErrorF("Animator controller '{}': state '{}' speed {} is invalid; it stays {}.",
                    controller_->name_, state.name, speed, state.speed);
        return *this;
    }
    state.speed = speed;
    return *this;
}

// Stores the recipe, not a behaviour, so nothing is constructed while authoring. For a refused
// state the recipe is dropped without a message, as AddState has already logged the error.
AnimatorController::StateBuilder& AnimatorController::StateBuilder::AddRecipe(
    StateBehaviourRecipe recipe) {
    if (state_ >= 0)
        controller_->states_[static_cast<std::size_t>(state_)].behaviours.push_back(
            std::move(recipe));
    return *this;
}

// --- TransitionBuilder ---

AnimatorTransition* AnimatorController::TransitionBuilder::Target() const {
    // Only index_ can signal a refusal, since from_ is also -1 for valid any-state transitions.
    if (index_ < 0)
        return nullptr;
    // From 2 with index 1 gives the second transition of the third state. The element is looked up
    // on every call because adding to a vector may move its elements, which would leave a stored
    // pointer dangling.
    auto& list = from_ < 0 ? controller_->anyState_
                           : controller_->states_[static_cast<std::size_t>(from_)].transitions;
    return &list[static_cast<std::size_t>(index_)];
}

// Needs a builder whose Target is not null; callers check that first. The transition stays in its
// list, so the indices held by other builders remain right, and no later builder call clears the
// mark.
void AnimatorController::TransitionBuilder::Break(std::string_view why) const {
    AnimatorTransition& transition = *Target();
    transition.broken = true;
    Log::ErrorF("Animator controller '{}': {} {}; it never fires.", controller_->name_,
                controller_->TransitionText(from_, transition.to), why);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::When(
    std::string_view parameter, ConditionMode mode, float threshold) {
    AnimatorTransition* transition = Target();
    if (!transition)
        return *this;
    const int index = controller_->FindParameter(parameter);
    if (index < 0) {
        Break(fmt::format("tests an unknown parameter '{}'", parameter));
        return *this;
    }
    // For a float parameter, Greater with 0.5 passes and True breaks the transition. The threshold
    // must be finite even for True and False, where the default 0 satisfies the check.
    if (!Fits(controller_->parameters_[static_cast<std::size_t>(index)].type, mode) ||
        !std::isfinite(threshold)) {
        Break(fmt::format("tests parameter '{}' in a way that does not fit its type", parameter));
        return *this;
    }
    // Calls add up: Greater 1 followed by Less 3 on one parameter leaves a transition that needs a
    // value between them.
    transition->conditions.push_back({index, mode, threshold});
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::ExitTime(
    float normalizedTime) {
    AnimatorTransition* transition = Target();
    if (!transition)
        return *this;
    if (!std::isfinite(normalizedTime) || normalizedTime < 0) {
        Break(fmt::format("has an invalid exit time {}", normalizedTime));
        return *this;
    }
    // A second call replaces the first, unlike conditions. Values above 1 are accepted too.
    transition->exitTime = normalizedTime;
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::CanTransitionToSelf(
    bool allowed) {
    if (AnimatorTransition* transition = Target())
        transition->canTransitionToSelf = allowed;
    return *this;
}

}  // namespace engine
