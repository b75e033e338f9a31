/*
 * Lays tweens, callbacks and pauses along one time axis and plays them back. The handle half
 * forwards to a shared state and does nothing when it has none. Adding an item fixes its start at
 * once from two cursors, end_ and lastStart_, which keeps items_ sorted by start. PlayTo() walks
 * that list from the front up to a given time, tells tweens their local time, fires callbacks, and
 * finishes the sequence once end_ is reached.
 */
#include "engine/Sequence.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {
namespace {

// Matches the tweens' own tolerance for reaching an end.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

// --- Sequence handle ---

Sequence& Sequence::Append(const Tween& tween) {
    return Add(tween, false);
}

Sequence& Sequence::Join(const Tween& tween) {
    return Add(tween, true);
}

Sequence& Sequence::Add(const Tween& tween, bool join) {
    if (state_)
        state_->Add(tween.state_, join);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (state_)
        state_->AddCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (state_)
        state_->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::SetUpdateInRealTime(bool realTime) {
    if (state_ && state_->alive)
        state_->realTime = realTime;
    return *this;
}

Sequence& Sequence::SetTarget(Ref<Object> target) {
    if (state_ && state_->alive)
        state_->Bind(std::move(target));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    if (state_ && state_->alive)
        state_->onComplete = std::move(callback);
    return *this;
}

void Sequence::Kill(bool complete) const {
    if (state_)
        state_->Kill(complete);
}

bool Sequence::IsActive() const {
    return state_ && state_->alive && !state_->TargetGone();
}

float Sequence::Duration() const {
    return state_ ? static_cast<float>(state_->Duration()) : 0.f;
}

namespace detail {

// --- SequenceState ---

bool SequenceState::Add(const std::shared_ptr<TweenState>& tween, bool join) {
    if (!alive) {
        Log::Warning("Nothing can be added to a sequence that has finished.");
        return false;
    }
    if (!tween || !tween->alive || tween->owned || tween->clockStarted) {
        Log::Warning(
            "Only a fresh tween can be added to a sequence: this one is empty, playing, "
            "finished or in another sequence.");
        return false;
    }
    if (tween->loops < 0) {
        Log::Warning("An endlessly looping tween plays once in a sequence.");
        tween->loops = 1;
    }
    tween->owned = true;
    const double start = join ? lastStart_ : end_;
    items_.push_back({start, tween, {}, false});
    lastStart_ = start;
    // A shorter joined tween must not pull the end back: joining 0.5 s to a 2 s tween at 0 leaves
    // end_ at 2, joining 3 s moves it to 3.
    end_ = std::max(end_, start + tween->Span());
    return true;
}

void SequenceState::AddCallback(std::function<void()> callback) {
    if (!alive || !callback)
        return;
    items_.push_back({end_, nullptr, std::move(callback), false});
    lastStart_ = end_;
}

void SequenceState::AddInterval(double seconds) {
    if (!alive)
        return;
    // With end_ at 2, a 1 s pause sets lastStart_ to 2 and end_ to 3, so a following Join() starts
    // at 2 and an Append() at 3.
    lastStart_ = end_;
    end_ += std::max(0.0, seconds);
}

void SequenceState::Stop() {
    Playable::Stop();
    for (Item& item : items_)
        if (item.tween)
            item.tween->Stop();
}

void SequenceState::Release() {
    Playable::Release();
    for (Item& item : items_) {
        if (item.tween)
            item.tween->Release();
        // A callback may capture a handle to this very sequence; dropping it breaks that ownership
        // cycle.
        item.callback = nullptr;
    }
}

void SequenceState::PlayTo(double time) {
    // Members may append to this sequence from their callbacks, so items are read by index
    // and what is needed is copied out before anything runs.
    for (std::size_t i = 0; i < items_.size() && items_[i].start <= time + kTimeEpsilon; ++i) {
        const double start = items_[i].start;
        if (std::shared_ptr<TweenState> tween = items_[i].tween) {
            tween->Advance(time - start);
        } else if (!items_[i].fired) {
            // Marked before the call, so a callback that leads back into PlayTo() does not run
            // twice.
            items_[i].fired = true;
            const std::function<void()> callback = items_[i].callback;
            callback();
        }
        if (!alive)
            return;  // killed by a member
    }
    // Reads end_ afresh: a callback that appended a 2 s tween during normal play has moved it, and
    // the sequence plays on.
    if (time + kTimeEpsilon >= end_)
        Finish();
}

void SequenceState::Complete() {
    PlayTo(end_);
}

}  // namespace detail
}  // namespace engine
