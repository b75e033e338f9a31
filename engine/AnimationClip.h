#pragma once

#include <string>
#include <vector>

namespace engine {

// The optional values a key frame hands to its handler.
struct AnimationEventArgs {
    std::string stringValue;
    float floatValue = 0;
    int intValue = 0;
};

// A key frame in a clip: at this time (seconds into the clip) the named operation is called.
struct AnimationEvent {
    float time = 0;
    std::string name;
    AnimationEventArgs args;
};

// A piece of animation: how long it runs, whether it loops, and its key frames. Build one,
// then share it read-only (std::shared_ptr<const AnimationClip>) between states and players.
class AnimationClip {
public:
    // A clip of this length in seconds. A negative or non-finite length counts as 0, and a clip
    // without length cannot loop (both with a warning).
    AnimationClip(std::string name, float length, bool loop = false);

    // Adds a key frame; key frames outside [0, length] or without a name are dropped with a
    // warning. Returns the clip so key frames can be chained.
    AnimationClip& AddEvent(float time, std::string name, AnimationEventArgs args = {});

    const std::string& Name() const { return name_; }
    // Length in seconds.
    float Length() const { return length_; }
    bool IsLooping() const { return loop_; }
    // Key frames in time order (equal times keep the order they were added in).
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // Collects, in time order, every key frame passed while the play time went from `from` to
    // `to` seconds (play time keeps growing over the loops of a looping clip): those in
    // (from, to], or [from, to] when `includeFrom`. A looping clip yields a key once per loop.
    void EventsPassed(double from, double to, bool includeFrom,
                      std::vector<const AnimationEvent*>& out) const;
    // The play time of the first key frame after `time` (over the loops of a looping clip),
    // worked out as EventsPassed does, so a player can tell that a frame ending before it passes
    // no key frame without looking; infinity when none comes.
    double NextEventAfter(double time) const;

private:
    void CollectLoop(double base, double from, double to, bool includeFrom,
                     std::vector<const AnimationEvent*>& out) const;

    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
