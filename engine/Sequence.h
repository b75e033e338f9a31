#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {

namespace detail {
class SequenceState;
}

// A handle to a timeline of tweens, callbacks and pauses that plays as one, made by
// Tweens::CreateSequence. Appended items run one after the other; a joined tween runs together
// with the item added before it. The sequence as a whole plays on game or real time; the
// members' own clock settings do not count inside it. Each member tween reads its start value
// when the sequence reaches it. Handles are shared and safe to keep after the sequence died.
class Sequence {
public:
    // An empty handle: inactive, every call a no-op.
    Sequence() = default;

    // Adds a tween that starts once everything added so far has finished. The tween must be
    // fresh: not yet playing and in no other sequence (else it is left out, with a warning).
    Sequence& Append(const Tween& tween);
    // Adds a tween that starts together with the item added last.
    Sequence& Join(const Tween& tween);
    // Adds a call made once everything added so far has finished.
    Sequence& AppendCallback(std::function<void()> callback);
    // Adds a pause of this many seconds.
    Sequence& AppendInterval(float seconds);

    // Plays on real time, ignoring the time scale.
    Sequence& SetUpdateInRealTime(bool realTime = true);
    // Binds the sequence to an object, like Tween::SetTarget.
    Sequence& SetTarget(Ref<Object> target);
    // Called once when the whole sequence has played.
    Sequence& OnComplete(std::function<void()> callback);

    // Stops the sequence. With complete it first plays everything left to the end at once
    // (member tweens land on their end values, remaining callbacks run in order) and runs its
    // completion; without, nothing more happens.
    void Kill(bool complete = false) const;
    // True until the sequence has completed or been killed (or its target is gone).
    bool IsActive() const;
    // Seconds from start to end of everything added so far.
    float Duration() const;

    // Wraps a state; the Tweens service makes handles this way.
    explicit Sequence(std::shared_ptr<detail::SequenceState> state) : state_(std::move(state)) {}

private:
    Sequence& Add(const Tween& tween, bool join);

    std::shared_ptr<detail::SequenceState> state_;
};

namespace detail {

// The timeline behind a Sequence handle.
class SequenceState : public Playable {
public:
    // Takes over a fresh tween, starting at the end or together with the last item; false
    // (logged) when the tween cannot join.
    bool Add(const std::shared_ptr<TweenState>& tween, bool join);
    // Adds a callback at the end.
    void AddCallback(std::function<void()> callback);
    // Moves the end on by some seconds.
    void AddInterval(double seconds);
    // Seconds from start to end.
    double Duration() const { return end_; }
    void Stop() override;
    void Release() override;

protected:
    void PlayTo(double time) override;
    void Complete() override;

private:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenState> tween;  // or else a callback
        std::function<void()> callback;
        bool fired = false;
    };

    std::vector<Item> items_;  // in order of start
    double end_ = 0;
    double lastStart_ = 0;  // where a joined tween starts
};

}  // namespace detail
}  // namespace engine
