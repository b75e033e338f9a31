#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {

// Frame deltas are floats summed into doubles; ends within this much count as reached, so a
// one-second tween on a 60 fps clock ends on frame 60 and not one frame late.
constexpr double kTimeEpsilon = 1e-5;

// A clock safely short of the one at which `time + kTimeEpsilon < end` stops holding: the margin
// dwarfs the roundings of the sums PlayTo makes, so below it PlayTo would surely still wait.
double QuietBelow(double end) {
    return end - kTimeEpsilon - 1e-9 * (std::abs(end) + 1);
}

}  // namespace

// --- Tween handle ---

void Tween::Kill(bool complete) const {
    if (state_)
        state_->Kill(complete);
}

bool Tween::IsActive() const {
    return state_ && state_->alive && !state_->TargetGone();
}

float Tween::Duration() const {
    return state_ ? state_->duration : 0.f;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_ && state_->alive)
        state_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!state_ || !state_->alive)
        return *this;
    if (state_->clockStarted) {
        Log::Warning(
            "A tween's delay can only be set before it starts playing; the delay was ignored.");
        return *this;
    }
    state_->delay = seconds > 0.f ? seconds : 0.f;
    return *this;
}

Tween& Tween::SetUpdateInRealTime(bool realTime) {
    if (state_ && state_->alive)
        state_->realTime = realTime;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!state_ || !state_->alive)
        return *this;
    if (loops == 0 || loops < -1) {
        Log::WarningF("A tween cannot loop {} times; it plays once.", loops);
        loops = 1;
    }
    state_->loops = loops;
    state_->loopType = type;
    state_->quietUntil = -std::numeric_limits<double>::infinity();
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    if (state_ && state_->alive)
        state_->Bind(std::move(target));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (state_ && state_->alive) {
        state_->onUpdate = std::move(callback);
        state_->quietUntil = -std::numeric_limits<double>::infinity();
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_ && state_->alive)
        state_->onComplete = std::move(callback);
    return *this;
}

namespace detail {

// --- Playable ---

void Playable::StepFully(double seconds) {
    if (!alive)
        return;
    if (clockStarted)
        clock += seconds;
    clockStarted = true;
    Advance(clock);
}

void Playable::Advance(double time) {
    if (!alive)
        return;
    if (TargetGone()) {
        Stop();
        return;
    }
    PlayTo(time);
}

void Playable::Kill(bool complete) {
    if (!alive)
        return;
    if (complete && completing_)
        return;  // already on its way to the end
    if (complete && !TargetGone()) {
        RunCompletion();
        return;
    }
    Stop();
}

void Playable::Bind(Ref<Object> target) {
    bound_ = true;
    target_ = std::move(target);
    holder_.Reset();
    behaviour_.Reset();
    Object* object = target_.Get();
    if (!object)
        return;
    // Bound on every hit and shot: the kind of target is told without a cast where it can be.
    const std::type_info& exact = typeid(*object);
    if (&exact == &typeid(SceneObject) || detail::CanBe<SceneObject>(exact, *object)) {
        holder_ = Ref<SceneObject>(static_cast<SceneObject*>(object));
    } else if (detail::CanBe<Behaviour>(exact, *object)) {
        auto* behaviour = static_cast<Behaviour*>(object);
        holder_ = Ref<SceneObject>(behaviour->GetSceneObject());
        behaviour_ = Ref<Behaviour>(behaviour);
    }
}

bool Playable::TargetGone() const {
    if (!bound_)
        return false;
    const SceneObject* holder = holder_.Get();
    const Behaviour* behaviour = behaviour_.Get();
    return !target_ || (holder && holder->IsDestroying()) ||
           (behaviour && behaviour->IsDestroying());
}

void Playable::Release() {
    onUpdate = nullptr;
    onComplete = nullptr;
}

void Playable::RunCompletion() {
    completing_ = true;
    Complete();
}

void Playable::Finish() {
    alive = false;
    if (onComplete)
        onComplete();
}

// --- TweenState ---

TweenState::TweenState(std::unique_ptr<TweenTrack> track, float seconds)
    : duration(seconds > 0.f ? seconds : 0.f), track_(std::move(track)) {}

double TweenState::Span() const {
    return delay + static_cast<double>(duration) * (loops > 0 ? loops : 1);
}

void TweenState::Release() {
    Playable::Release();
    action = nullptr;
    track_.reset();
}

void TweenState::PlayTo(double time) {
    quietUntil = -std::numeric_limits<double>::infinity();
    if (time + kTimeEpsilon < delay) {
        quietUntil = QuietBelow(delay);
        return;
    }
    Begin();
    const double played = std::max(0.0, time - delay);
    // A delayed call (nothing to animate, nothing told of updates) waits for its end alone.
    const double end = static_cast<double>(duration) * loops;
    if (!track_ && !onUpdate && loops > 0 && duration > 0.f && played + kTimeEpsilon < end) {
        quietUntil = QuietBelow(delay + end);
        return;
    }
    const double round = duration > 0.f ? std::floor(played / duration) : 0.0;
    const bool lastRoundDone =
        loops > 0 && played + kTimeEpsilon >= static_cast<double>(duration) * loops;
    if (duration <= 0.f || lastRoundDone) {
        RunCompletion();
        return;
    }
    double progress = (played - round * duration) / duration;
    // Every other round of a yoyo runs backwards (round is a whole number, so halving it, taking
    // the whole part and doubling are exact, and tell an odd one as a remainder would).
    if (loopType == LoopType::Yoyo && round - 2.0 * std::floor(round * 0.5) == 1.0)
        progress = 1.0 - progress;
    Apply(static_cast<float>(progress));
}

void TweenState::Complete() {
    Begin();
    // A yoyo with an even number of rounds ends where it started.
    const bool endsAtStart = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    Apply(endsAtStart ? 0.f : 1.f);
    if (!alive)
        return;  // killed from its own last update
    alive = false;
    if (action)
        action();
    Finish();
}

void TweenState::Begin() {
    if (started)
        return;
    started = true;
    if (track_)
        track_->Begin();
}

void TweenState::Apply(float progress) {
    if (track_)
        track_->Apply(Evaluate(ease, progress));
    if (onUpdate)
        onUpdate();
}

}  // namespace detail
}  // namespace engine
