#pragma once

#include <functional>
#include <limits>
#include <memory>

#include "engine/Ease.h"
#include "engine/Object.h"

namespace engine {

class Behaviour;
class SceneObject;
class Sequence;
namespace detail {
class TweenState;
}

// How a looping tween starts its next round: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

// A handle to a running tween, made by the Tweens service (see Tweens.h). Handles are shared and
// stay safe to keep and call after the tween has finished or the world is gone: a dead tween
// ignores every call. Tweens still playing when the world goes die with it. Setters return the
// handle for chaining.
//
// Timing: a tween's clock starts at its first update (the next Tweens step of the frame, see
// Tweens); its delay counts from there, and the start value is read when the delay is over, so a
// delayed tween starts from wherever the value is by then. Inside a sequence the start value is
// read when the sequence reaches the tween. A duration of 0 completes on the first update.
class Tween {
public:
    // An empty handle: inactive, every call a no-op.
    Tween() = default;

    // Stops the tween. With complete it first jumps to its end value and runs its completion;
    // without, the completion is skipped. Safe from the tween's own callbacks.
    void Kill(bool complete = false) const;
    // True until the tween has completed or been killed (or its target is gone).
    bool IsActive() const;
    // Seconds one round takes.
    float Duration() const;

    // The curve to follow (kDefaultEase until set).
    Tween& SetEase(Ease ease);
    // Seconds to wait before starting; only before the tween has started.
    Tween& SetDelay(float seconds);
    // Plays on real time, ignoring the time scale (dialogs while the game is paused).
    Tween& SetUpdateInRealTime(bool realTime = true);
    // Plays this many rounds (-1: endlessly); with Yoyo every other round runs backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Binds the tween to an object: once the object is deleted or about to be, the tween dies
    // without completing and never touches its value again.
    Tween& SetTarget(Ref<Object> target);
    // Called after every update that moved the value.
    Tween& OnUpdate(std::function<void()> callback);
    // Called once when the tween reaches its end (not when killed without completing).
    Tween& OnComplete(std::function<void()> callback);

    // Wraps a state; the Tweens service makes handles this way.
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

private:
    friend class Sequence;
    friend class Tweens;
    std::shared_ptr<detail::TweenState> state_;
};

namespace detail {

// What tweens and sequences share: clock choice, target binding, completion callbacks and life.
// The Tweens service steps the standalone ones; a sequence drives the ones it owns.
class Playable {
public:
    virtual ~Playable() = default;

    // One frame of a standalone playable: the first call starts its clock at 0. A frame that
    // leaves its clock short of quietUntil, its target still there, only counts the time.
    void Step(double seconds) {
        if (alive && clockStarted && clock + seconds < quietUntil && !TargetGone()) {
            clock += seconds;
            return;
        }
        StepFully(seconds);
    }
    // Plays up to this many seconds after its clock started (dies first if its target is gone).
    void Advance(double time);
    // Kills it, jumping to the end first when asked (see Tween::Kill).
    void Kill(bool complete);
    // Binds it to an object (see Tween::SetTarget).
    void Bind(Ref<Object> target);
    // True once a bound target is deleted or waiting to be.
    bool TargetGone() const;
    // Marks it dead without completing (a sequence takes its unfinished members along).
    virtual void Stop() { alive = false; }
    // Drops callbacks and captured values, so no cycle through a handle outlives the tween.
    virtual void Release();

    bool alive = true;
    bool realTime = false;
    bool owned = false;  // driven by a sequence rather than by the service
    bool clockStarted = false;
    double clock = 0;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    // A clock below which PlayTo has nothing to do (a delay or a delayed call waiting), set by
    // PlayTo as it waits and cleared by anything that changes what it waits for.
    double quietUntil = -std::numeric_limits<double>::infinity();

protected:
    // Plays to a time after the clock started; the target is known to be there.
    virtual void PlayTo(double time) = 0;
    // Jumps to the end and completes.
    virtual void Complete() = 0;
    // Completes it, once: a kill from inside the completion does not start another.
    void RunCompletion();
    // Marks it dead and runs the completion callback.
    void Finish();

private:
    void StepFully(double seconds);

    bool completing_ = false;
    bool bound_ = false;
    Ref<Object> target_;
    Ref<SceneObject> holder_;   // the scene object whose pending destruction also ends it
    Ref<Behaviour> behaviour_;  // the target as a behaviour, when it is one
};

// What a tween animates: reads its start value when it starts, writes eased values after.
class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    // Reads the start value.
    virtual void Begin() {}
    // Writes the value for an eased progress (0 start, 1 end; may overshoot).
    virtual void Apply(float eased) = 0;
};

// One tween's timing: delay, duration, ease and loops around a track.
class TweenState : public Playable {
public:
    TweenState(std::unique_ptr<TweenTrack> track, float duration);

    // Seconds from the start of its clock to its end (delay plus every round; one round if
    // endless).
    double Span() const;
    void Release() override;

    float duration;
    float delay = 0;
    Ease ease = kDefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool started = false;          // the start value has been read
    std::function<void()> action;  // a delayed call's work, run on completion before OnComplete

protected:
    void PlayTo(double time) override;
    void Complete() override;

private:
    void Begin();
    void Apply(float progress);

    std::unique_ptr<TweenTrack> track_;
};

}  // namespace detail
}  // namespace engine
