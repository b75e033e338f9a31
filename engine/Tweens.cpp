/*
 * Turns a request such as moving a transform into a track, which reads a start value and writes
 * blended ones, wraps it in a TweenState and appends that to the list of playing items. The
 * returned handle shares the state with the list. A frame hook steps the list in order, then
 * sweeps out what has died or belongs to a sequence. Entries linger until that sweep, so code
 * reading the list must test their flags.
 */
#include "engine/Tweens.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {
namespace {

// Nothing clamps t, so an overshooting ease passes the end: from 2 to 10, t = 0.25 gives 4 and t =
// 1.1 gives 10.8.
float Blend(float from, float to, float t) {
    return from + (to - from) * t;
}
glm::vec3 Blend(const glm::vec3& from, const glm::vec3& to, float t) {
    return glm::mix(from, to, t);
}
// Slerp takes the shorter way round and expects unit quaternions, which is why RotateTo normalizes
// its end value.
glm::quat Blend(const glm::quat& from, const glm::quat& to, float t) {
    return glm::slerp(from, to, t);
}

// A track over one value, read and written through two small callables; the transform tweens
// use lambdas so a frame's update costs no indirect std::function calls.
template <class Value, class Read, class Write>
class ValueTrack final : public detail::TweenTrack {
public:
    ValueTrack(Value end, Read read, Write write)
        : end_(end), read_(std::move(read)), write_(std::move(write)) {}
    void Begin() override { start_ = read_(); }
    void Apply(float eased) override { write_(Blend(start_, end_, eased)); }

private:
    Value start_{};
    Value end_;
    Read read_;
    Write write_;
};

template <class Value, class Read, class Write>
std::unique_ptr<detail::TweenTrack> MakeTrack(const Value& end, Read read, Write write) {
    return std::make_unique<ValueTrack<Value, Read, Write>>(end, std::move(read), std::move(write));
}

// Each write reads the whole position afresh and replaces one component, so x and y tweens on the
// same transform keep each other's progress. The lambdas hold a bare reference, so the tween must
// be bound to the transform's object, as AddBound does.
std::unique_ptr<detail::TweenTrack> AxisTrack(Transform& transform, int axis, float end) {
    return MakeTrack(
        end, [&transform, axis] { return transform.Position()[axis]; },
        [&transform, axis](float value) {
            glm::vec3 position = transform.Position();
            position[axis] = value;
            transform.SetPosition(position);
        });
}

// Tests for what is valid, so NaN fails the comparison too and becomes 0, just like a negative
// value such as -1.
float CheckedDuration(float seconds) {
    if (seconds >= 0.f)
        return seconds;
    Log::WarningF("A tween cannot last {} seconds; it completes at once.", seconds);
    return 0.f;
}

}  // namespace

Tweens::Tweens(World& world) : world_(world) {
    hook_ = world_.AddFrameHook(FramePhase::AfterFrame, [this] { Update(); });
}

Tweens::~Tweens() {
    // The hook's lambda captures this, so it must go before the list does.
    world_.RemoveFrameHook(hook_);
    // Handles may outlive the world; what they point at dies with it.
    for (const auto& playable : playing_) {
        // Dead first, then emptied, so a surviving handle finds a state that ignores it.
        playable->Stop();
        playable->Release();
    }
}

Tween Tweens::MoveTo(Transform& transform, const glm::vec3& position, float duration) {
    auto track = MakeTrack(
        position, [&transform] { return transform.Position(); },
        [&transform](const glm::vec3& value) { transform.SetPosition(value); });
    return AddBound(std::move(track), duration, transform);
}

Tween Tweens::MoveLocalTo(Transform& transform, const glm::vec3& localPosition, float duration) {
    auto track = MakeTrack(
        localPosition, [&transform] { return transform.LocalPosition(); },
        [&transform](const glm::vec3& value) { transform.SetLocalPosition(value); });
    return AddBound(std::move(track), duration, transform);
}

Tween Tweens::MoveXTo(Transform& transform, float x, float duration) {
    return AddBound(AxisTrack(transform, 0, x), duration, transform);
}

Tween Tweens::MoveYTo(Transform& transform, float y, float duration) {
    return AddBound(AxisTrack(transform, 1, y), duration, transform);
}

Tween Tweens::MoveZTo(Transform& transform, float z, float duration) {
    return AddBound(AxisTrack(transform, 2, z), duration, transform);
}

Tween Tweens::ScaleTo(Transform& transform, const glm::vec3& scale, float duration) {
    auto track = MakeTrack(
        scale, [&transform] { return transform.LocalScale(); },
        [&transform](const glm::vec3& value) { transform.SetLocalScale(value); });
    return AddBound(std::move(track), duration, transform);
}

Tween Tweens::RotateTo(Transform& transform, const glm::quat& rotation, float duration) {
    auto track = MakeTrack(
        glm::normalize(rotation), [&transform] { return transform.Rotation(); },
        [&transform](const glm::quat& value) { transform.SetRotation(value); });
    return AddBound(std::move(track), duration, transform);
}

Tween Tweens::FloatTo(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration) {
    if (!getter || !setter) {
        Log::Error("A float tween needs both a getter and a setter; none was started.");
        return {};
    }
    return Add(MakeTrack(end, std::move(getter), std::move(setter)), duration);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> action) {
    if (!action) {
        Log::Error("A delayed call needs something to call; none was started.");
        return {};
    }
    // The wait is the tween's duration, with no track to write to, and the action runs on
    // completion. A negative wait becomes 0 in CheckedDuration, with a warning.
    Tween call = Add(nullptr, seconds);
    call.state_->action = std::move(action);
    call.SetEase(Ease::Linear);
    return call;
}

Sequence Tweens::CreateSequence() {
    auto state = std::make_shared<detail::SequenceState>();
    playing_.push_back(state);
    return Sequence(std::move(state));
}

std::size_t Tweens::PlayingCount() const {
    // Filters by flag because dead and owned entries stay until the next sweep: a sequence and
    // three tweens, two of them owned by it, can fill four entries while the count is 2.
    return static_cast<std::size_t>(
        std::count_if(playing_.begin(), playing_.end(),
                      [](const auto& playable) { return playable->alive && !playable->owned; }));
}

Tween Tweens::Add(std::unique_ptr<detail::TweenTrack> track, float duration) {
    auto state = std::make_shared<detail::TweenState>(std::move(track), CheckedDuration(duration));
    playing_.push_back(state);
    return Tween(std::move(state));
}

Tween Tweens::AddBound(std::unique_ptr<detail::TweenTrack> track, float duration,
                       Transform& transform) {
    return Add(std::move(track), duration).SetTarget(transform.GetSceneObject());
}

void Tweens::Update() {
    const Time& time = world_.GetTime();
    const double gameDelta = time.DeltaTime();
    const double realDelta = time.UnscaledDeltaTime();
    // Tweens made by callbacks during this loop land behind `count` and wait for the next frame.
    const std::size_t count = playing_.size();
    // Uses indexes rather than iterators, because a callback that makes a tween may reallocate the
    // vector. The playable reference survives that, as it names the shared object and not the
    // vector's slot.
    for (std::size_t i = 0; i < count; ++i) {
        detail::Playable& playable = *playing_[i];
        if (!playable.alive || playable.owned)
            continue;
        // Catching per item lets the rest of the list step in the same frame. The failed one is
        // only stopped here; the sweep below releases it.
        try {
            playable.Step(playable.realTime ? realDelta : gameDelta);
        } catch (const std::exception& error) {
            Log::ErrorF("A tween failed and was stopped: {}", error.what());
            playable.Stop();
        } catch (...) {
            Log::Error("A tween failed and was stopped.");
            playable.Stop();
        }
    }
    // Callbacks are dropped only here, never while one of them may still be running.
    std::erase_if(playing_, [](const std::shared_ptr<detail::Playable>& playable) {
        // Tested before alive, so an owned entry leaves the list without Release and keeps its
        // callbacks for the sequence that drives it.
        if (playable->owned)
            return true;
        if (playable->alive)
            return false;
        playable->Release();
        return true;
    });
}

}  // namespace engine
