#pragma once

#include "engine/FrameStepper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationEventRelay.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {

class AnimationClip;
struct AnimationEvent;
class World;

// Plays single clips by name on an object, without a state machine (doors, chests, UI). Key
// frames go to the object's AnimationEventRelays like an animator's. Players are updated once
// per frame after every OnFrame (ClipPlayer::System); a clip that does not loop stops at its
// end, one that loops plays until stopped or replaced.
class ClipPlayer : public Behaviour {
public:
    // Makes a clip playable by its name (replacing a clip of the same name).
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    // Plays a clip from its start (restarting it when it is playing); key frames at 0 fire on
    // the next update. False, with a warning once per name, for an unknown clip.
    bool Play(std::string_view name);
    // Stops playing; the clip and its time stay as they are, so the pose holds.
    void Stop();
    // True while a clip plays.
    bool IsPlaying() const { return playing_; }
    // True while the clip of this name plays.
    bool IsPlaying(std::string_view name) const;
    // The clip last played, or nullptr.
    const AnimationClip* CurrentClip() const { return current_.get(); }
    // Seconds into the clip, growing over the loops of a looping clip.
    double ClipTime() const { return time_; }
    // Clip time over clip length (see Animator::NormalizedTime).
    float NormalizedTime() const;

    // Multiplies the time the player gets (0 or more; default 1).
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    // Whether the player runs on real time instead of game time.
    bool UpdateInRealTime() const { return updateInRealTime_; }
    void SetUpdateInRealTime(bool realTime) { updateInRealTime_ = realTime; }

    // Steps the clipPlayers of a world once per frame.
    using System = FrameStepper<ClipPlayer>;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class FrameStepper<ClipPlayer>;
    void Update(float frameSeconds);
    void FireKeys(std::uint64_t generation);

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<const AnimationClip> current_;
    double time_ = 0;
    bool playing_ = false;
    bool fresh_ = false;            // started since the last update: keys at 0 fire
    std::uint64_t generation_ = 0;  // counts starts and stops, so a handler's Play ends a pass
    float speed_ = 1;
    bool updateInRealTime_ = false;
    std::vector<const AnimationEvent*> passed_;  // reused key frame buffer
    std::set<std::string, std::less<>> warnedClips_;
    std::set<std::string, std::less<>> warnedKeys_;
    AnimationEventSender keySender_;
};

}  // namespace engine
