/*
 * Plays one clip at a time out of a list searched by name, and sends the key frames it passes to
 * the object's handlers. Play rewinds to a clip, Update moves its time on and collects the keys in
 * between, and FireKeys sends them. A handler may itself call Play or Stop, so both raise a
 * generation count that Update and FireKeys compare with the one they began with. Enabling adds
 * the player to the world's stepper and disabling removes it.
 */
#include "engine/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/AnimationClip.h"
#include "engine/AnimationEventRelay.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        Log::WarningF("{}: no clip to add.", ToString());
        return;
    }
    const auto same = std::find_if(clips_.begin(), clips_.end(), [&](const auto& known) {
        return known->Name() == clip->Name();
    });
    if (same != clips_.end())
        *same = std::move(clip);
    else
        clips_.push_back(std::move(clip));
}

bool ClipPlayer::Play(std::string_view name) {
    const auto found = std::find_if(clips_.begin(), clips_.end(),
                                    [&](const auto& clip) { return clip->Name() == name; });
    if (found == clips_.end()) {
        if (!warnedClips_.contains(name)) {
            warnedClips_.emplace(name);
            Log::WarningF("{}: no clip '{}' to play.", ToString(), name);
        }
        return false;
    }
    current_ = *found;
    time_ = 0;
    playing_ = true;
    fresh_ = true;
    ++generation_;
    return true;
}

void ClipPlayer::Stop() {
    playing_ = false;
    fresh_ = false;
    ++generation_;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ && current_->Name() == name;
}

float ClipPlayer::NormalizedTime() const {
    if (!current_)
        return 0;
    if (current_->Length() <= 0)
        return 1;
    // Not wrapped for a looping clip: 5 seconds into a 2 second loop gives 2.5.
    return static_cast<float>(time_ / current_->Length());
}

void ClipPlayer::SetSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0) {
        Log::WarningF("{}: speed {} is invalid; it stays {}.", ToString(), speed, speed_);
        return;
    }
    speed_ = speed;
}

void ClipPlayer::OnEnable() {
    GetWorld().GetService<System>().Add(*this);
}

void ClipPlayer::OnDisable() {
    GetWorld().GetService<System>().Remove(*this);
}

void ClipPlayer::Update(float frameSeconds) {
    const double seconds = static_cast<double>(frameSeconds) * speed_;
    // Written so that a NaN step is refused too. A step of zero leaves fresh_ set, so keys at 0
    // wait until time really moves.
    if (!playing_ || !(seconds > 0))
        return;
    const std::uint64_t generation = generation_;
    const double from = time_;
    const bool includeFrom = fresh_;
    // Cleared before any handler runs, so that a Play from a handler can set it again for the next
    // update.
    fresh_ = false;
    const double length = current_->Length();
    time_ += seconds;
    const bool ended = !current_->IsLooping() && time_ >= length;
    if (ended)
        time_ = length;
    passed_.clear();
    current_->EventsPassed(from, time_, includeFrom, passed_);
    FireKeys(generation);
    // A handler that called Play has started a new run, which this old ending must not stop.
    if (ended && generation_ == generation)
        playing_ = false;
}

void ClipPlayer::FireKeys(std::uint64_t generation) {
    // Keep the clip alive even if a handler replaces it.
    const std::shared_ptr<const AnimationClip> clip = current_;
    for (const AnimationEvent* key : passed_) {
        // A Play or Stop from a handler (or switching the player off) ends this pass.
        if (generation_ != generation || !IsActiveAndEnabled())
            return;
        if (keySender_.Send(GetSceneObject(), *key) || warnedKeys_.contains(key->name))
            continue;
        warnedKeys_.emplace(key->name);
        Log::WarningF("{}: key frame '{}' reached no handler.", ToString(), key->name);
    }
}

}  // namespace engine
