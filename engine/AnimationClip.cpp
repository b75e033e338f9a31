#include "engine/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace engine {
namespace {

// A frame that covers more loops than this (a tiny clip and a huge hitch) fires the keys of
// the last loops only, so one bad frame cannot stall the game.
constexpr double kMostLoopsPerPass = 1000;

bool Inside(double time, double from, double to, bool includeFrom) {
    return (includeFrom ? time >= from : time > from) && time <= to;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    if (!std::isfinite(length_) || length_ < 0) {
        Log::WarningF("Animation clip '{}' has an invalid length; it is taken as 0.", name_);
        length_ = 0;
    }
    if (loop_ && length_ == 0) {
        Log::WarningF("Animation clip '{}' has no length and cannot loop.", name_);
        loop_ = false;
    }
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name, AnimationEventArgs args) {
    if (name.empty()) {
        Log::WarningF("Animation clip '{}': a key frame without a name was dropped.", name_);
        return *this;
    }
    if (!std::isfinite(time) || time < 0 || time > length_) {
        Log::WarningF("Animation clip '{}': key frame '{}' at {} s is outside the clip; dropped.",
                      name_, name, time);
        return *this;
    }
    const auto at =
        std::upper_bound(events_.begin(), events_.end(), time,
                         [](float t, const AnimationEvent& event) { return t < event.time; });
    events_.insert(at, AnimationEvent{time, std::move(name), std::move(args)});
    return *this;
}

void AnimationClip::EventsPassed(double from, double to, bool includeFrom,
                                 std::vector<const AnimationEvent*>& out) const {
    if (events_.empty() || to < from)
        return;
    if (!loop_) {
        CollectLoop(0, from, to, includeFrom, out);
        return;
    }
    const double length = length_;
    // Start one loop early: a key at the very end of a loop sits at the start of the next.
    double first = std::max(0.0, std::floor(from / length) - 1);
    const double last = std::floor(to / length);
    if (last - first > kMostLoopsPerPass) {
        Log::WarningF("Animation clip '{}': one frame covered {} loops; only the last {} fire.",
                      name_, last - first, kMostLoopsPerPass);
        first = last - kMostLoopsPerPass;
    }
    for (double loop = first; loop <= last; ++loop)
        CollectLoop(loop * length, from, to, includeFrom, out);
}

double AnimationClip::NextEventAfter(double time) const {
    double next = std::numeric_limits<double>::infinity();
    if (events_.empty())
        return next;
    // The loop the time is in and its neighbours: a key at the very end of one loop sits at the
    // start of the next, and the next loop always holds one.
    const double length = length_;
    const double first = loop_ ? std::max(0.0, std::floor(time / length) - 1) : 0;
    const double last = loop_ ? first + 2 : 0;
    for (double loop = first; loop <= last; ++loop) {
        const double base = loop * length;
        for (const AnimationEvent& event : events_)
            if (base + event.time > time) {
                next = std::min(next, base + event.time);
                break;
            }
    }
    return next;
}

void AnimationClip::CollectLoop(double base, double from, double to, bool includeFrom,
                                std::vector<const AnimationEvent*>& out) const {
    for (const AnimationEvent& event : events_)
        if (Inside(base + event.time, from, to, includeFrom))
            out.push_back(&event);
}

}  // namespace engine
