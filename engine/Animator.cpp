/*
 * Runs a state machine over animation clips: a full update takes at most one transition, advances
 * the clip time, fires the key frames passed and then tells the state behaviours. State entries go
 * through ChangeState and Enter, which counts them in generation_ so that loops calling out to
 * game code notice a switch and stop. Between changes, settled_, nextKey_ and restUntil_ hold what
 * the last look found, so quiet frames only add to time_. A changed parameter or state must pass
 * through Unsettle, which ends that shortcut and wakes a sleeping animator.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/AnimationClip.h"
#include "engine/AnimationEventRelay.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {

// State behaviours that keep asking for other states (A enters B, B enters A ...) are cut off
// after this many switches in one go.
constexpr int kMostSwitchesAtOnce = 16;

// CurrentStateName returns a reference, so the empty name has to be an object that outlives the
// call.
const std::string kNoState;

// Holds a flag up for a scope, also when a callback throws.
class Raised {
public:
    // The destructor puts the flag down whatever it was before, so two of these must not nest on
    // one flag; ChangeState returns early while changing_ is up for that reason too.
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

std::string_view TypeText(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Ints and floats both fit a double exactly, so Equals tests the stored value without rounding.
// True and False have no meaning for numbers and never hold.
bool Compare(double value, ConditionMode mode, double threshold) {
    switch (mode) {
        case ConditionMode::Greater:
            return value > threshold;
        case ConditionMode::Less:
            return value < threshold;
        case ConditionMode::Equals:
            return value == threshold;
        case ConditionMode::NotEqual:
            return value != threshold;
        case ConditionMode::True:
        case ConditionMode::False:
            break;
    }
    return false;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    // Only the values here: the object is not attached yet, so states are entered in OnCreate.
    controller_ = std::move(controller);
    // Start leaves values_ alone, so parameters set between construction and OnCreate are still
    // there when the default state is entered.
    if (controller_)
        for (const AnimatorParameter& parameter : controller_->Parameters())
            values_.push_back(parameter.defaultValue);
}

Animator::Animator() = default;

Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Start destroys the state behaviours and plans, which the running callback loops still refer
    // to.
    if (changing_ || updating_) {
        Log::WarningF("{}: the controller cannot change while the animator is updating.",
                      ToString());
        return;
    }
    controller_ = std::move(controller);
    values_.clear();
    // With no controller no state is entered, so Enter would not do this. A settled animator would
    // then reach AdvanceAtRest with current_ at -1 and index plans_ out of range.
    Unsettle();
    if (controller_)
        for (const AnimatorParameter& parameter : controller_->Parameters())
            values_.push_back(parameter.defaultValue);
    // Before OnCreate the controller is only stored; OnCreate enters its default state.
    if (created_)
        Start();
}

void Animator::OnCreate() {
    created_ = true;
    Start();
}

void Animator::OnEnable() {
    // The place is kept for Rejoin, so an animator that wakes goes back to its old position in the
    // update order. State and time are untouched, so play resumes where it stopped.
    place_ = GetWorld().GetService<System>().Add(*this);
    asleep_ = false;
}

void Animator::OnDisable() {
    GetWorld().GetService<System>().Remove(*this);
    // With the flag down, a parameter changed while the animator is switched off does not make
    // Unsettle rejoin the frame's updates.
    asleep_ = false;
}

void Animator::KeepAwake(bool awake) {
    keepAwake_ = awake;
    // Being kept awake puts restUntil_ at minus infinity, which turns off the shortcut in Update.
    // Letting it sleep again does not put it to sleep here; that waits for a later AdvanceAtRest.
    PlanRest();
    if (awake && asleep_) {
        asleep_ = false;
        GetWorld().GetService<System>().Rejoin(*this, place_);
    }
}

void Animator::Unsettle() {
    settled_ = false;
    // Without this a trigger set at 0.2 s would go unseen until the old rest limit, say 0.8 s,
    // because Update would only add time until then.
    restUntil_ = -std::numeric_limits<double>::infinity();
    if (!asleep_)
        return;
    asleep_ = false;
    GetWorld().GetService<System>().Rejoin(*this, place_);
}

// Builds behaviours_ and plans_ afresh, both in the order of the controller's states so that
// current_ indexes either. Behaviours of a state that was current are dropped without OnStateExit.
void Animator::Start() {
    behaviours_.clear();
    plans_.clear();
    current_ = -1;
    time_ = 0;
    fresh_ = false;
    restUntil_ = -std::numeric_limits<double>::infinity();
    pending_.reset();
    if (!controller_)
        return;
    for (const AnimatorState& state : controller_->States()) {
        auto& own = behaviours_.emplace_back();
        for (const StateBehaviourRecipe& recipe : state.behaviours)
            if (auto made = recipe())
                own.push_back(std::move(made));
        auto& plan = plans_.emplace_back();
        plan.clip = state.clip.get();
        plan.length = plan.clip ? static_cast<double>(plan.clip->Length()) : 0.0;
        plan.speed = state.speed;
        plan.looping = plan.clip && plan.clip->IsLooping();
        plan.told = !own.empty();
        // A transition without an exit time depends on parameters alone, and a change of those
        // unsettles the animator, so only timed ones are listed. With exit times 0.9 and 0.5,
        // soonest becomes 0.5.
        const auto add = [&](const AnimatorTransition& transition, bool fromAnyState) {
            if (!transition.exitTime)
                return;
            plan.list.push_back({&transition, fromAnyState});
            plan.soonest = std::min(plan.soonest, *transition.exitTime);
        };
        // Any-state transitions go in first, the same order as the full look in PickTransition, so
        // both choose the same one when several hold.
        for (const AnimatorTransition& transition : controller_->AnyStateTransitions())
            add(transition, true);
        for (const AnimatorTransition& transition : state.transitions)
            add(transition, false);
        // A hair below soonest times the length, far more than the roundings of the product and
        // of the division ExactNormalizedTime makes, so a time below it is short of soonest.
        if (!(plan.soonest > 0))
            plan.soonestBound = -std::numeric_limits<double>::infinity();
        else if (plan.length > 0 && std::isfinite(plan.soonest))
            plan.soonestBound = static_cast<double>(plan.soonest) * plan.length * (1 - 1e-9);
    }
    if (controller_->DefaultState() >= 0)
        ChangeState(controller_->DefaultState(), 0);
}

// --- Parameters ---

int Animator::Find(std::string_view name, AnimatorParameterType type, bool orTrigger) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0) {
        WarnOnce(warnedParameters_, name,
                 fmt::format("{}: no animator parameter '{}'.", ToString(), name));
        return -1;
    }
    const AnimatorParameterType actual =
        controller_->Parameters()[static_cast<std::size_t>(index)].type;
    // Only GetBool passes orTrigger: a trigger can be read as a bool, but SetBool on it is
    // refused.
    if (actual != type && !(orTrigger && actual == AnimatorParameterType::Trigger)) {
        WarnOnce(warnedParameters_, name,
                 fmt::format("{}: animator parameter '{}' is a {}, not a {}.", ToString(), name,
                             TypeText(actual), TypeText(type)));
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int index = Find(name, AnimatorParameterType::Bool); index >= 0)
        Write(values_[static_cast<std::size_t>(index)].flag, value);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int index = Find(name, AnimatorParameterType::Float); index >= 0)
        Write(values_[static_cast<std::size_t>(index)].number, value);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const int index = Find(name, AnimatorParameterType::Int); index >= 0)
        Write(values_[static_cast<std::size_t>(index)].integer, value);
}

void Animator::SetTrigger(std::string_view name) {
    if (const int index = Find(name, AnimatorParameterType::Trigger); index >= 0)
        Write(values_[static_cast<std::size_t>(index)].flag, true);
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int index = Find(name, AnimatorParameterType::Trigger); index >= 0)
        Write(values_[static_cast<std::size_t>(index)].flag, false);
}

template <class T>
void Animator::Write(T& value, T changed) {
    // Writing the same value again neither unsettles nor wakes the animator, so game code may set
    // a parameter every frame cheaply. A NaN is unequal to itself and unsettles it each time.
    if (value == changed)
        return;
    value = changed;
    Unsettle();
}

bool Animator::GetBool(std::string_view name) const {
    const int index = Find(name, AnimatorParameterType::Bool, true);
    return index >= 0 && values_[static_cast<std::size_t>(index)].flag;
}

float Animator::GetFloat(std::string_view name) const {
    const int index = Find(name, AnimatorParameterType::Float);
    return index >= 0 ? values_[static_cast<std::size_t>(index)].number : 0.f;
}

int Animator::GetInteger(std::string_view name) const {
    const int index = Find(name, AnimatorParameterType::Int);
    return index >= 0 ? values_[static_cast<std::size_t>(index)].integer : 0;
}

// --- State ---

const AnimatorState* Animator::CurrentState() const {
    if (!controller_ || current_ < 0)
        return nullptr;
    return &controller_->States()[static_cast<std::size_t>(current_)];
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorState* state = CurrentState();
    return state ? state->name : kNoState;
}

bool Animator::IsInState(std::string_view name) const {
    const AnimatorState* state = CurrentState();
    return state && state->name == name;
}

const AnimationClip* Animator::CurrentClip() const {
    const AnimatorState* state = CurrentState();
    return state ? state->clip.get() : nullptr;
}

// Stays in double because the time of a looping clip keeps growing. The fixed 1 for a state with
// nothing to play means an exit time up to 1 can be reached there, while one of 1.5 cannot.
double Animator::ExactNormalizedTime() const {
    if (current_ < 0)
        return 0;
    const AnimationClip* clip = CurrentClip();
    if (!clip || clip->Length() <= 0)
        return 1;
    return time_ / clip->Length();
}

float Animator::NormalizedTime() const {
    return static_cast<float>(ExactNormalizedTime());
}

StateInfo Animator::Info() const {
    const AnimatorState* state = CurrentState();
    return {state ? std::string_view(state->name) : std::string_view(), CurrentClip(),
            NormalizedTime()};
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    const int state = controller_ ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        WarnOnce(warnedStates_, stateName,
                 fmt::format("{}: no animator state '{}' to play.", ToString(), stateName));
        return false;
    }
    if (!std::isfinite(normalizedTime) || normalizedTime < 0) {
        Log::WarningF("{}: state '{}' played from an invalid time; it starts at 0.", ToString(),
                      stateName);
        normalizedTime = 0;
    }
    // While a switch is running this only records the request, so true means that the state
    // exists, not that it is current already.
    ChangeState(state, normalizedTime);
    return true;
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0) {
        Log::WarningF("{}: speed {} is invalid; it stays {}.", ToString(), speed, speed_);
        return;
    }
    // No Unsettle is needed: restUntil_ is a play time, and the speed only changes how fast time_
    // gets there.
    speed_ = speed;
}

// --- Update ---

bool Animator::AdvanceAtRest(double seconds) {
    // What PickTransition and Advance would find, looked up without doing either: no exit time
    // reached, no state behaviour to tell, and a frame ending before the next key frame.
    const StatePlan& state = plans_[static_cast<std::size_t>(current_)];
    if (state.told || (!state.list.empty() && !(ExactNormalizedTime() < state.soonest)))
        return false;
    if (state.clip) {
        double time = time_ + seconds * state.speed;
        const bool ends = !state.looping && time >= state.length;
        if (ends)
            time = state.length;
        // Tested after the cap at the clip's end. In a 1 s clip at 0.98 s, a 0.05 s frame gives
        // 1.03, capped to 1.0; a key at 1.0 then sends the frame to the full update, which fires
        // it.
        if (time >= nextKey_)
            return false;
        // Written only once the frame is sure to be handled here, since UpdateFully adds the same
        // seconds itself.
        time_ = time;
        if (!ends)
            return true;
    }
    // The time has stopped as well (at the end of the clip, where the normalised time stays 1):
    // nothing changes any more until something wakes the animator.
    if (!keepAwake_ && (state.list.empty() || ExactNormalizedTime() < state.soonest))
        FallAsleep();
    // The animator may still be awake here: with an exit time of 1, a clip that has just reached
    // its end is no longer short of it, so the next frame must look at that transition.
    return true;
}

// place_ is left as it is, for Unsettle and KeepAwake to hand to Rejoin.
void Animator::FallAsleep() {
    asleep_ = true;
    GetWorld().GetService<System>().Remove(*this);
}

void Animator::UpdateWith(double seconds) {
    // Only an animator in a state settles.
    if (!(settled_ && !fresh_ && AdvanceAtRest(seconds)) && CurrentState())
        UpdateFully(seconds);
    // The frame may have passed a key, switched state or settled the animator, so the old limit no
    // longer counts.
    PlanRest();
}

void Animator::PlanRest() {
    // Set first, so each early return below leaves the shortcut in Update off.
    restUntil_ = -std::numeric_limits<double>::infinity();
    if (!settled_ || fresh_ || current_ < 0 || keepAwake_)
        return;
    const StatePlan& state = plans_[static_cast<std::size_t>(current_)];
    // A time going backwards could be past an exit time it started short of.
    if (state.told || !state.clip || !(state.length > 0) || !(state.speed >= 0))
        return;
    double until = nextKey_;
    // Update compares with a strict less-than, so the frame that reaches the end goes to
    // AdvanceAtRest, which caps the time there.
    if (!state.looping)
        until = std::min(until, state.length);
    if (!state.list.empty())
        until = std::min(until, state.soonestBound);
    // A looping 2 s clip with its next key at 1.4 s and an exit time of 0.5 rests until just under
    // 1 s. With no key and no timed transition the limit is infinity, and frames only add time
    // until something resets it.
    restUntil_ = until;
    restSpeed_ = state.speed;
}

void Animator::UpdateFully(double seconds) {
    const Raised updating(updating_);
    if (const AnimatorTransition* transition = PickTransition()) {
        // Cleared before the switch, so a trigger that a state behaviour sets during the switch is
        // kept for the next look.
        ConsumeTriggers(*transition);
        ChangeState(transition->to, 0);
    }
    // A state just entered gets this frame's time, at its own speed. SetController is refused
    // while updating_ is up, so there is still a current state here.
    Advance(seconds * CurrentState()->speed);
}

const AnimatorTransition* Animator::PickTransition() const {
    // Without this test an any-state transition whose condition stays true would enter its own
    // target again on every look.
    const auto leaves = [&](const AnimatorTransition& transition) {
        return transition.canTransitionToSelf || transition.to != current_;
    };
    // Settled: nothing but time has changed since the last look found no way out, so only a
    // transition waiting for its exit time can open now.
    if (settled_) {
        const StatePlan& timedOut = plans_[static_cast<std::size_t>(current_)];
        // None has reached its exit time yet (a state that has not played an update has reached
        // none), which is what most frames find.
        if (timedOut.list.empty() || fresh_ || ExactNormalizedTime() < timedOut.soonest)
            return nullptr;
        for (const TimedTransition& timed : timedOut.list)
            if ((!timed.fromAnyState || leaves(*timed.transition)) && Holds(*timed.transition)) {
                settled_ = false;
                return timed.transition;
            }
        // Stays settled: an exit time may be reached while a condition fails, and only a parameter
        // change, which unsettles, can alter the condition.
        return nullptr;
    }
    for (const AnimatorTransition& transition : controller_->AnyStateTransitions())
        if (leaves(transition) && Holds(transition))
            return &transition;
    for (const AnimatorTransition& transition : CurrentState()->transitions)
        if (Holds(transition))
            return &transition;
    // Also set while exit times are still to come, because the branch above keeps watching those.
    settled_ = true;
    return nullptr;
}

bool Animator::Holds(const AnimatorTransition& transition) const {
    // Start lists broken transitions too, and they count towards soonest, but they are refused
    // here.
    if (transition.broken)
        return false;
    // A state that has not played a single update yet has reached no exit time, so its keys
    // at the start still fire.
    if (transition.exitTime && (fresh_ || ExactNormalizedTime() < *transition.exitTime))
        return false;
    // With no conditions std::all_of gives true, so an exit time alone opens the transition.
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [&](const AnimatorCondition& condition) { return Holds(condition); });
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    const AnimatorValue& value = values_[static_cast<std::size_t>(condition.parameter)];
    switch (controller_->Parameters()[static_cast<std::size_t>(condition.parameter)].type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            // Any mode other than True asks for the flag to be down.
            return value.flag == (condition.mode == ConditionMode::True);
        case AnimatorParameterType::Float:
            return Compare(value.number, condition.mode, condition.threshold);
        case AnimatorParameterType::Int:
            return Compare(value.integer, condition.mode, condition.threshold);
    }
    return false;
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    // Only triggers this transition tests are cleared; others stay set. The flags are written
    // directly, without Write, because the ChangeState that follows unsettles the animator anyway.
    for (const AnimatorCondition& condition : transition.conditions) {
        const auto index = static_cast<std::size_t>(condition.parameter);
        if (controller_->Parameters()[index].type == AnimatorParameterType::Trigger)
            values_[index].flag = false;
    }
}

void Animator::ChangeState(int state, float normalizedTime) {
    // There is room for one request, so the latest replaces one still waiting.
    pending_ = PendingPlay{state, normalizedTime};
    // A switch asked for from a state behaviour waits for the running switch to finish, so
    // every behaviour sees its enter and exit in pairs.
    if (changing_)
        return;
    const Raised changing(changing_);
    for (int switches = 0; pending_; ++switches) {
        // Sixteen switches have been made by now; the next request is dropped and the animator
        // stays in the state it last entered.
        if (switches == kMostSwitchesAtOnce) {
            Log::ErrorF("{}: state behaviours keep switching states; stopped in '{}'.", ToString(),
                        CurrentStateName());
            pending_.reset();
            break;
        }
        if (current_ >= 0) {
            const StateInfo leaving = Info();
            for (const auto& behaviour : behaviours_[static_cast<std::size_t>(current_)])
                behaviour->OnStateExit(*this, leaving);
        }
        // An exit callback may have picked another destination; that one is entered instead.
        const PendingPlay target = *pending_;
        // Emptied before Enter, so a Play from OnStateEnter leaves a new request for the next
        // round: if entering B asks for C, B gets its exit and then C its enter.
        pending_.reset();
        Enter(target);
    }
}

void Animator::Enter(const PendingPlay& target) {
    current_ = target.state;
    Unsettle();
    ++generation_;
    fresh_ = true;
    time_ = 0;
    // Only a placeholder: the first Advance looks for keys whatever this says, as fresh_ is up,
    // and then stores the real one.
    nextKey_ = 0;
    if (const AnimationClip* clip = CurrentClip()) {
        // Starting a 2 s clip at 0.5 gives 1 s. Starting at 1.5 gives 3 s when it loops, and is
        // cut to 2 s when it does not.
        time_ = static_cast<double>(target.normalizedTime) * clip->Length();
        if (!clip->IsLooping())
            time_ = std::min(time_, static_cast<double>(clip->Length()));
    }
    const StateInfo entering = Info();
    for (const auto& behaviour : behaviours_[static_cast<std::size_t>(current_)])
        behaviour->OnStateEnter(*this, entering);
}

void Animator::Advance(double seconds) {
    const std::uint64_t generation = generation_;
    const AnimationClip* clip = CurrentClip();
    // The first advance takes keys in [from, to], later ones in (from, to], so a key at the start
    // fires once and a key on a frame boundary does not fire twice.
    const bool includeFrom = fresh_;
    // Lowered before any handler runs: a handler may play another state, and clearing the flag
    // afterwards would lose that state's keys at its start.
    fresh_ = false;
    if (clip) {
        const double from = time_;
        time_ += seconds;
        if (!clip->IsLooping())
            time_ = std::min(time_, static_cast<double>(clip->Length()));
        // Most frames end before the next key frame: nothing to look through.
        if (includeFrom || time_ >= nextKey_) {
            passed_.clear();
            clip->EventsPassed(from, time_, includeFrom, passed_);
            // Set before FireKeys, since a handler that switches state makes Enter reset it, and
            // the old clip's next key must not overwrite that.
            nextKey_ = clip->NextEventAfter(time_);
            FireKeys(generation);
        }
    }
    NotifyUpdate(generation);
}

void Animator::FireKeys(std::uint64_t generation) {
    // The keys point into the clip, which the controller holds and which cannot be replaced during
    // the update. Play enters a state without advancing it, so it does not refill this buffer.
    for (const AnimationEvent* key : passed_) {
        // Leaving the state (or being switched off) from a handler ends the old state's keys.
        if (generation_ != generation || !IsActiveAndEnabled())
            return;
        if (!keySender_.Send(GetSceneObject(), *key))
            WarnOnce(warnedKeys_, key->name,
                     fmt::format("{}: key frame '{}' reached no handler.", ToString(), key->name));
    }
}

void Animator::NotifyUpdate(std::uint64_t generation) {
    // After a switch by a key handler, the new state gets its first OnStateUpdate on a later
    // frame.
    if (generation_ != generation || current_ < 0)
        return;
    const auto& behaviours = behaviours_[static_cast<std::size_t>(current_)];
    if (behaviours.empty())
        return;
    const StateInfo info = Info();
    for (const auto& behaviour : behaviours) {
        behaviour->OnStateUpdate(*this, info);
        // The behaviours left in the list have already had their OnStateExit through the switch,
        // so an update now would come out of order.
        if (generation_ != generation)
            return;
    }
}

void Animator::WarnOnce(NameSet& seen, std::string_view name, std::string_view text) const {
    if (seen.contains(name))
        return;
    // The names are kept when the controller is replaced, so a name warned about once stays quiet
    // under the next controller as well.
    seen.emplace(name);
    Log::Warning(text);
}

}  // namespace engine
